// SPDX-License-Identifier: GPL-3.0-or-later
// Playback of the song's track bytes from the periodic timer: per tick each track's countdown
// drops by the ticks one period holds at the current tempo, and every event that falls due is
// sent; when all tracks have ended the song starts again, from its file when that has changed.
#include "music/midi_sequencer.h"

#include <chrono>

#include "diag/log.h"
#include "music/music_state.h"
#include "platform/lock_wait.h"
#include "platform/timer.h"

namespace talvenor {

MidiSequencer midiSequencer;

namespace {

constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kSustainPedal = 64;
constexpr uint8_t kAllNotesOff = 123;
constexpr uint8_t kReverbSend = 91, kChorusSend = 93;
constexpr float kMicrosecondsPerMillisecond = 1000.0f;
// How long the static destructor waits for a lock another thread holds at exit.
constexpr std::chrono::milliseconds kExitLockWait{100};

}  // namespace

MidiSequencer::~MidiSequencer() {
    // The window's end has closed the music already. An exit from inside a locked section (a
    // library that ends the process from within a call) must not wait for itself, nor for long
    // for a lock another thread keeps.
    if (mutex.Held() || !TryLockWithin(mutex, kExitLockWait)) return;
    std::unique_lock<SequencerMutex> lock(mutex, std::adopt_lock);
    CloseLocked(lock);
}

void MidiSequencer::OpenDevice(Hwnd) {
    {
        std::lock_guard<SequencerMutex> lock(mutex);
        if (hMidiOut != nullptr) return;
    }
    // Opened without the lock: loading the synthesizer takes its time, and a library that ends
    // the process from inside the open runs the static destructors, which take the lock.
    Hmidiout h = MidiOutOpen(uDeviceId);
    std::lock_guard<SequencerMutex> lock(mutex);
    if (h == nullptr) {
        // Tried again at every return to the game: the same reason is told once.
        if (szSilentWhy != MidiOutError()) {
            szSilentWhy = MidiOutError();
            WriteLog("The default MIDI output device cannot be opened at this time.");
            WriteLog("MidiOutOpen reports: %s", szSilentWhy.c_str());
        }
        return;
    }
    hMidiOut = h;
    MidiOutReset(hMidiOut);
    // The synthesizer takes each message at once: no pause is needed between them.
    for (int nChannel = 0; nChannel < kMidiChannels; ++nChannel)
        MidiOutShortMsg(hMidiOut, MidiShortMsg(uint8_t(kProgramChange | nChannel), 0, 0));
}

bool MidiSequencer::OpenOutput() {
    std::lock_guard<SequencerMutex> lock(mutex);
    if (hMidiOut == nullptr) return false;
    if (MidiOutOpenOutput(hMidiOut)) {
        szSilentWhy.clear();
        return true;
    }
    // Tried again at every return to the game: the same reason is told once.
    if (szSilentWhy != MidiOutError()) {
        szSilentWhy = MidiOutError();
        WriteLog("The music cannot be heard: %s", szSilentWhy.c_str());
    }
    return false;
}

void MidiSequencer::CloseOutput() {
    std::unique_lock<SequencerMutex> lock(mutex);
    StopLocked(lock, false);
    MidiOutCloseOutput(hMidiOut);
}

void MidiSequencer::PlayFile(const char* pszPath) {
    std::unique_lock<SequencerMutex> lock(mutex);
    PlayFileLocked(pszPath, lock, false);
}

void MidiSequencer::Stop() {
    std::unique_lock<SequencerMutex> lock(mutex);
    StopLocked(lock, false);
}

void MidiSequencer::StopAndRelease() {
    std::unique_lock<SequencerMutex> lock(mutex);
    StopLocked(lock, false);
}

void MidiSequencer::Close() {
    std::unique_lock<SequencerMutex> lock(mutex);
    CloseLocked(lock);
}

bool MidiSequencer::IsPlaying() {
    std::lock_guard<SequencerMutex> lock(mutex);
    return bTimerRunning != 0;
}

void MidiSequencer::CloseLocked(std::unique_lock<SequencerMutex>& lock) {
    StopLocked(lock, false);
    if (hMidiOut != nullptr) {
        MidiOutClose(hMidiOut);
        hMidiOut = nullptr;
    }
    FreeMidiSong(&song);
}

void MidiSequencer::PlayFileLocked(const char* pszPath, std::unique_lock<SequencerMutex>& lock,
                                   bool bFromTimer, uint32_t uFirstDelay) {
    const std::string path = pszPath != nullptr ? std::string(pszPath) : pszFile;
    // The song loaded already plays again while its file stays the same: a round of the song or
    // a return to the game reads nothing.
    FileStamp stamp;
    const bool bLoaded = song.pTracks != nullptr && StampFile(path, stamp) && stamp == song.stamp;
    MidiSong fresh;
    if (!bLoaded) {
        // Read without the lock, so that the other thread never waits on a file; the callback's
        // own timer may be stopped meanwhile, and then this round is no longer wanted.
        const uint32_t uTimer = uTimerId;
        lock.unlock();
        const char* pszMessage = LoadMidiFile(path.c_str(), &fresh);
        lock.lock();
        if (bFromTimer && (!bTimerRunning || uTimerId != uTimer)) return;
        if (pszMessage != nullptr) {
            WriteLog("LoadMidiFile reports: %s\n", pszMessage);
            if (bFromTimer) StopLocked(lock, true);  // the song's end: nothing plays on
            return;
        }
    }
    if (pszPath != nullptr) pszFile = pszPath;
    StopLocked(lock, bFromTimer);
    if (!bLoaded) song = std::move(fresh);  // the song replaced is released here
    // Effects the song sends to from its start are worked from its first sample.
    MidiOutUseEffects(hMidiOut, SongSetsController(song, kReverbSend),
                      SongSetsController(song, kChorusSend));
    fSpeed = 1.0f;
    TimeCaps caps;
    TimeGetDevCaps(&caps);
    uTimerPeriod = caps.wPeriodMin;
    Rewind();
    ArmTimer(uFirstDelay != 0 ? uFirstDelay : uTimerPeriod);
}

void MidiSequencer::ArmTimer(uint32_t uFirstDelay) {
    // The device's own clock where it has one: the song is timed by the samples heard.
    uTimerId = MidiOutSetClockEvent(hMidiOut, uFirstDelay, uTimerPeriod, TimerProc, this);
    bDeviceClock = uTimerId != 0;
    if (!bDeviceClock) uTimerId = TimeSetEventAfter(uFirstDelay, uTimerPeriod, TimerProc, this);
    bTimerRunning = uTimerId != 0;
    uRoundTicks = 0;
}

void MidiSequencer::StopLocked(std::unique_lock<SequencerMutex>& lock, bool bFromTimer) {
    if (!bTimerRunning) return;
    bTimerRunning = 0;
    const uint32_t uId = uTimerId;
    const bool bOfDevice = bDeviceClock;
    Hmidiout h = hMidiOut;
    uTimerId = 0;
    auto kill = [&] {
        if (bOfDevice)
            MidiOutKillClockEvent(h, uId);
        else
            TimeKillEvent(uId);
    };
    if (bFromTimer) {
        // The end-of-song restart: the timer is this callback's own, so killing it does not
        // wait. The notes are let go rather than cut, so that their tails ring into the next
        // round of the song.
        kill();
        for (int nChannel = 0; nChannel < kMidiChannels; ++nChannel) {
            const auto nStatus = uint8_t(kControlChange | nChannel);
            MidiOutShortMsg(hMidiOut, MidiShortMsg(nStatus, kSustainPedal, 0));
            MidiOutShortMsg(hMidiOut, MidiShortMsg(nStatus, kAllNotesOff, 0));
        }
        return;
    }
    // A callback waiting for the lock sees the timer stopped and returns, so the kill ends.
    lock.unlock();
    kill();
    lock.lock();
    MidiOutReset(hMidiOut);
}

void MidiSequencer::Rewind() {
    song.nTempo = kDefaultTempo;
    for (int i = 0; i < song.nTracks; ++i) {
        MidiTrack& t = song.pTracks[i];
        t.pCursor = t.pData.get();
        t.nRunningStatus = 0;
        t.bStarted = 0;
        t.bEnded = 0;
        t.fCountdown = 0;
    }
}

void MidiSequencer::TimerProc(uint32_t uId, void* pContext) {
    static_cast<MidiSequencer*>(pContext)->OnTimer(uId);
}

void MidiSequencer::OnTimer(uint32_t uId) {
    std::unique_lock<SequencerMutex> lock(mutex);
    if (!bTimerRunning || uId != uTimerId) return;  // a stop is under way
    ++uRoundTicks;
    // The ticks one period holds, at the tempo current when a track is reached.
    auto delta = [this] {
        return fSpeed * kMicrosecondsPerMillisecond * float(uTimerPeriod) * float(song.nDivision) /
               float(song.nTempo);
    };
    int nActive = 0;
    int nBudget = kMaxEventsPerTick;
    for (int i = 0; i < song.nTracks; ++i) {
        MidiTrack& t = song.pTracks[i];
        if (t.bEnded) continue;
        ++nActive;
        if (!t.bStarted) {
            t.bStarted = 1;
            uint32_t nDeltaTime = 0;
            if (!ReadVarLen(t.pCursor, t.End(), nDeltaTime)) EndTrack(t);
            t.fCountdown = float(nDeltaTime);
        } else {
            t.fCountdown -= delta();
        }
        DispatchDue(t, nBudget);
        if (t.bEnded) --nActive;
    }
    if (nActive == 0) {
        // Rounds start kMinimumRoundMs apart at the closest: a very short song waits out the
        // rest of that time, and the timer sleeps meanwhile.
        const uint32_t uPlayedMs = (uRoundTicks - 1) * uTimerPeriod;
        const uint32_t uWait = uPlayedMs + uTimerPeriod >= kMinimumRoundMs
                                   ? uTimerPeriod
                                   : kMinimumRoundMs - uPlayedMs;
        PlayFileLocked(nullptr, lock, true, uWait);
    }
}

void MidiSequencer::DispatchDue(MidiTrack& t, int& nBudget) {
    while (!t.bEnded && t.fCountdown <= 0 && nBudget > 0) {
        --nBudget;
        DispatchEvent(t);
        if (t.bEnded) break;
        uint32_t nDeltaTime = 0;
        if (!ReadVarLen(t.pCursor, t.End(), nDeltaTime)) EndTrack(t);
        t.fCountdown += float(nDeltaTime);
    }
}

void MidiSequencer::EndTrack(MidiTrack& t) {
    t.bEnded = 1;
}

// Reads one event at the cursor and sends it when it is a channel message. The loader checked
// the grammar; every read still stays inside the track, and a track that would read past its end
// simply ends.
void MidiSequencer::DispatchEvent(MidiTrack& t) {
    const uint8_t* const pEnd = t.End();
    const uint8_t*& p = t.pCursor;
    if (p == pEnd) return EndTrack(t);
    const uint8_t b = *p++;
    uint32_t nLength = 0;
    if (b == kMetaEvent) {
        if (p == pEnd) return EndTrack(t);
        const uint8_t nType = *p++;
        if (nType == kMetaEndOfTrack) return EndTrack(t);
        // The length is read as the loader read it, so playback walks the events it checked.
        if (!ReadMetaLength(p, pEnd, nType, nLength) || nLength > uint32_t(pEnd - p))
            return EndTrack(t);
        if (nType == kMetaSetTempo && nLength >= 3) {
            const uint32_t nTempo = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            if (nTempo != 0) song.nTempo = nTempo;  // a tempo of 0 would make every wait 0
        }
        p += nLength;
        return;
    }
    if (b >= kSysEx) {
        if (!ReadVarLen(p, pEnd, nLength) || nLength > uint32_t(pEnd - p)) return EndTrack(t);
        p += nLength;
        return;
    }
    uint8_t nData1 = b;
    if (b >= 0x80) {
        t.nRunningStatus = b;
        if (p == pEnd) return EndTrack(t);
        nData1 = *p++;
    }
    uint8_t nData2 = 0;
    if (!HasOneDataByte(t.nRunningStatus)) {
        if (p == pEnd) return EndTrack(t);
        nData2 = *p++;
    }
    MidiOutShortMsg(hMidiOut, MidiShortMsg(t.nRunningStatus, nData1, nData2));
}

}  // namespace talvenor
