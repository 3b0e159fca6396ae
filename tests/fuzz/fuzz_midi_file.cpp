// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz target: LoadMidiFile on any bytes, then a bounded playback of each file it accepts,
// on the fake clock and the recording device. A refused file must leave the record empty.
#include <sys/mman.h>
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

// The input as a file the loader opens by name: a memory file, reached through this process's
// descriptor table, so that nothing is left behind however the process ends (libFuzzer ends its
// workers without running exit handlers).
int nScratch = -1;
std::string scratchPath;

// Each input is a new memory file in the place of the last, so that the sequencer, which plays
// the song it has again while its file stays the same, sees a file that changed (another inode:
// the last one is closed only once the new one exists).
bool WriteScratch(const uint8_t* pData, size_t nSize) {
    const int fd = ::memfd_create("talvenor-fuzz.mid", MFD_CLOEXEC);
    if (fd < 0) {
        std::perror("memfd_create");
        return false;
    }
    for (size_t nDone = 0; nDone < nSize;) {
        const ssize_t n = ::write(fd, pData + nDone, nSize - nDone);
        if (n <= 0) {
            std::perror("write to the memory file");
            ::close(fd);
            return false;
        }
        nDone += size_t(n);
    }
    if (nScratch >= 0) ::close(nScratch);
    nScratch = fd;
    scratchPath = "/proc/self/fd/" + std::to_string(fd);
    return true;
}

void Setup() {
    static bool bDone = false;
    if (bDone) return;
    bDone = true;
    SetManualTimers(true);
    midiSequencer.uDeviceId = kMidiDeviceRecorder;
    midiSequencer.OpenDevice(nullptr);
}

}  // namespace
}  // namespace talvenor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    using namespace talvenor;
    Setup();
    if (!WriteScratch(pData, nSize)) std::abort();
    MidiSong song;
    if (LoadMidiFile(scratchPath.c_str(), &song) != nullptr) {
        if (song.pTracks != nullptr || song.nTracks != 0) std::abort();  // kept memory
        return 0;
    }
    for (int i = 0; i < song.nTracks; ++i)
        if (song.pTracks[i].nTotalTicks < 0) std::abort();
    FreeMidiSong(&song);

    midiSequencer.PlayFile(scratchPath.c_str());
    for (int nTick = 0; nTick < kPlaybackTicks && midiSequencer.bTimerRunning; ++nTick) {
        midiSequencer.fSpeed = kFastForward;  // each restart sets it back to 1
        FireManualTimers();
    }
    midiSequencer.StopAndRelease();
    ClearRecordedMidiCalls();
    return 0;
}
