// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a Standard MIDI file (format 0 or 1, metrical time, optionally in a RIFF wrapper) and
// checks every event of every track, so that playback finds only well-formed events.
#include "music/midi_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

namespace talvenor {

namespace {

constexpr size_t kHeaderSize = 14;      // "MThd", length, format, tracks, division
// The first read has already taken 14 bytes, so 6 more reach the end of the wrapper: 14 + 6 = 20.
constexpr size_t kRiffSkip = 6;         // to the end of the 20-byte RIFF wrapper
constexpr size_t kTrackHeaderSize = 8;  // "MTrk", length
constexpr uint32_t kHeaderLength = 6;
// A value at this limit, shifted by 7 bits with 7 more added, gives 0x3FFFFFFF, so the sum stays
// within 32 bits. Three full bytes reach only 0x1FFFFF, so a fourth is still accepted.
constexpr uint32_t kVarLenLimit = 0x7FFFFF;  // a larger value takes no further byte
constexpr size_t kTrackMessageSize = 192;
// The wrapping text takes 27 characters and the track message at most 191, which with the
// terminator makes 219.
constexpr size_t kMessageSize = 256;  // the track message and its wrapping

constexpr const char* kCannotOpen = "File cannot be loaded for reading.";
constexpr const char* kHeaderUnreadable = "Error encountered when reading the MIDI file header.";
constexpr const char* kBadHeaderChunk = "Error encountered when reading the MIDI header chunk.";
constexpr const char* kSmpte =
    "The SMPTE time codes used in this file are not supported by this program.";
constexpr const char* kInconsistent = "Error due to inconsistent information in MIDI header chunk.";
constexpr const char* kFormat2 = "The format of this MIDI file is not supported by this program.";
constexpr const char* kNoMemory = "Error encountered when allocating memory for this file.";
constexpr const char* kBadTrackChunk = "Error encountered when reading track chunk.";
constexpr const char* kBadEvent = "Error encountered in file: %s";
constexpr const char* kNoEvents = "The MIDI file has no tracks with events to play.";
constexpr const char* kNoTime = "Every track of the MIDI file ends in its first tick.";
constexpr const char* kTooLarge = "The MIDI file is larger than 8 MB and is not loaded.";
static_assert(kMaxMidiFileBytes == 8 << 20, "kTooLarge names the limit");

// The track problems, each printed with the track number and the offset.
constexpr const char* kDeltaTime = "Track %i Offset %i: Delta-time problem.";
constexpr const char* kTotalTicks = "Track %i Offset %i: Total ticks can't fit in integer.";
constexpr const char* kFirstByte = "Track %i Offset %i: First byte problem.";
constexpr const char* kMetaSecondByte = "Track %i Offset %i: Second byte problem on meta-event.";
constexpr const char* kMetaVarLen = "Track %i Offset %i: Variable-length problem on meta-event.";
constexpr const char* kMetaVarLenData = "Track %i Offset %i: Variable-length data on meta-event.";
constexpr const char* kMetaLength = "Track %i Offset %i: Length problem on meta-event.";
constexpr const char* kMetaData = "Track %i Offset %i: Data problem on meta-event.";
constexpr const char* kSysExVarLen =
    "Track %i Offset %i: Variable-length problem on SysEx message.";
constexpr const char* kSysExData = "Track %i Offset %i Variable-Length data on SysEx message.";
constexpr const char* kIncorrectFirstByte = "Track %i Offset %i: Incorrect first byte.";
constexpr const char* kFirstDataByte = "Track %i Offset %i: Message first data byte problem.";
constexpr const char* kSecondDataByte = "Track %i Offset %i: Message second data byte problem.";

// Two buffers are needed because the track message is the source when szMessage is printed, and
// snprintf must not read from the buffer it writes. Being per thread, a returned message lasts
// until the next event problem on the same thread overwrites it.
thread_local char szTrackMessage[kTrackMessageSize];
thread_local char szMessage[kMessageSize];

// The casts come before the shifts: a byte of 0x80 or more shifted by 24 as a plain int would run
// into the sign bit.
uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t Be16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

// The open file, closed on every way out.
class MidiFileReader {
  public:
    explicit MidiFileReader(const char* pszPath) {
        // Non-blocking, so that a fifo standing in for the file cannot hang the open.
        const int fd = ::open(pszPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        // After a successful fdopen the stream owns the descriptor and the destructor closes both.
        // If the stamp or fdopen fails, f stays null and the descriptor has to be closed here.
        if (!StampOpenFile(fd, stamp) || (f = ::fdopen(fd, "rb")) == nullptr) ::close(fd);
    }
    ~MidiFileReader() {
        if (f != nullptr) std::fclose(f);
    }
    // A copy would hold the same stream and close it a second time.
    MidiFileReader(const MidiFileReader&) = delete;
    MidiFileReader& operator=(const MidiFileReader&) = delete;

    bool IsOpen() const { return f != nullptr; }
    const FileStamp& Stamp() const { return stamp; }
    // A short read counts as failure. Reading zero bytes succeeds, so a track of length 0 gets as
    // far as CheckTrack, which refuses it for its missing delta-time.
    bool Read(void* p, size_t n) { return std::fread(p, 1, n, f) == n; }
    // Seeking past the end of a file can succeed, so a file cut short inside the wrapper shows up
    // only at the read that follows.
    bool Skip(long n) { return std::fseek(f, n, SEEK_CUR) == 0; }
    // Bytes from the read position to the end of the file.
    uint64_t Remaining() const {
        const long nPos = std::ftell(f);
        // The size is the one stamped at opening. If the position is unknown or lies beyond that
        // size, the answer is 0, as the unsigned subtraction would otherwise wrap to a huge
        // number.
        return nPos < 0 || uint64_t(nPos) > stamp.nSize ? 0 : stamp.nSize - uint64_t(nPos);
    }

  private:
    std::FILE* f = nullptr;
    FileStamp stamp;
};

// Checks one track event by event up to its End of Track; null when it is good. nEvents counts
// the events before End of Track.
const char* CheckTrack(MidiTrack& t, int nTrack, int& nEvents) {
    const uint8_t* const pData = t.pData.get();
    const uint8_t* const pEnd = t.End();
    const uint8_t* p = pData;
    // 64 bits wide, so that the sum can pass INT32_MAX and be refused before it is narrowed.
    int64_t nTotal = 0;
    uint8_t nRunning = 0;
    // Captures p by reference, so the offset is where reading had got to at the failure, counted
    // from the track's first data byte after the chunk header.
    auto problem = [&](const char* pszFormat) {
        std::snprintf(szTrackMessage, sizeof szTrackMessage, pszFormat, nTrack, int(p - pData));
        return szTrackMessage;
    };
    nEvents = 0;
    for (;; ++nEvents) {
        uint32_t nDelta = 0;
        if (!ReadVarLen(p, pEnd, nDelta)) return problem(kDeltaTime);
        nTotal += nDelta;
        if (nTotal > INT32_MAX) return problem(kTotalTicks);
        // Stored before the event is looked at, so the delta-time in front of End of Track counts
        // towards the track's length.
        t.nTotalTicks = int32_t(nTotal);
        if (p == pEnd) return problem(kFirstByte);
        const uint8_t b = *p++;
        uint32_t nLength = 0;
        if (b == kMetaEvent) {
            if (p == pEnd) return problem(kMetaSecondByte);
            const uint8_t nType = *p++;
            // The length byte of End of Track is not read, and whatever follows it in the chunk is
            // ignored.
            if (nType == kMetaEndOfTrack) return nullptr;
            const bool bVarLen = MetaLengthIsVarLen(nType);
            if (!ReadMetaLength(p, pEnd, nType, nLength))
                return problem(bVarLen ? kMetaVarLen : kMetaLength);
            // Compares the length with the bytes left; forming p + nLength first could point
            // outside the buffer.
            if (nLength > uint32_t(pEnd - p)) return problem(bVarLen ? kMetaVarLenData : kMetaData);
            p += nLength;
        } else if (b == kSysEx || b == kSysExContinue) {
            if (!ReadVarLen(p, pEnd, nLength)) return problem(kSysExVarLen);
            if (nLength > uint32_t(pEnd - p)) return problem(kSysExData);
            p += nLength;
        } else if (b > 0xF0) {
            return problem(kIncorrectFirstByte);
        } else {
            // A data byte before any status byte counts as a message with two data bytes.
            if (b >= 0x80) {
                // Kept for running status: after 90 3C 40, a following 00 3E 40 is delta-time 0
                // and another 90 message, with 3E as its first data byte. Meta-events and SysEx
                // leave it unchanged.
                nRunning = b;
                if (p == pEnd || *p >= 0x80) return problem(kFirstDataByte);
                ++p;
            }
            if (!HasOneDataByte(nRunning)) {
                if (p == pEnd || *p >= 0x80) return problem(kSecondDataByte);
                ++p;
            }
        }
    }
}

// The message must not live inside the song, which is emptied before the pointer is returned.
const char* Fail(MidiSong* pSong, const char* pszMessage) {
    FreeMidiSong(pSong);
    return pszMessage;
}

}  // namespace

// Gathers seven bits per byte, high bits first, until a byte has its top bit clear: 81 48 gives 1
// << 7 | 0x48 = 200. On failure p stays behind the bytes already taken, which CheckTrack reports
// as the offset.
bool ReadVarLen(const uint8_t*& p, const uint8_t* pEnd, uint32_t& nValue) {
    nValue = 0;
    for (;;) {
        if (p == pEnd || nValue > kVarLenLimit) return false;
        const uint8_t b = *p++;
        nValue = nValue << 7 | (b & 0x7F);
        if ((b & 0x80) == 0) return true;
    }
}

bool ReadMetaLength(const uint8_t*& p, const uint8_t* pEnd, uint8_t nType, uint32_t& nLength) {
    if (MetaLengthIsVarLen(nType)) return ReadVarLen(p, pEnd, nLength);
    if (p == pEnd) return false;
    nLength = *p++;
    return true;
}

// Returns null on success and otherwise a message, with the song left empty. The previous song is
// dropped first, so it is gone even when the new file cannot be opened. The header is checked
// before the tracks are allocated, then each chunk is read whole and passed to CheckTrack.
const char* LoadMidiFile(const char* pszPath, MidiSong* pSong) {
    FreeMidiSong(pSong);
    MidiFileReader file(pszPath);
    if (!file.IsOpen()) return kCannotOpen;
    if (file.Stamp().nSize > kMaxMidiFileBytes) return kTooLarge;

    uint8_t header[kHeaderSize];
    if (!file.Read(header, sizeof header)) return kHeaderUnreadable;
    if (std::memcmp(header, "RIFF", 4) == 0) {
        if (!file.Skip(kRiffSkip) || !file.Read(header, sizeof header)) return kHeaderUnreadable;
    }
    if (std::memcmp(header, "MThd", 4) != 0 || Be32(header + 4) != kHeaderLength)
        return kBadHeaderChunk;

    // From here on the song is being filled, so failures go through Fail; the returns above leave
    // it as empty as it already was.
    pSong->nFormat = int16_t(Be16(header + 8));
    pSong->nTracks = int16_t(Be16(header + 10));
    pSong->nDivision = Be16(header + 12);
    // The top bit marks SMPTE time; with it clear the value is ticks per quarter note.
    if (pSong->nDivision & 0x8000) return Fail(pSong, kSmpte);
    pSong->nTempo = kDefaultTempo;
    // A count past 32767 reads as negative and is refused with the header's other contradictions.
    if (pSong->nFormat < 0 || pSong->nFormat > 2 || pSong->nTracks < 0 ||
        (pSong->nFormat == 0 && pSong->nTracks != 1))
        return Fail(pSong, kInconsistent);
    if (pSong->nFormat == 2) return Fail(pSong, kFormat2);

    // The count is known not to be negative, so the cast cannot wrap. A count of 0 gives an empty
    // array and is refused after the loop for having no events.
    pSong->pTracks.reset(new (std::nothrow) MidiTrack[size_t(pSong->nTracks)]);
    if (pSong->pTracks == nullptr) return Fail(pSong, kNoMemory);

    int nTracksWithEvents = 0;
    int32_t nLongest = 0;
    for (int i = 0; i < pSong->nTracks; ++i) {
        MidiTrack& t = pSong->pTracks[i];
        uint8_t chunk[kTrackHeaderSize];
        // Chunks must follow one another directly as MTrk; a chunk of another type ends the load.
        if (!file.Read(chunk, sizeof chunk) || std::memcmp(chunk, "MTrk", 4) != 0)
            return Fail(pSong, kBadTrackChunk);
        t.nLength = Be32(chunk + 4);
        // A length the file cannot hold would only fail the read; it is not allocated first.
        // The read fills the whole buffer, so it is not cleared before.
        if (t.nLength > file.Remaining()) return Fail(pSong, kBadTrackChunk);
        t.pData.reset(new (std::nothrow) uint8_t[t.nLength]);
        if (t.pData == nullptr) return Fail(pSong, kNoMemory);
        if (!file.Read(t.pData.get(), t.nLength)) return Fail(pSong, kBadTrackChunk);
        int nEvents = 0;
        // The pointer refers to szTrackMessage, so the text is wrapped into szMessage before it is
        // returned.
        if (const char* pszProblem = CheckTrack(t, i, nEvents)) {
            std::snprintf(szMessage, sizeof szMessage, kBadEvent, pszProblem);
            return Fail(pSong, szMessage);
        }
        if (nEvents > 0) ++nTracksWithEvents;
        if (t.nTotalTicks > nLongest) nLongest = t.nTotalTicks;
    }
    // Such a song would end, reload and start again at every tick of the timer.
    if (nTracksWithEvents == 0) return Fail(pSong, kNoEvents);
    if (nLongest == 0) return Fail(pSong, kNoTime);
    pSong->stamp = file.Stamp();
    return nullptr;
}

// Assigning a fresh song releases the old tracks and their data; on an empty song it changes
// nothing.
void FreeMidiSong(MidiSong* pSong) {
    *pSong = MidiSong{};
}

// Walks the events as CheckTrack does, keeping running status, and stops at the first control
// change that gives the controller a value above 0 on any channel. A setting to 0 does not count.
bool SongSetsController(const MidiSong& song, uint8_t nController) {
    for (int i = 0; i < song.nTracks; ++i) {
        const MidiTrack& t = song.pTracks[i];
        const uint8_t* p = t.pData.get();
        const uint8_t* const pEnd = t.End();
        uint8_t nStatus = 0;
        uint32_t nValue = 0;
        while (ReadVarLen(p, pEnd, nValue) && p < pEnd) {
            const uint8_t b = *p++;
            if (b == kMetaEvent) {
                // Leaves only this track's loop; the search goes on with the next track.
                if (p == pEnd || *p == kMetaEndOfTrack) break;
                const uint8_t nType = *p++;
                if (!ReadMetaLength(p, pEnd, nType, nValue) || nValue > uint32_t(pEnd - p)) break;
                p += nValue;
                continue;
            }
            if (b >= kSysEx) {
                if (!ReadVarLen(p, pEnd, nValue) || nValue > uint32_t(pEnd - p)) break;
                p += nValue;
                continue;
            }
            if (b & 0x80) {
                nStatus = b;
                if (p == pEnd) break;
                ++p;
            }
            // Either way p stands just behind the first data byte: after B0 07 it yields 07, and
            // under running status it yields b itself.
            const uint8_t nData1 = p[-1];
            if (HasOneDataByte(nStatus)) continue;
            if (p == pEnd) break;
            const uint8_t nData2 = *p++;
            // The mask drops the channel, so B3 matches as B0 does.
            if ((nStatus & 0xF0) == 0xB0 && nData1 == nController && nData2 > 0) return true;
        }
    }
    return false;
}

}  // namespace talvenor
