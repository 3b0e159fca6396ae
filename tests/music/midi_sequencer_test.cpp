// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer on a fake clock (manual timer ticks of 1 ms) with the recording device: when each
// event goes out, the loop through the file on disk, and what stopping and closing leave behind.
#include "music/midi_sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "music_fixture.h"

namespace talvenor {
namespace {

constexpr uint32_t NoteOff(int nChannel, int nKey) {
    return MidiShortMsg(uint8_t(0x80 | nChannel), uint8_t(nKey), 0x40);
}

class SequencerTest : public MusicFixture {
  protected:
    MidiSequencer seq;

    void SetUp() override {
        MusicFixture::SetUp();
        seq.uDeviceId = kMidiDeviceRecorder;
        seq.OpenDevice(nullptr);
        ClearRecordedMidiCalls();
    }
    void TearDown() override {
        seq.Close();
        MusicFixture::TearDown();
    }
    std::string Play(const Bytes& file) {
        const std::string path = WriteFile("song.mid", file);
        seq.PlayFile(path.c_str());
        return path;
    }
    static size_t Count(uint32_t nMsg) {
        const std::vector<uint32_t> sent = Sent();
        return size_t(std::count(sent.begin(), sent.end(), nMsg));
    }
};

const Bytes kTempo250000 = {0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90};
// Note 60 on at once, off 96 ticks later.
const Bytes kQuarterNote = {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40};

struct Timing {
    const char* pszName;
    Bytes file;
    int nOnTick;   // the tick the note-on goes out in, counted from 1
    int nOffTick;  // and its note-off
};

TEST_F(SequencerTest, EventsGoOutWhenTheirTicksHavePassed) {
    const Timing cases[] = {
        // 1000 us x 96 / 500000 us = 0.192 ticks a millisecond: 96 ticks take 500 ms.
        {"division 96, default tempo; a first delta-time of 0 goes out at once",
         Song(96, {Cat({kQuarterNote, kEndOfTrack})}), 1, 501},
        {"tempo 250000 halves the wait", Song(96, {Cat({kTempo250000, kQuarterNote, kEndOfTrack})}),
         1, 251},
        {"a tempo change holds for the tracks after it in the same tick",
         Song(96,
              {Cat({kTempo250000, {0x60}, {0xFF, 0x2F, 0x00}}), Cat({kQuarterNote, kEndOfTrack})}),
         1, 251},
        {"a first delta-time of 48 waits 250 ms",
         Song(96, {Cat({{0x30, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40}, kEndOfTrack})}), 251,
         751},
    };
    for (const Timing& c : cases) {
        SCOPED_TRACE(c.pszName);
        ClearRecordedMidiCalls();
        Play(c.file);
        const int nOn = TickWhenSent(NoteOn(0, 60, 64), 2000);
        EXPECT_EQ(nOn, c.nOnTick);
        EXPECT_EQ(nOn + TickWhenSent(NoteOff(0, 60), 2000), c.nOffTick);
        seq.Stop();
    }
}

TEST_F(SequencerTest, OneDataByteMessagesGoOutWithASecondByteOfZero) {
    Play(Song(96, {Cat({{0x00, 0xC5, 0x07, 0x00, 0x08, 0x00, 0xD2, 0x40, 0x00, 0xE0, 0x00, 0x40,
                         0x00, 0xB1, 0x07, 0x50, 0x60},
                        {0xFF, 0x2F, 0x00}})}));
    FireManualTimers();
    EXPECT_EQ(Sent(), (std::vector<uint32_t>{0x07C5, 0x08C5, 0x40D2, 0x4000E0, 0x5007B1}));
}

TEST_F(SequencerTest, SongStartsAgainAtTheEndOfTheTickItsLastTrackEnds) {
    // Track 0 ends 100 ticks in, track 1 200 ticks in.
    Play(Song(96, {Cat({{0x00, 0x90, 0x3C, 0x40, 0x64, 0x80, 0x3C, 0x40}, kEndOfTrack}),
                   Cat({{0x00, 0x91, 0x40, 0x40, 0x81, 0x48, 0x81, 0x40, 0x40}, kEndOfTrack})}));
    const int nFirstEnd = TickWhenSent(NoteOff(0, 60), 2000);
    const int nSecondEnd = nFirstEnd + TickWhenSent(NoteOff(1, 64), 2000);
    EXPECT_EQ(nFirstEnd, 522);                // 1 + ceil(100 / 0.192)
    EXPECT_EQ(nSecondEnd, 1043);              // 1 + ceil(200 / 0.192)
    EXPECT_EQ(Count(NoteOn(0, 60, 64)), 1u);  // the first track's end started nothing
    // The restart in tick 1043 let every channel's notes go; tick 1044 is the new start's first.
    const std::vector<uint32_t> sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), MidiShortMsg(0xB5, 123, 0)), 1);
    FireManualTimers();
    EXPECT_EQ(Count(NoteOn(0, 60, 64)), 2u);
    EXPECT_EQ(Count(NoteOn(1, 64, 64)), 2u);
}

TEST_F(SequencerTest, LoopReloadsTheFileFromDisk) {
    const std::string path = Play(Song(96, {Cat({kQuarterNote, kEndOfTrack})}));
    WriteFile("song.mid",
              Song(96, {Cat({{0x00, 0x90, 0x48, 0x40, 0x60, 0x80, 0x48, 0x40}, kEndOfTrack})}));
    EXPECT_EQ(TickWhenSent(NoteOn(0, 72, 64), 2000),
              502);  // the changed file, once the first ended
    std::filesystem::remove(path);
    TickWhenSent(NoteOff(0, 72), 2000);
    // The reload fails: logged, and nothing is left running.
    FireManualTimers();
    EXPECT_NE(LogText().find("LoadMidiFile reports: File cannot be loaded for reading.\n"),
              std::string::npos);
    EXPECT_EQ(seq.bTimerRunning, 0);
    EXPECT_EQ(ArmedTimerCount(), 0);
    const size_t nSent = Sent().size();
    EXPECT_EQ(FireManualTimers(), 0);
    EXPECT_EQ(Sent().size(), nSent);
}

struct Rounds {
    const char* pszName;
    Bytes file;
    std::vector<int> starts;  // the ticks the song's first note goes out in, from 1
    int nCalls;               // of the timer's callback over kRoundTicks
};
constexpr int kRoundTicks = 1500;

TEST_F(SequencerTest, RoundsStartHalfASecondApartAtTheClosestAndTheTimerSleepsBetween) {
    const Rounds cases[] = {
        // One tick of 5.2 ms: its note ends in tick 7; each round takes 7 calls.
        {"one tick long",
         Song(96, {Cat({{0x00, 0x90, 0x3C, 0x40, 0x01, 0x80, 0x3C, 0x40}, kEndOfTrack})}),
         {1, 501, 1001},
         21},
        {"250 ms long",
         Song(96, {Cat({{0x00, 0x90, 0x3C, 0x40, 0x30, 0x80, 0x3C, 0x40}, kEndOfTrack})}),
         {1, 501, 1001},
         753},
        // 97 ticks take 505.2 ms: it starts again at once, as a song of any length does.
        {"longer than the shortest round",
         Song(96, {Cat({{0x00, 0x90, 0x3C, 0x40, 0x61, 0x80, 0x3C, 0x40}, kEndOfTrack})}),
         {1, 508, 1015},
         kRoundTicks},
    };
    for (const Rounds& c : cases) {
        SCOPED_TRACE(c.pszName);
        ClearRecordedMidiCalls();
        Play(c.file);
        std::vector<int> starts;
        int nCalls = 0;
        for (int nTick = 1; nTick <= kRoundTicks; ++nTick) {
            const size_t nBefore = Count(NoteOn(0, 60, 64));
            nCalls += FireManualTimers();
            if (Count(NoteOn(0, 60, 64)) > nBefore) starts.push_back(nTick);
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(nCalls, c.nCalls);
        seq.Stop();
    }
}

TEST_F(SequencerTest, ACrowdOfEventsInOneTickIsSpreadOverTheNextAndTheSongKeepsItsTime) {
    // 300 notes at once on channel 1, then note 60 on channel 0 after 96 ticks (500 ms).
    Bytes events;
    for (int i = 0; i < 300; ++i) events = Cat({events, {0x00, 0x91, uint8_t(i % 128), 0x40}});
    Play(Song(96, {Cat({events, {0x60, 0x90, 0x3C, 0x40, 0x00, 0x80, 0x3C, 0x40}, kEndOfTrack})}));
    std::vector<size_t> perTick;
    for (int nTick = 1; nTick <= 3; ++nTick) {
        const size_t nBefore = Sent().size();
        FireManualTimers();
        perTick.push_back(Sent().size() - nBefore);
    }
    EXPECT_EQ(perTick, (std::vector<size_t>{kMaxEventsPerTick, kMaxEventsPerTick,
                                            300 - 2 * kMaxEventsPerTick}));
    EXPECT_EQ(3 + TickWhenSent(NoteOn(0, 60, 64), 1000), 501);
}

TEST_F(SequencerTest, TheFileIsReadAgainOnlyWhenItHasChanged) {
    const Bytes quarter = Song(96, {Cat({kQuarterNote, kEndOfTrack})});
    Play(quarter);
    const uint8_t* pRead = seq.song.pTracks[0].pData.get();
    TickWhenSent(NoteOn(0, 60, 64), 2);
    ASSERT_EQ(TickWhenSent(NoteOn(0, 60, 64), 2000), 501);  // the next round
    EXPECT_EQ(seq.song.pTracks[0].pData.get(), pRead);
    seq.StopAndRelease();  // as the program loses the focus, and comes back
    seq.PlayFile(nullptr);
    EXPECT_EQ(seq.song.pTracks[0].pData.get(), pRead);

    WriteFile("song.mid", quarter);  // the same bytes in a new file
    seq.PlayFile(nullptr);
    EXPECT_NE(seq.song.pTracks[0].pData.get(), pRead);
    EXPECT_EQ(TickWhenSent(NoteOn(0, 60, 64), 2), 1);
}

TEST_F(SequencerTest, AFileThatDoesNotLoadLeavesTheSongPlaying) {
    Play(Song(96, {Cat({kQuarterNote, kEndOfTrack})}));
    FireManualTimers();
    WriteFile("bad.mid", {'M', 'T', 'h', 'd'});
    seq.PlayFile("bad.mid");
    EXPECT_NE(LogText().find(
                  "LoadMidiFile reports: Error encountered when reading the MIDI file header.\n"),
              std::string::npos);
    EXPECT_EQ(TickWhenSent(NoteOff(0, 60), 1000), 500);
    EXPECT_EQ(seq.pszFile, scratch.dir / "song.mid");
}

TEST_F(SequencerTest, OpeningTheDeviceResetsItAndGivesEveryChannelProgramZero) {
    MidiSequencer other;
    other.uDeviceId = kMidiDeviceRecorder;
    other.OpenDevice(nullptr);
    const std::vector<MidiOutCall> calls = RecordedMidiCalls();
    ASSERT_EQ(calls.size(), 2u + kMidiChannels);
    EXPECT_EQ(calls[0].kind, MidiOutCall::kOpen);
    EXPECT_EQ(calls[1].kind, MidiOutCall::kReset);
    for (int nChannel = 0; nChannel < kMidiChannels; ++nChannel)
        EXPECT_EQ(calls[size_t(2 + nChannel)].nMsg, MidiShortMsg(uint8_t(0xC0 | nChannel), 0, 0));
}

TEST_F(SequencerTest, StopSilencesReleaseKeepsTheSongCloseClosesOnce) {
    auto lastKind = [] { return RecordedMidiCalls().back().kind; };
    Play(Song(96, {Cat({kQuarterNote, kEndOfTrack})}));
    FireManualTimers();

    seq.Stop();
    EXPECT_EQ(lastKind(), MidiOutCall::kReset);
    EXPECT_EQ(seq.bTimerRunning, 0);
    EXPECT_EQ(FireManualTimers(), 0);  // no callback after a stop
    EXPECT_NE(seq.song.pTracks, nullptr);

    seq.PlayFile(nullptr);  // the file last played, from its start
    EXPECT_EQ(TickWhenSent(NoteOn(0, 60, 64), 10), 1);
    seq.StopAndRelease();  // stopped, and kept for a quick start while its file stays the same
    EXPECT_EQ(seq.bTimerRunning, 0);
    EXPECT_NE(seq.song.pTracks, nullptr);

    seq.Close();
    EXPECT_EQ(lastKind(), MidiOutCall::kClose);
    EXPECT_EQ(seq.hMidiOut, nullptr);
    EXPECT_EQ(seq.song.pTracks, nullptr);
    const size_t nCalls = RecordedMidiCalls().size();
    seq.Close();
    EXPECT_EQ(RecordedMidiCalls().size(), nCalls);
    EXPECT_EQ(ArmedTimerCount(), 0);
}

TEST_F(SequencerTest, WithoutADeviceSongsAreStillTimed) {
    MidiSequencer deaf;
    deaf.uDeviceId = 7;  // no such device
    deaf.OpenDevice(nullptr);
    EXPECT_EQ(deaf.hMidiOut, nullptr);
    EXPECT_NE(LogText().find("The default MIDI output device cannot be opened at this time."),
              std::string::npos);
    deaf.PlayFile(WriteFile("song.mid", Song(96, {Cat({kQuarterNote, kEndOfTrack})})).c_str());
    EXPECT_EQ(deaf.bTimerRunning, 1);
    for (int i = 0; i < 600; ++i) FireManualTimers();
    EXPECT_EQ(deaf.bTimerRunning, 1);  // went round once: loaded again and playing
    deaf.Close();
    EXPECT_EQ(ArmedTimerCount(), 0);
}

}  // namespace
}  // namespace talvenor
