// SPDX-License-Identifier: GPL-3.0-or-later
// A Standard MIDI file writer: events placed on absolute ticks per track, written as a format 1
// file with delta-times and an End of Track closing every track on the same tick.
#ifndef MIDIGEN_SMF_WRITER_H
#define MIDIGEN_SMF_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace midigen {

class Track {
  public:
    // A note from nTick for nLength ticks; the note-off falls no later than nEndTick.
    void Note(uint32_t nTick, uint32_t nLength, int nChannel, int nKey, int nVelocity);
    void ProgramChange(uint32_t nTick, int nChannel, int nProgram);
    void Controller(uint32_t nTick, int nChannel, int nController, int nValue);
    // A meta-event with its data (its length is written as a variable-length quantity).
    void Meta(uint32_t nTick, uint8_t nType, const std::vector<uint8_t>& data);
    void Text(uint32_t nTick, uint8_t nType, const std::string& text);

    // The track's event bytes, closed by End of Track at nEndTick.
    std::vector<uint8_t> Encode(uint32_t nEndTick) const;

  private:
    struct Event {
        uint32_t nTick;
        int nOrder;  // on one tick: note-offs first, then settings, then note-ons
        size_t nSequence;
        std::vector<uint8_t> bytes;
    };
    void Add(uint32_t nTick, int nOrder, std::vector<uint8_t> bytes);
    std::vector<Event> events;
};

// The whole file: header chunk and one chunk per track, all ending at nEndTick.
std::vector<uint8_t> WriteSmf(uint16_t nDivision, const std::vector<Track>& tracks,
                              uint32_t nEndTick);

}  // namespace midigen

#endif  // MIDIGEN_SMF_WRITER_H
