// SPDX-License-Identifier: GPL-3.0-or-later
// What the music tests share: MIDI files built byte by byte, a scratch directory with the log
// switched on, and the calls the recording device was given.
#ifndef TESTS_MUSIC_MUSIC_FIXTURE_H
#define TESTS_MUSIC_MUSIC_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "diag/diag_state.h"
#include "platform/headless/headless.h"
#include "platform/midi_out.h"
#include "platform/timer.h"
#include "support/scratch_cwd.h"

namespace talvenor {

using Bytes = std::vector<uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Be32(uint32_t n) {
    return {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
}
inline Bytes Be16(uint16_t n) {
    return {uint8_t(n >> 8), uint8_t(n)};
}

// The header chunk.
inline Bytes Header(uint16_t nFormat, uint16_t nTracks, uint16_t nDivision) {
    return Cat({{'M', 'T', 'h', 'd'}, Be32(6), Be16(nFormat), Be16(nTracks), Be16(nDivision)});
}
// A track chunk around its event bytes.
inline Bytes TrackChunk(const Bytes& events) {
    return Cat({{'M', 'T', 'r', 'k'}, Be32(uint32_t(events.size())), events});
}
inline const Bytes kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};
// A format 1 file, one chunk per track.
inline Bytes Song(uint16_t nDivision, std::initializer_list<Bytes> tracks) {
    Bytes out = Header(1, uint16_t(tracks.size()), nDivision);
    for (const Bytes& t : tracks) out = Cat({out, TrackChunk(t)});
    return out;
}

// Packed short messages as the device receives them.
constexpr uint32_t NoteOn(int nChannel, int nKey, int nVelocity) {
    return MidiShortMsg(uint8_t(0x90 | nChannel), uint8_t(nKey), uint8_t(nVelocity));
}

// A scratch current directory with the log switched on; manual timers; the recorder cleared.
class MusicFixture : public ::testing::Test {
  protected:
    ScratchCwd scratch;  // the current directory for the test's life

    void SetUp() override {
        headless::Reset();
        headless::SetTickStep(0);
        bLogEnabled = 1;
        SetManualTimers(true);
        ClearRecordedMidiCalls();
    }
    void TearDown() override {
        SetManualTimers(false);
        bLogEnabled = 0;
    }

    std::string WriteFile(const std::string& name, const Bytes& bytes) const {
        return scratch.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
    static std::string LogText() { return ScratchCwd::LogText(); }
    // The short messages recorded, in order.
    static std::vector<uint32_t> Sent() {
        std::vector<uint32_t> out;
        for (const MidiOutCall& c : RecordedMidiCalls())
            if (c.kind == MidiOutCall::kShortMsg) out.push_back(c.nMsg);
        return out;
    }
    // Fires the manual timers once per tick until nMsg is sent; the tick it went out in (counted
    // from 1), or 0 when it did not within nLimit ticks.
    static int TickWhenSent(uint32_t nMsg, int nLimit) {
        for (int nTick = 1; nTick <= nLimit; ++nTick) {
            const size_t nBefore = Sent().size();
            FireManualTimers();
            const std::vector<uint32_t> sent = Sent();
            for (size_t i = nBefore; i < sent.size(); ++i)
                if (sent[i] == nMsg) return nTick;
        }
        return 0;
    }
};

}  // namespace talvenor

#endif  // TESTS_MUSIC_MUSIC_FIXTURE_H
