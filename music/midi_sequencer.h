// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer: owns the MIDI output device and the loaded song, and plays the song's track bytes
// from a 1 ms periodic timer, starting it again when every track has ended.
#ifndef MUSIC_MIDI_SEQUENCER_H
#define MUSIC_MIDI_SEQUENCER_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "music/midi_file.h"
#include "platform/midi_out.h"
#include "platform/window.h"

namespace talvenor {

// A round of the song lasts this long at least: a song shorter than that waits, silent, before it
// starts again.
constexpr uint32_t kMinimumRoundMs = 500;
// The events one tick sends at most; the rest of a crowd falls due in the ticks after it.
constexpr int kMaxEventsPerTick = 128;

// A mutex that knows whether the calling thread holds it: an exit that runs the static
// destructors from inside a locked section must not wait for itself.
class SequencerMutex {
  public:
    void lock() {
        mutex.lock();
        owner = std::this_thread::get_id();
    }
    void unlock() {
        owner = std::thread::id();
        mutex.unlock();
    }
    bool try_lock() {
        if (!mutex.try_lock()) return false;
        owner = std::this_thread::get_id();
        return true;
    }
    // Whether the calling thread holds it.
    bool Held() const { return owner == std::this_thread::get_id(); }

  private:
    std::mutex mutex;
    std::atomic<std::thread::id> owner;
};

// The timer callback shares the song, the device, the timer fields and pszFile with the user
// interface thread; every public method takes the one lock, and none may be called from the
// callback.
class MidiSequencer {
  public:
    MidiSequencer() = default;
    ~MidiSequencer();
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    // Opens device uDeviceId and gives every channel program 0; a failure leaves hMidiOut null
    // and is logged once while its reason stays the same. The device is opened without the lock
    // held.
    void OpenDevice(Hwnd hwnd);
    // Opens the device's sound output; false when none opens, which is logged once until an
    // output opens again (the music cannot be heard).
    bool OpenOutput();
    // Closes it; the device stays open. Stops first.
    void CloseOutput();
    // Plays pszPath (null: the file last played) from the start; the song loaded already is
    // played again when the file has not changed since, else the file is loaded. A file that
    // does not load is logged and changes nothing.
    void PlayFile(const char* pszPath);
    // Stops the timer and silences the device; no callback runs once it returns.
    void Stop();
    // Stop; the song stays loaded, to be played again at once while its file stays the same.
    void StopAndRelease();
    // Stop, closes the device and releases the song; a second call does nothing.
    void Close();
    // Whether a song plays: its timer runs.
    bool IsPlaying();

    Hmidiout hMidiOut = nullptr;
    MidiSong song;
    uint32_t uTimerPeriod = 0;  // milliseconds
    int32_t bTimerRunning = 0;
    uint32_t uTimerId = 0;
    int32_t bDeviceClock = 0;  // the timer is the device's own clock, not the platform's
    float fSpeed = 1.0f;
    std::string pszFile;  // the file most recently loaded with success
    uint32_t uDeviceId = kMidiDeviceSynth;
    uint32_t uRoundTicks = 0;  // ticks of the current round of the song so far
    std::string szSilentWhy;   // why the music cannot be heard, as last logged; empty once it can

  private:
    static void TimerProc(uint32_t uId, void* pContext);
    void OnTimer(uint32_t uId);
    // The rest take the lock as held by the caller; bFromTimer marks the callback's own restart,
    // which must not wait for its own timer. The first tick of the song comes uFirstDelay
    // milliseconds after it starts (0: one period).
    void PlayFileLocked(const char* pszPath, std::unique_lock<SequencerMutex>& lock,
                        bool bFromTimer, uint32_t uFirstDelay = 0);
    void StopLocked(std::unique_lock<SequencerMutex>& lock, bool bFromTimer);
    void CloseLocked(std::unique_lock<SequencerMutex>& lock);
    void ArmTimer(uint32_t uFirstDelay);
    void Rewind();
    // Sends the track's events that have fallen due, nBudget of them at most (spent).
    void DispatchDue(MidiTrack& t, int& nBudget);
    void DispatchEvent(MidiTrack& t);
    void EndTrack(MidiTrack& t);

    SequencerMutex mutex;
};

}  // namespace talvenor

#endif  // MUSIC_MIDI_SEQUENCER_H
