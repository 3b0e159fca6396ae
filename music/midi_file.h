// SPDX-License-Identifier: GPL-3.0-or-later
// The Standard MIDI file loader: the song and track records, the check of every track event, and
// the event grammar that playback shares with the check.
#ifndef MUSIC_MIDI_FILE_H
#define MUSIC_MIDI_FILE_H

#include <cstdint>
#include <memory>

#include "platform/files.h"

namespace talvenor {

struct MidiTrack {
    uint32_t nLength = 0;              // bytes of event data
    std::unique_ptr<uint8_t[]> pData;  // the track's event bytes as stored in the file
    const uint8_t* pCursor = nullptr;  // playback read position in pData
    uint8_t nRunningStatus = 0;        // last channel status byte seen in playback
    int32_t bStarted = 0;              // playback has read the first delta-time
    int32_t bEnded = 0;                // playback has reached End of Track
    float fCountdown = 0;              // ticks until the next event
    int32_t nTotalTicks = 0;           // sum of the delta-times, up to End of Track

    const uint8_t* End() const { return pData.get() + nLength; }
};

struct MidiSong {
    int16_t nFormat = 0;
    int16_t nTracks = 0;
    uint16_t nDivision = 0;  // ticks per quarter note
    uint32_t nTempo = 0;     // microseconds per quarter note
    std::unique_ptr<MidiTrack[]> pTracks;
    FileStamp stamp;  // the version of the file it was read from
};

// ---- the event grammar ------------------------------------------------------------------------
constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaSetTempo = 0x51;
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kSysExContinue = 0xF7;
constexpr uint32_t kDefaultTempo = 500000;  // 120 beats per minute

// Reads a variable-length quantity at p without passing pEnd, moving p on; false when the data
// runs out or the value would pass 28 bits.
bool ReadVarLen(const uint8_t*& p, const uint8_t* pEnd, uint32_t& nValue);
// Whether a meta-event of this type stores its length as a variable-length quantity (else one
// byte).
constexpr bool MetaLengthIsVarLen(uint8_t nType) {
    return nType <= 6 || nType == 127;
}
// Reads a meta-event's length the way its type stores it, moving p on; false when it cannot be
// read.
bool ReadMetaLength(const uint8_t*& p, const uint8_t* pEnd, uint8_t nType, uint32_t& nLength);
// Whether a channel status (0x80-0xEF) carries one data byte (program change, channel pressure).
constexpr bool HasOneDataByte(uint8_t nStatus) {
    return (nStatus & 0xF0) == 0xC0 || (nStatus & 0xF0) == 0xD0;
}

// Whether any track of the song sets controller nController above 0 (on any channel).
bool SongSetsController(const MidiSong& song, uint8_t nController);

// ---- loading ----------------------------------------------------------------------------------
// The largest file loaded: a hundred times a long orchestral song, and small enough to be read
// and checked in a few milliseconds. It bounds the memory a song takes.
constexpr uint64_t kMaxMidiFileBytes = 8 << 20;

// Reads and checks a whole file into pSong (emptied first). Returns null on success, else the
// reason, valid on this thread until its next load; a refused file leaves pSong owning nothing.
// A file larger than kMaxMidiFileBytes is refused before anything is read.
const char* LoadMidiFile(const char* pszPath, MidiSong* pSong);
// Releases the track table and every track buffer and leaves the record empty.
void FreeMidiSong(MidiSong* pSong);

}  // namespace talvenor

#endif  // MUSIC_MIDI_FILE_H
