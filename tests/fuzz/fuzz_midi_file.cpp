// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz target: LoadMidiFile on any bytes, then a bounded playback of each file it accepts,
// on the fake clock and the recording device. A refused file must leave the record empty.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "music/midi_file.h"
#include "music/music_state.h"
#include "platform/midi_out.h"
#include "platform/timer.h"

namespace talvenor {
namespace {

constexpr int kPlaybackTicks = 64;    // of the fake clock, each one millisecond
constexpr float kFastForward = 1024;  // song time per tick, so that those ticks cover a lot of it

const std::string& ScratchFile() {
    // In memory where there is a tmpfs: millions of files are written.
    static const std::string path = [] {
        const char* pszDir = std::getenv("TMPDIR");
        if (::access("/dev/shm", W_OK) == 0) pszDir = "/dev/shm";
        return std::string(pszDir != nullptr ? pszDir : "/tmp") + "/talvenor-fuzz-" +
               std::to_string(::getpid()) + ".mid";
    }();
    return path;
}

// Each input is a new file put in the place of the last, so that the sequencer, which plays the
// song it has again while its file stays the same, sees a file that changed.
bool WriteScratch(const uint8_t* pData, size_t nSize) {
    const std::string fresh = ScratchFile() + ".new";
    std::FILE* f = std::fopen(fresh.c_str(), "wb");
    if (f == nullptr) return false;
    const bool bWritten = std::fwrite(pData, 1, nSize, f) == nSize;
    return std::fclose(f) == 0 && bWritten &&
           std::rename(fresh.c_str(), ScratchFile().c_str()) == 0;
}

void Setup() {
    static bool bDone = false;
    if (bDone) return;
    bDone = true;
    SetManualTimers(true);
    midiSequencer.uDeviceId = kMidiDeviceRecorder;
    midiSequencer.OpenDevice(nullptr);
    std::atexit([] { std::remove(ScratchFile().c_str()); });
}

}  // namespace
}  // namespace talvenor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    using namespace talvenor;
    Setup();
    if (!WriteScratch(pData, nSize)) std::abort();
    MidiSong song;
    if (LoadMidiFile(ScratchFile().c_str(), &song) != nullptr) {
        if (song.pTracks != nullptr || song.nTracks != 0) std::abort();  // kept memory
        return 0;
    }
    for (int i = 0; i < song.nTracks; ++i)
        if (song.pTracks[i].nTotalTicks < 0) std::abort();
    FreeMidiSong(&song);

    midiSequencer.PlayFile(ScratchFile().c_str());
    for (int nTick = 0; nTick < kPlaybackTicks && midiSequencer.bTimerRunning; ++nTick) {
        midiSequencer.fSpeed = kFastForward;  // each restart sets it back to 1
        FireManualTimers();
    }
    midiSequencer.StopAndRelease();
    ClearRecordedMidiCalls();
    return 0;
}
