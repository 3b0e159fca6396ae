// SPDX-License-Identifier: GPL-3.0-or-later
// The music as the main window drives it: activation, "Music &On" and "Music O&ff", Exit and the
// window's end, and a missing "chess.mid". A short song stands in for it in a scratch directory;
// the timer runs on the fake clock and the device records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diag/diag_state.h"
#include "menu_ids/command_ids.h"
#include "platform/timer.h"
#include "support/game_fixture.h"
#include "support/scratch_cwd.h"

namespace talvenor {
namespace {

// Division 96, default tempo: note 60 at once and off after 48 ticks (250 ms), then the end.
const std::vector<uint8_t> kShortSong = {
    'M', 'T', 'h', 'd', 0,  0,    0,    6,    0,    1,    0,    1,    0,    96,   'M',  'T',  'r',
    'k', 0,   0,   0,   12, 0x00, 0x90, 0x3C, 0x40, 0x30, 0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
constexpr uint32_t kFirstNote = 0x403C90;

enum class Action { kActivate, kDeactivate, kMusicOn, kMusicOff };

class MusicInTheGame : public GameFixture {
  protected:
    std::optional<ScratchCwd> scratch;  // the current directory for the test's life

    // A scratch current directory, with the song as "chess.mid" unless bWithSong is false.
    void Enter(bool bWithSong) {
        scratch.emplace();
        if (bWithSong)
            scratch->WriteFile("chess.mid", std::string(kShortSong.begin(), kShortSong.end()));
        bLogEnabled = 1;
        SetManualTimers(true);
        music.Close();  // an earlier game in this process may have left the device open
        music = Music{};
        ClearRecordedMidiCalls();
    }
    void SetUp() override {
        Enter(true);
        GameFixture::SetUp();  // the start-up screen opens the device; inactive, nothing plays
    }
    void TearDown() override {
        music.Close();
        music = Music{};
        SetManualTimers(false);
        bLogEnabled = 0;
        scratch.reset();
    }

    void Activate(int bActive) { MainWndProc(hwnd, kWmActivateApp, uintptr_t(bActive), 0); }
    void Do(Action action) {
        switch (action) {
            case Action::kActivate:
                Activate(1);
                break;
            case Action::kDeactivate:
                Activate(0);
                break;
            case Action::kMusicOn:
                Command(kCmdMusicOn);
                break;
            case Action::kMusicOff:
                Command(kCmdMusicOff);
                break;
        }
    }
    // The opens and closes of the device and its sound output recorded, in order.
    static std::vector<MidiOutCall::Kind> OpensAndCloses() {
        std::vector<MidiOutCall::Kind> kinds;
        for (const MidiOutCall& c : RecordedMidiCalls())
            if (c.kind != MidiOutCall::kShortMsg && c.kind != MidiOutCall::kReset)
                kinds.push_back(c.kind);
        return kinds;
    }
    static bool Playing() { return ArmedTimerCount() == 1; }
    // Whether the next tick sends the song's first note: it started from its beginning.
    static bool FirstNoteNext() {
        const size_t nBefore = RecordedMidiCallCount();
        FireManualTimers();
        const std::vector<MidiOutCall> calls = RecordedMidiCalls();
        return std::any_of(calls.begin() + long(nBefore), calls.end(),
                           [](const MidiOutCall& c) { return c.nMsg == kFirstNote; });
    }
    static int Count(MidiOutCall::Kind kind) {
        const std::vector<MidiOutCall> calls = RecordedMidiCalls();
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&](const MidiOutCall& c) { return c.kind == kind; }));
    }
    static std::string LogText() { return ScratchCwd::LogText(); }
    bool Checked(uint32_t nId) const { return IsMenuChecked(GetMenu(hwnd), nId); }
};

TEST_F(MusicInTheGame, PlaysWhileActiveAndStartsAgainFromTheBeginningOnReturn) {
    EXPECT_EQ(Count(MidiOutCall::kOpen), 1);  // opened by the start-up screen
    EXPECT_FALSE(Playing());
    Activate(1);
    EXPECT_TRUE(FirstNoteNext());
    for (int i = 0; i < 100; ++i) FireManualTimers();  // well into the song

    Activate(0);
    EXPECT_FALSE(Playing());
    const std::vector<MidiOutCall> calls = RecordedMidiCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].kind, MidiOutCall::kReset);  // silenced at once
    EXPECT_EQ(calls.back().kind, MidiOutCall::kOutputClose);
    Activate(1);
    EXPECT_TRUE(FirstNoteNext());
    EXPECT_NE(LogText().find("WM_ACTIVATEAPP 1"), std::string::npos);
}

TEST_F(MusicInTheGame, MusicOffStaysOffThroughActivationsUntilMusicOn) {
    Activate(1);
    ASSERT_TRUE(Playing());
    Command(kCmdMusicOff);
    EXPECT_TRUE(Checked(kCmdMusicOff));
    EXPECT_FALSE(Checked(kCmdMusicOn));
    EXPECT_FALSE(Playing());
    Activate(0);
    Activate(1);
    EXPECT_FALSE(Playing());
    Command(kCmdMusicOff);  // already checked: nothing
    EXPECT_FALSE(Playing());

    Command(kCmdMusicOn);
    EXPECT_TRUE(Checked(kCmdMusicOn));
    EXPECT_FALSE(Checked(kCmdMusicOff));
    EXPECT_TRUE(FirstNoteNext());
    for (int i = 0; i < 10; ++i) FireManualTimers();
    const size_t nCalls = RecordedMidiCallCount();
    Command(kCmdMusicOn);  // already checked: the song goes on, not from its start
    EXPECT_FALSE(FirstNoteNext());
    EXPECT_GE(RecordedMidiCallCount(), nCalls);
    EXPECT_TRUE(Playing());
}

struct OutputStep {
    const char* pszName;
    Action action;
    std::vector<MidiOutCall::Kind> opensAndCloses;  // of the device and its sound output
    bool bPlaying;
};

TEST_F(MusicInTheGame, TheOutputIsOpenOnlyWhileTheMusicCanBeHeard) {
    using K = MidiOutCall::Kind;
    const OutputStep steps[] = {
        {"the program becomes active", Action::kActivate, {K::kOutputOpen}, true},
        {"another program becomes active", Action::kDeactivate, {K::kOutputClose}, false},
        {"back to the game", Action::kActivate, {K::kOutputOpen}, true},
        {"Music Off: the device goes too", Action::kMusicOff, {K::kOutputClose, K::kClose}, false},
        {"away while off", Action::kDeactivate, {}, false},
        {"back while off", Action::kActivate, {}, false},
        {"Music On: the device and its output again",
         Action::kMusicOn,
         {K::kOpen, K::kOutputOpen},
         true},
        {"away", Action::kDeactivate, {K::kOutputClose}, false},
        {"Music Off while away", Action::kMusicOff, {K::kClose}, false},
        {"Music On while away opens nothing yet", Action::kMusicOn, {}, false},
        {"back: everything opens", Action::kActivate, {K::kOpen, K::kOutputOpen}, true},
    };
    for (const OutputStep& step : steps) {
        SCOPED_TRACE(step.pszName);
        ClearRecordedMidiCalls();
        Do(step.action);
        EXPECT_EQ(OpensAndCloses(), step.opensAndCloses);
        EXPECT_EQ(Playing(), step.bPlaying);
        if (step.bPlaying) {
            EXPECT_TRUE(FirstNoteNext());  // from the beginning
        }
    }
}

struct SongThatDoesNotPlay {
    const char* pszName;
    std::optional<std::string> contents;  // of chess.mid; none: no file
};

TEST_F(MusicInTheGame, TheOutputClosesAgainWhenTheSongDoesNotPlay) {
    const std::string oneTickOfNothing("MThd\0\0\0\6\0\1\0\1\0\x60MTrk\0\0\0\4\0\xFF\x2F\0", 26);
    const SongThatDoesNotPlay rows[] = {
        {"no chess.mid", std::nullopt},
        {"a chess.mid that is no MIDI file", std::string("RIFF\0\0\0\0WAVE", 12)},
        {"a chess.mid with no events to play", oneTickOfNothing},
    };
    Activate(1);  // the song played once is kept loaded: each row's file replaces it
    Activate(0);
    for (const SongThatDoesNotPlay& row : rows) {
        SCOPED_TRACE(row.pszName);
        std::filesystem::remove("chess.mid");
        if (row.contents) scratch->WriteFile("chess.mid", *row.contents);
        ClearRecordedMidiCalls();
        Activate(1);
        EXPECT_FALSE(Playing());
        EXPECT_EQ(Count(MidiOutCall::kOutputOpen), 1);
        EXPECT_EQ(Count(MidiOutCall::kOutputClose), 1);
        EXPECT_EQ(RecordedMidiCalls().back().kind, MidiOutCall::kOutputClose);
        Activate(0);
    }
}

TEST_F(MusicInTheGame, MusicOnWhileInactivePlaysOnlyOnReturn) {
    Command(kCmdMusicOff);
    Command(kCmdMusicOn);
    EXPECT_FALSE(Playing());
    Activate(1);
    EXPECT_TRUE(FirstNoteNext());
}

TEST_F(MusicInTheGame, ExitClosesTheMusicBeforeTheWindowAndTheWindowsEndFindsNothingLeft) {
    Activate(1);
    headless::QueueMessageBoxAnswer(kIdNo);
    Command(kCmdExit);
    EXPECT_TRUE(Playing());

    headless::QueueMessageBoxAnswer(kIdYes);
    MainWndProc(hwnd, kWmCommand, kCmdExit, 0);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(RecordedMidiCalls().back().kind, MidiOutCall::kClose);
    const int nResets = Count(MidiOutCall::kReset);
    headless::DeliverPosted();  // WM_CLOSE, then WM_DESTROY closes the music once more
    EXPECT_EQ(headless::QuitCode(), 0);
    EXPECT_EQ(Count(MidiOutCall::kClose), 1);
    EXPECT_EQ(Count(MidiOutCall::kReset), nResets);
}

TEST_F(MusicInTheGame, ClosingTheWindowStopsTheMusicAtOnce) {
    Activate(1);
    FireManualTimers();  // the first note sounds
    MainWndProc(hwnd, kWmClose, 0, 0);
    EXPECT_FALSE(Playing());
    const std::vector<MidiOutCall> calls = RecordedMidiCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].kind, MidiOutCall::kReset);  // every note stopped
    EXPECT_EQ(calls.back().kind, MidiOutCall::kClose);
}

struct SilentStep {
    const char* pszName;
    Action action;
    bool bOutputOpens;                              // whether a sound output opens meanwhile
    std::vector<MidiOutCall::Kind> opensAndCloses;  // of the device and its sound output
    bool bPlaying = false;
    bool bDeviceOpen = false;  // the synthesizer loaded
};

// Without a sound output nothing is played to nothing: the device goes again at once, as with
// "Music Off", no timer runs, and every return to the game or "Music On" tries again.
TEST_F(MusicInTheGame, WithoutASoundOutputNothingPlaysAndEachReturnTriesAgain) {
    using K = MidiOutCall::Kind;
    const SilentStep steps[] = {
        {"active, no output: the device goes", Action::kActivate, false, {K::kClose}},
        {"away", Action::kDeactivate, false, {}},
        {"back: tried again", Action::kActivate, false, {K::kOpen, K::kClose}},
        {"Music Off", Action::kMusicOff, false, {}},
        {"Music On: tried again", Action::kMusicOn, false, {K::kOpen, K::kClose}},
        {"away while an output comes", Action::kDeactivate, true, {}},
        {"back: it is found", Action::kActivate, true, {K::kOpen, K::kOutputOpen}, true},
        {"away, the output gone: the device waits",
         Action::kDeactivate,
         false,
         {K::kOutputClose},
         false,
         true},
        {"back: nothing plays again", Action::kActivate, false, {K::kClose}},
    };
    const std::string why =
        "The music cannot be heard: no sound output opens: the recorder's output is switched off";
    for (const SilentStep& step : steps) {
        SCOPED_TRACE(step.pszName);
        SetRecorderOutputFails(!step.bOutputOpens);
        ClearRecordedMidiCalls();
        Do(step.action);
        EXPECT_EQ(OpensAndCloses(), step.opensAndCloses);
        EXPECT_EQ(Playing(), step.bPlaying);
        if (step.bPlaying) {
            EXPECT_TRUE(FirstNoteNext());
            continue;
        }
        EXPECT_EQ(midiSequencer.hMidiOut != nullptr, step.bDeviceOpen);
        EXPECT_EQ(ArmedTimerCount(), 0);
        ClearRecordedMidiCalls();
        for (int i = 0; i < 10; ++i) FireManualTimers();
        EXPECT_EQ(RecordedMidiCallCount(), 0u);  // nothing is sent, to nothing
    }
    SetRecorderOutputFails(false);
    // Said once while it lasts, and once more when it comes back after an output was found.
    const std::string log = LogText();
    size_t nSaid = 0;
    for (size_t at = log.find(why); at != std::string::npos; at = log.find(why, at + 1)) ++nSaid;
    EXPECT_EQ(nSaid, 2u);
}

// The synthesizer itself, on a machine with neither a sound server nor a sound card: it is let go
// again and no timer is left running, whatever the soundfont.
TEST_F(MusicInTheGame, TheSynthesizerWithoutASoundOutputIsLetGoAndNothingRuns) {
    const std::string noConfig = scratch->WriteFile("asound.conf", "");
    const std::pair<const char*, std::string> environment[] = {
        {"PULSE_SERVER", "unix:" + (scratch->dir / "no-server")},
        {"ALSA_CONFIG_PATH", noConfig},  // ALSA with no device at all
        {"SDL_AUDIODRIVER", "alsa"},
    };
    for (const auto& [pszName, value] : environment) setenv(pszName, value.c_str(), 1);
    music.Close();
    midiSequencer.uDeviceId = kMidiDeviceSynth;
    Activate(1);
    for (const auto& [pszName, value] : environment) unsetenv(pszName);
    EXPECT_FALSE(midiSequencer.IsPlaying());
    EXPECT_EQ(midiSequencer.hMidiOut, nullptr);
    EXPECT_EQ(ArmedTimerCount(), 0);
    const std::string log = LogText();
    if (!GmSoundfontPath().empty()) {
        EXPECT_NE(log.find("The music cannot be heard: no sound output opens: pulseaudio"),
                  std::string::npos)
            << log;
    }
    midiSequencer.uDeviceId = kMidiDeviceRecorder;
}

class MusicWithoutItsFile : public MusicInTheGame {
  protected:
    void SetUp() override { Enter(false); }
};

TEST_F(MusicWithoutItsFile, IsLoggedTwiceAndNothingIsShown) {
    // Showing the window makes the program active before the first paint opens the start-up
    // screen, which starts the music: the song is asked for twice, with no path the first time.
    headless::Reset();
    ResetChessMenu();
    bShowIntro = 1;
    midiSequencer.uDeviceId = kMidiDeviceRecorder;
    ASSERT_TRUE(CreateMainWindow());
    hwnd = hwndMain;
    NewGame(hwnd, ChessMenu());
    Activate(1);
    headless::DeliverPosted();
    const std::string log = LogText();
    const std::string line = "LoadMidiFile reports: File cannot be loaded for reading.\n";
    size_t nFound = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++nFound;
    EXPECT_EQ(nFound, 2u);
    EXPECT_TRUE(headless::MessageBoxes().empty());
    ASSERT_EQ(headless::Dialogs().size(), 1u);  // the start-up screen, and nothing else
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(bBoardPlaced);  // the game goes on
}

}  // namespace
}  // namespace talvenor
