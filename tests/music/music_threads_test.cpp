// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer and the controller with the real timer thread: the user-interface thread starts,
// stops and closes thousands of times while songs of a few milliseconds end and start again on
// the timer's own thread. Run under ThreadSanitizer by `make test-tsan`.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "music/music_state.h"
#include "music_fixture.h"

namespace talvenor {
namespace {

constexpr int kRounds = 3000;
constexpr int kShortPauseUs = 400;  // most moves come before the timer's next tick
constexpr int kLongPauseUs = 3000;  // one in eight waits for a few rounds of the song

// A note of 2 ms at a tempo of 20000 us a quarter (division 96): the song starts again every
// few ticks, so restarts on the timer thread meet the toggles below.
const Bytes kShortSong = Song(96, {Cat({{0x00, 0xFF, 0x51, 0x03, 0x00, 0x4E, 0x20},
                                        {0x00, 0x90, 0x3C, 0x40, 0x0A, 0x80, 0x3C, 0x40},
                                        kEndOfTrack})});

class MusicThreadsTest : public MusicFixture {
  protected:
    void SetUp() override {
        MusicFixture::SetUp();
        SetManualTimers(false);
        bLogEnabled = 0;
    }
    // The same moves every run, with pauses between them.
    uint32_t nState = 11;
    int Next(int n) {
        nState = nState * 1664525u + 1013904223u;
        return int((nState >> 16) % uint32_t(n));
    }
    void Pause() {
        const int nUs = Next(8) == 0 ? kLongPauseUs + Next(2 * kLongPauseUs) : Next(kShortPauseUs);
        std::this_thread::sleep_for(std::chrono::microseconds(nUs));
    }

    // Nothing is left running or sounding: no note struck after the last reset, and the device
    // closed last.
    static void ExpectAllQuiet() {
        EXPECT_EQ(ArmedTimerCount(), 0);
        const std::vector<MidiOutCall> calls = RecordedMidiCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().kind, MidiOutCall::kClose);
        auto lastReset = std::find_if(calls.rbegin(), calls.rend(), [](const MidiOutCall& c) {
            return c.kind == MidiOutCall::kReset;
        });
        ASSERT_NE(lastReset, calls.rend());
        EXPECT_TRUE(std::none_of(calls.rbegin(), lastReset, [](const MidiOutCall& c) {
            return c.kind == MidiOutCall::kShortMsg && (c.nMsg & 0xF0) == 0x90;
        })) << "a note struck after the last reset";
    }
    // One move of the user-interface thread: play, play again, stop, stop and release, or (when
    // bClose) close the device and open it again.
    void Move(MidiSequencer& seq, const std::string& path, bool bClose) {
        switch (Next(bClose ? 5 : 4)) {
            case 0:
                seq.PlayFile(path.c_str());
                break;
            case 1:
                seq.PlayFile(nullptr);
                break;
            case 2:
                seq.Stop();
                break;
            case 3:
                seq.StopAndRelease();
                break;
            default:
                seq.Close();
                seq.OpenDevice(nullptr);
                break;
        }
    }
    // The end-of-song restarts, which only the timer thread makes: each lets go every note.
    static size_t Restarts() {
        const std::vector<uint32_t> sent = Sent();
        return size_t(std::count(sent.begin(), sent.end(), MidiShortMsg(0xB0, 123, 0)));
    }
};

TEST_F(MusicThreadsTest, SequencerTakesPlayStopAndCloseWhileItsTimerRestarts) {
    const std::string path = WriteFile("short.mid", kShortSong);
    MidiSequencer seq;
    seq.uDeviceId = kMidiDeviceRecorder;
    seq.OpenDevice(nullptr);
    for (int i = 0; i < kRounds; ++i) {
        Move(seq, path, true);
        Pause();
    }
    seq.Close();
    ExpectAllQuiet();
    EXPECT_GT(Restarts(), 0u);
}

TEST_F(MusicThreadsTest, SequencerOnTheDevicesClockTakesPlayAndStopWhileItsSoundIsRendered) {
    const std::string path = WriteFile("short.mid", kShortSong);
    MidiSequencer seq;
    seq.uDeviceId = kMidiDeviceOffline;
    seq.OpenDevice(nullptr);
    ASSERT_NE(seq.hMidiOut, nullptr) << MidiOutError();
    // The sound output's thread: periods of 64 frames, far faster than they would be heard, so
    // that the song's rounds end and start again on it while the moves below come.
    std::atomic<bool> bRendering{true};
    std::thread output([&] {
        std::vector<float> period(2 * 64);
        while (bRendering) MidiOutRender(seq.hMidiOut, period.data(), 64);
    });
    for (int i = 0; i < kRounds / 3; ++i) {
        Move(seq, path, false);  // the device stays: the output's thread renders from it
        Pause();
    }
    bRendering = false;
    output.join();
    seq.Close();
    EXPECT_EQ(seq.bTimerRunning, 0);
    EXPECT_EQ(ArmedTimerCount(), 0);
}

TEST_F(MusicThreadsTest, ControllerTakesActivationAndMusicOnOffWhileItPlays) {
    WriteFile("short.mid", kShortSong);
    midiSequencer.uDeviceId = kMidiDeviceRecorder;
    const char* const names[] = {"short.mid"};
    music.OnActivateApp(1);
    music.Start(names, nullptr);
    for (int i = 0; i < kRounds; ++i) {
        switch (Next(4)) {
            case 0:
                music.OnActivateApp(Next(2));
                break;
            case 1:
                music.TurnOff();
                break;
            case 2:
                music.bMusicOff = 0;  // "Music On"
                music.Play();
                break;
            default:
                music.Close();
                midiSequencer.OpenDevice(nullptr);
                music.Play();
                break;
        }
        Pause();
    }
    music.Close();
    ExpectAllQuiet();
    EXPECT_GT(Restarts(), 0u);
}

}  // namespace
}  // namespace talvenor
