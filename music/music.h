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
    // Finds each named song (the current directory first, then beside the executable), opens the
    // MIDI device and plays.
    void Start(std::span<const char* const> names, Hwnd hwnd);
    // Plays the current song from its start while the program is active and the music is on.
    void Play();
    // Stops and releases the song, then plays again if that is still allowed.
    void Pause();
    // The user chose "Music O&ff": sets bMusicOff, then Pause.
    void TurnOff();
    // Stops the timer, closes the device and releases the song.
    void Close();
    // The program became active (non-zero) or another one did.
    void OnActivateApp(uintptr_t bActive);

    int32_t nCurrentSong = 0;
    int32_t bMusicOff = 0;
    std::array<MusicSong, kSongCount> aSongs;
    int32_t bAppActive = 0;
};

}  // namespace talvenor

#endif  // MUSIC_MUSIC_H
