// SPDX-License-Identifier: GPL-3.0-or-later
// A library that ends the process from inside one of the music's calls, as OpenMP's runtime calls
// exit(1) when it cannot start a thread while FluidSynth loads its soundfont: the exit runs the
// static destructors, the sequencer's among them, and the process must still end, with that
// status. Each case runs in a child process.
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "music/music_state.h"
#include "music_fixture.h"
#include "support/child_process.h"

namespace talvenor {
namespace {

constexpr int kLibraryStatus = 1;
constexpr int kNoExit = 2;  // the child went through without the library ending it
constexpr auto kPatience = std::chrono::seconds(10);

MidiOutCall::Kind exitOn = MidiOutCall::kOpen;

void ExitInside(MidiOutCall::Kind kind) {
    if (kind == exitOn) std::exit(kLibraryStatus);
}

struct ExitCase {
    const char* pszName;
    MidiOutCall::Kind exitOn;
};

const ExitCase kCases[] = {
    {"opening the device", MidiOutCall::kOpen},
    {"a message the timer sends", MidiOutCall::kShortMsg},
    {"the reset as the music stops", MidiOutCall::kReset},
};

using MusicExitTest = MusicFixture;

// In the child: the sequencer opens the recorder, plays a song and stops, the hook ending the
// process at the case's call.
[[noreturn]] void RunChild(const ExitCase& c, const std::string& song) {
    midiSequencer.uDeviceId = kMidiDeviceRecorder;
    exitOn = c.exitOn;
    if (c.exitOn == MidiOutCall::kOpen) SetRecorderHook(ExitInside);
    midiSequencer.OpenDevice(nullptr);
    midiSequencer.PlayFile(song.c_str());
    SetRecorderHook(ExitInside);
    FireManualTimers();
    midiSequencer.Stop();
    _exit(kNoExit);
}

TEST_F(MusicExitTest, ALibraryThatEndsTheProcessInsideACallEndsIt) {
    const std::string song =
        WriteFile("song.mid",
                  Song(96, {Cat({{0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40}, kEndOfTrack})}));
    for (const ExitCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(ExitStatusOfChild([&] { RunChild(c, song); }, kPatience), kLibraryStatus)
            << "none: the process hangs in its exit";
    }
}

}  // namespace
}  // namespace talvenor
