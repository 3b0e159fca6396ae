// SPDX-License-Identifier: GPL-3.0-or-later
// The music controller: knows the song, the user's on/off choice and whether the program is the
// active application, and decides when the sequencer plays. User-interface thread only.
#ifndef MUSIC_MUSIC_H
#define MUSIC_MUSIC_H

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/window.h"

namespace talvenor {

constexpr int kSongCount = 1;

// Where a song is played from: the current directory first; else the installed data folder (a
// start from the desktop menu runs in the user's home), else beside the executable (a build
// tree); a song found nowhere is looked for in the current directory, where the loader reports
// it missing.
std::string FindSong(const char* pszName, const std::string& currentDir,
                     const std::string& programDir);

class MusicSong {
  public:
    MusicSong() = default;
    virtual ~MusicSong() = default;
    MusicSong(const MusicSong&) = default;
    MusicSong& operator=(const MusicSong&) = default;

    std::string szPath;  // the full path, empty until Music::Start
    const char* pszName = "chess.mid";
};

class Music {
  public:
    // Finds each named song (FindSong), opens the MIDI device and plays.
    void Start(std::span<const char* const> names, Hwnd hwnd);
    // Whether the music may be heard: the program is active and the music is on.
    bool MayPlay() const;
    // Plays the current song from its start when it may be heard: the device (once Start has
    // opened it first) and its sound output are opened as needed, and the output closed again
    // when the song does not play. When no output opens, the device is closed again and nothing
    // plays.
    void Play();
    // Stops the song (and closes the sound output when the music may not be heard), then plays
    // again if that is still allowed.
    void Pause();
    // The user chose "Music O&ff": sets bMusicOff, Pause, and closes the device.
    void TurnOff();
    // Stops the timer, closes the device and releases the song.
    void Close();
    // The program became active (non-zero) or another one did.
    void OnActivateApp(uintptr_t bActive);

    int32_t nCurrentSong = 0;
    int32_t bMusicOff = 0;
    std::array<MusicSong, kSongCount> aSongs;
    int32_t bAppActive = 0;
    int32_t bStarted = 0;  // Start has run: the device may be opened
};

}  // namespace talvenor

#endif  // MUSIC_MUSIC_H
