// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer: owns the MIDI output device and the loaded song, and plays the song's track bytes
// from a 1 ms periodic timer, starting it again from the file when every track has ended.
#ifndef MUSIC_MIDI_SEQUENCER_H
#define MUSIC_MIDI_SEQUENCER_H

#include <cstdint>
#include <mutex>
#include <string>

#include "music/midi_file.h"
#include "platform/midi_out.h"
#include "platform/window.h"

namespace talvenor {

// The timer callback shares the song, the device, the timer fields and pszFile with the user
// interface thread; every public method takes the one lock, and none may be called from the
// callback.
class MidiSequencer {
  public:
    MidiSequencer() = default;
    ~MidiSequencer();
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    // Opens device uDeviceId and gives every channel program 0; a failure is logged and leaves
    // hMidiOut null.
    void OpenDevice(Hwnd hwnd);
    // Loads pszPath (null: the file last played) and plays it from the start; a file that does not
    // load is logged and changes nothing.
    void PlayFile(const char* pszPath);
    // Stops the timer and silences the device; no callback runs once it returns.
    void Stop();
    // Stop, then releases the song.
    void StopAndRelease();
    // Stop, closes the device and releases the song; a second call does nothing.
    void Close();

    Hmidiout hMidiOut = nullptr;
    MidiSong song;
    uint32_t uTimerPeriod = 0;  // milliseconds
    int32_t bTimerRunning = 0;
    uint32_t uTimerId = 0;
    float fSpeed = 1.0f;
    std::string pszFile;  // the file most recently loaded with success
    uint32_t uDeviceId = kMidiDeviceSynth;

  private:
    static void TimerProc(uint32_t uId, void* pContext);
    void OnTimer(uint32_t uId);
    // The rest take the lock as held by the caller; bFromTimer marks the callback's own restart,
    // which must neither let the lock go nor wait for its own timer.
    void PlayFileLocked(const char* pszPath, std::unique_lock<std::mutex>& lock, bool bFromTimer);
    void StopLocked(std::unique_lock<std::mutex>& lock, bool bFromTimer);
    void Rewind();
    void DispatchEvent(MidiTrack& t);
    void EndTrack(MidiTrack& t);

    std::mutex mutex;
};

}  // namespace talvenor

#endif  // MUSIC_MIDI_SEQUENCER_H
