// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI file loader: every refusal with its message and a record left owning nothing, and the
// files it must accept.
#include "music/midi_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "music_fixture.h"

namespace talvenor {
namespace {

using LoaderTest = MusicFixture;

// Wraps a complete song in a 20-byte RIFF preamble. The outer length counts everything after
// itself: 4 bytes for RMID, 4 for data, 4 for the inner length field, which is the 12 added to the
// song's size. Applied twice, it puts a second RIFF where the loader expects MThd once it has
// passed the first preamble.
Bytes Riff(const Bytes& smf) {
    return Cat({{'R', 'I', 'F', 'F'},
                Be32(uint32_t(smf.size() + 12)),
                {'R', 'M', 'I', 'D'},
                {'d', 'a', 't', 'a'},
                Be32(uint32_t(smf.size())),
                smf});
}

// One track of division 96 holding the given events.
Bytes OneTrack(const Bytes& events) {
    // No End of Track is appended, so a case that wants its track to end properly must bring its
    // own; the truncated cases depend on this.
    return Song(96, {events});
}

// Eight deltas of 268435455 (2147483640 ticks), each followed by an empty text event, then one
// more of nLast.
Bytes ManyTicks(uint8_t nLast) {
    // Each of the eight events takes 7 bytes, 4 of delta-time and 3 of text event, so the last
    // delta-time sits at offset 56. With nLast 7 the total is 2147483640 + 7 = 2147483647, the
    // largest int32_t; with 8 it is one too many, reported at offset 57, just past that byte.
    // nLast has to stay below 0x80, or its top bit would make the following 0xFF part of the
    // delta-time.
    Bytes events;
    for (int i = 0; i < 8; ++i) events = Cat({events, {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00}});
    return Cat({events, {nLast, 0xFF, 0x2F, 0x00}});
}

// The message is compared whole, so the track number, the offset and the punctuation are all part
// of what is expected.
struct Refusal {
    const char* pszName;
    Bytes file;
    const char* pszMessage;
};

// The table follows the loader from the file header through the header chunk, track chunks and
// events to whether there is anything to play. Several files break more than one rule, and their
// messages pin down which check comes first.
TEST_F(LoaderTest, RefusesWithItsMessageAndKeepsNothing) {
    // Delta-time 0, then note-on for key 60 at velocity 64, and no End of Track. Used alone it is
    // a track that runs out at offset 4, where the next delta-time should begin.
    const Bytes note = {0x00, 0x90, 0x3C, 0x40};
    // Offsets count from the track's first event byte, after the chunk's id and length, and name
    // the place where reading failed. For the text 00 FF 01 05 'a', the length 5 is read at offset
    // 3, so the error is at offset 4, where one byte remains of the five. The row with a track
    // count of 0x8000 holds no track at all, yet it gets the header message: the count is judged
    // before a track is looked for. An End of Track does not count as an event, even after 96
    // ticks.
    const Refusal cases[] = {
        {"header cut short",
         {'M', 'T', 'h', 'd', 0, 0, 0},
         "Error encountered when reading the MIDI file header."},
        {"RIFF wrapper with nothing after it",
         Cat({{'R', 'I', 'F', 'F'}, Be32(4), {'R', 'M', 'I', 'D'}}),
         "Error encountered when reading the MIDI file header."},
        {"RIFF inside RIFF", Riff(Riff(OneTrack(Cat({note, kEndOfTrack})))),
         "Error encountered when reading the MIDI header chunk."},
        {"not MThd", Cat({{'M', 'T', 'h', 'x'}, Be32(6), Be16(1), Be16(1), Be16(96)}),
         "Error encountered when reading the MIDI header chunk."},
        {"header length 7", Cat({{'M', 'T', 'h', 'd'}, Be32(7), Be16(1), Be16(1), Be16(96), {0}}),
         "Error encountered when reading the MIDI header chunk."},
        {"SMPTE 25 frames, before the format 2 is looked at", Header(2, 1, 0xE728),
         "The SMPTE time codes used in this file are not supported by this program."},
        {"format 0 with two tracks",
         Cat({Header(0, 2, 96), TrackChunk(kEndOfTrack), TrackChunk(kEndOfTrack)}),
         "Error due to inconsistent information in MIDI header chunk."},
        {"format 3", Cat({Header(3, 1, 96), TrackChunk(kEndOfTrack)}),
         "Error due to inconsistent information in MIDI header chunk."},
        {"track count past 32767", Header(1, 0x8000, 96),
         "Error due to inconsistent information in MIDI header chunk."},
        {"format 2", Cat({Header(2, 1, 96), TrackChunk(kEndOfTrack)}),
         "The format of this MIDI file is not supported by this program."},
        {"another chunk before the first track",
         Cat({Header(1, 1, 96),
              {'X', 'F', 'I', 'H'},
              Be32(4),
              Be32(0),
              TrackChunk(Cat({note, kEndOfTrack}))}),
         "Error encountered when reading track chunk."},
        {"track shorter than its length",
         Cat({Header(1, 1, 96), {'M', 'T', 'r', 'k'}, Be32(100), note}),
         "Error encountered when reading track chunk."},
        {"track length past the end of the file",
         Cat({Header(1, 1, 96), {'M', 'T', 'r', 'k'}, Be32(0xFFFFFFFF)}),
         "Error encountered when reading track chunk."},
        {"second track missing", Cat({Header(1, 2, 96), TrackChunk(Cat({note, kEndOfTrack}))}),
         "Error encountered when reading track chunk."},
        {"no End of Track", OneTrack(note),
         "Error encountered in file: Track 0 Offset 4: Delta-time problem."},
        {"five-byte delta-time",
         OneTrack(Cat({{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, {0x90, 0x3C, 0x40}, kEndOfTrack})),
         "Error encountered in file: Track 0 Offset 4: Delta-time problem."},
        {"total ticks past 2147483647", OneTrack(ManyTicks(8)),
         "Error encountered in file: Track 0 Offset 57: Total ticks can't fit in integer."},
        {"delta-time and no event", OneTrack({0x00}),
         "Error encountered in file: Track 0 Offset 1: First byte problem."},
        {"meta-event without type", OneTrack({0x00, 0xFF}),
         "Error encountered in file: Track 0 Offset 2: Second byte problem on meta-event."},
        {"text length cut short", OneTrack({0x00, 0xFF, 0x01, 0x80}),
         "Error encountered in file: Track 0 Offset 4: Variable-length problem on meta-event."},
        {"text longer than the track", OneTrack({0x00, 0xFF, 0x01, 0x05, 'a'}),
         "Error encountered in file: Track 0 Offset 4: Variable-length data on meta-event."},
        {"tempo without length", OneTrack({0x00, 0xFF, 0x51}),
         "Error encountered in file: Track 0 Offset 3: Length problem on meta-event."},
        {"tempo longer than the track", OneTrack({0x00, 0xFF, 0x51, 0x03, 0x07}),
         "Error encountered in file: Track 0 Offset 4: Data problem on meta-event."},
        {"SysEx length cut short", OneTrack({0x00, 0xF0, 0x81}),
         "Error encountered in file: Track 0 Offset 3: Variable-length problem on SysEx message."},
        {"SysEx longer than the track", OneTrack({0x00, 0xF0, 0x05, 0x01, 0x02}),
         "Error encountered in file: Track 0 Offset 3 Variable-Length data on SysEx message."},
        {"system common byte", OneTrack({0x00, 0xF1, 0x00}),
         "Error encountered in file: Track 0 Offset 2: Incorrect first byte."},
        {"status without data", OneTrack({0x00, 0x90, 0x80, 0x40}),
         "Error encountered in file: Track 0 Offset 2: Message first data byte problem."},
        {"note without velocity", OneTrack({0x00, 0x90, 0x3C, 0x80}),
         "Error encountered in file: Track 0 Offset 3: Message second data byte problem."},
        {"problem in the second track", Song(96, {Cat({note, kEndOfTrack}), {0x00, 0xF1}}),
         "Error encountered in file: Track 1 Offset 2: Incorrect first byte."},
        {"no tracks", Header(1, 0, 96), "The MIDI file has no tracks with events to play."},
        {"only empty tracks", Song(96, {{0x60, 0xFF, 0x2F, 0x00}, kEndOfTrack}),
         "The MIDI file has no tracks with events to play."},
        {"notes that take no time", Song(96, {Cat({note, {0x00, 0x80, 0x3C, 0x40}, kEndOfTrack})}),
         "Every track of the MIDI file ends in its first tick."},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string path = WriteFile("song.mid", c.file);
        MidiSong song;
        const char* pszMessage = LoadMidiFile(path.c_str(), &song);
        // Null means the file was loaded, so here it is a failure; the assertion ends the whole
        // test, and the rows after it do not run.
        ASSERT_NE(pszMessage, nullptr);
        EXPECT_STREQ(pszMessage, c.pszMessage);
        // Rows such as the missing second track fail after a first track has been read, so the
        // loader has to give that track up as well. That is why this loop has no FreeMidiSong
        // call.
        EXPECT_EQ(song.pTracks, nullptr);
        EXPECT_EQ(song.nTracks, 0);
    }
}

struct SizeCase {
    const char* pszName;
    Bytes head;              // the file's first bytes
    uint64_t nSize;          // and its size: the rest reads as zeros, and takes no disk
    const char* pszMessage;  // null: it loads
};

// The sizes sit on both sides of kMaxMidiFileBytes, which is itself still accepted. Each track
// length matches its file's size, so an oversized file cannot be refused for a track running past
// the end.
TEST_F(LoaderTest, RefusesAFileLargerThanItsCapBeforeReadingIt) {
    const Bytes song =
        Song(96, {Cat({{0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40}, kEndOfTrack})});
    // A header and one track that claims the rest of the file; End of Track comes first in it.
    auto claiming = [](uint64_t nSize) {
        // The 22 bytes taken off are the 14-byte header chunk plus the track chunk's 8 bytes of id
        // and length, leaving what the track must claim to reach the file's last byte.
        return Cat({Header(1, 1, 96),
                    {'M', 'T', 'r', 'k'},
                    Be32(uint32_t(nSize - 22)),
                    {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40},
                    kEndOfTrack});
    };
    // In the first row 22 + 0xFFFFFFF0 gives 4294967302, which is 6 more than 2^32. A size cut to
    // 32 bits would read as 6 and slip under the cap.
    const SizeCase cases[] = {
        {"a track of 4 GB in a sparse file of 4 GB",
         Cat({Header(1, 1, 96), {'M', 'T', 'r', 'k'}, Be32(0xFFFFFFF0)}), 4294967302ull,
         "The MIDI file is larger than 8 MB and is not loaded."},
        {"one byte past the cap", claiming(kMaxMidiFileBytes + 1), kMaxMidiFileBytes + 1,
         "The MIDI file is larger than 8 MB and is not loaded."},
        {"a song with zeros after it, up to the cap", claiming(kMaxMidiFileBytes),
         kMaxMidiFileBytes, nullptr},
        {"a song of its own size", song, song.size(), nullptr},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string path = WriteFile("song.mid", c.head);
        // The file must exist before it can be stretched, so the head is written first. For the
        // last row the size is unchanged.
        std::filesystem::resize_file(path, c.nSize);
        MidiSong loaded;
        const char* pszMessage = LoadMidiFile(path.c_str(), &loaded);
        if (c.pszMessage == nullptr) {
            EXPECT_EQ(pszMessage, nullptr) << pszMessage;
            EXPECT_EQ(loaded.nTracks, 1);
            // The stamp holds the size of the whole file, including the zeros after End of Track.
            EXPECT_EQ(loaded.stamp.nSize, c.nSize);
        } else {
            EXPECT_STREQ(pszMessage, c.pszMessage);
            EXPECT_EQ(loaded.pTracks, nullptr);
        }
        // Runs for refused files too, where pTracks is null.
        FreeMidiSong(&loaded);
        std::filesystem::remove(path);
    }
}

// One record goes through all three calls, so the single check at the end covers each of them.
TEST_F(LoaderTest, RefusesWhatIsNoFile) {
    MidiSong song;
    EXPECT_STREQ(LoadMidiFile("absent.mid", &song), "File cannot be loaded for reading.");
    EXPECT_STREQ(LoadMidiFile("", &song), "File cannot be loaded for reading.");
    // A directory exists and on POSIX systems can even be opened for reading, so the loader needs
    // more than a successful open to tell it from a file.
    std::filesystem::create_directory("folder.mid");
    EXPECT_STREQ(LoadMidiFile("folder.mid", &song), "File cannot be loaded for reading.");
    EXPECT_EQ(song.pTracks, nullptr);
}

// The events are the raw track bytes, and nTotalTicks is the sum of the delta-times up to and
// including the one before End of Track.
struct Accepted {
    const char* pszName;
    Bytes events;
    int32_t nTotalTicks;
};

TEST_F(LoaderTest, AcceptsWellFormedTracks) {
    // The bytes F1 FF 99 in the first row would be refused as events if parsing went on past End
    // of Track. In the row with program change and pressure, taking two data bytes would swallow
    // the next delta-time and put the reader out of step. The text length 81 00 is 1 x 128 + 0 =
    // 128, the smallest that needs two bytes.
    const Accepted cases[] = {
        {"bytes after End of Track are never read",
         {0x00, 0x90, 0x3C, 0x40, 0x10, 0xFF, 0x2F, 0x00, 0xF1, 0xFF, 0x99},
         16},
        {"four-byte delta-time",
         {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00},
         268435455},
        {"total ticks at 2147483647", ManyTicks(7), 2147483647},
        {"tempo event", {0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x60, 0xFF, 0x2F, 0x00}, 96},
        {"running status", {0x00, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}, 96},
        {"data byte before any status", {0x00, 0x3C, 0x40, 0x60, 0xFF, 0x2F, 0x00}, 96},
        {"program change and pressure, one data byte each",
         {0x00, 0xC3, 0x07, 0x00, 0xD3, 0x20, 0x60, 0xFF, 0x2F, 0x00},
         96},
        {"SysEx and long text",
         Cat({{0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xFF, 0x01, 0x81, 0x00},
              Bytes(128, 'x'),
              {0x60, 0xFF, 0x2F, 0x00}}),
         96},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string path = WriteFile("song.mid", OneTrack(c.events));
        MidiSong song;
        ASSERT_EQ(LoadMidiFile(path.c_str(), &song), nullptr);
        ASSERT_EQ(song.nTracks, 1);
        EXPECT_EQ(song.nFormat, 1);
        EXPECT_EQ(song.nDivision, 96);
        EXPECT_EQ(song.nTempo, 500000u);  // a tempo event is applied by playback, not here
        const MidiTrack& t = song.pTracks[0];
        EXPECT_EQ(t.nTotalTicks, c.nTotalTicks);
        // The length covers the whole chunk, not just the part that was parsed: 11 bytes in the
        // first row, although End of Track finishes at the eighth.
        ASSERT_EQ(t.nLength, c.events.size());
        // The track is kept byte for byte as in the file, with running status and delta-times left
        // encoded.
        EXPECT_EQ(std::memcmp(t.pData.get(), c.events.data(), c.events.size()), 0);
        FreeMidiSong(&song);
        EXPECT_EQ(song.pTracks, nullptr);
    }
}

TEST_F(LoaderTest, RiffWrapperLoadsLikeTheBareFile) {
    // Two tracks of different lengths, 480 ticks (83 60 is 3 x 128 + 96) and 128 ticks (81 00), so
    // swapped or shifted tracks would show.
    const Bytes smf =
        Song(480, {Cat({{0x00, 0x90, 0x3C, 0x40, 0x83, 0x60, 0x80, 0x3C, 0x40}, kEndOfTrack}),
                   Cat({{0x00, 0xC1, 0x05, 0x81, 0x00, 0x91, 0x40, 0x40}, kEndOfTrack})});
    MidiSong bare, wrapped;
    ASSERT_EQ(LoadMidiFile(WriteFile("bare.mid", smf).c_str(), &bare), nullptr);
    ASSERT_EQ(LoadMidiFile(WriteFile("wrapped.rmi", Riff(smf)).c_str(), &wrapped), nullptr);
    EXPECT_EQ(wrapped.nFormat, bare.nFormat);
    EXPECT_EQ(wrapped.nDivision, bare.nDivision);
    ASSERT_EQ(wrapped.nTracks, 2);
    for (int i = 0; i < 2; ++i) {
        // Equal lengths must be certain before memcmp, which would otherwise read past the end of
        // a shorter wrapped track.
        ASSERT_EQ(wrapped.pTracks[i].nLength, bare.pTracks[i].nLength);
        EXPECT_EQ(std::memcmp(wrapped.pTracks[i].pData.get(), bare.pTracks[i].pData.get(),
                              bare.pTracks[i].nLength),
                  0);
        EXPECT_EQ(wrapped.pTracks[i].nTotalTicks, bare.pTracks[i].nTotalTicks);
    }
}

TEST_F(LoaderTest, FormatZeroWithOneTrackLoads) {
    MidiSong song;
    // Built from Header and TrackChunk because Song writes format 1. With two tracks the same
    // format is refused as inconsistent.
    const Bytes file =
        Cat({Header(0, 1, 96),
             TrackChunk(Cat({{0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40}, kEndOfTrack}))});
    ASSERT_EQ(LoadMidiFile(WriteFile("zero.mid", file).c_str(), &song), nullptr);
    EXPECT_EQ(song.nFormat, 0);
    EXPECT_EQ(song.pTracks[0].nTotalTicks, 96);
}

}  // namespace
}  // namespace talvenor
