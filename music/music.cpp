// The music controller: start, play, pause, off and close, and the program's activation.
#include "music/music.h"

#include "diag/log.h"
#include "music/music_state.h"
#include "platform/files.h"

namespace talvenor {

Music music;

namespace {

// The song in the current directory, else beside the executable; a song found in neither is
// looked for in the current directory, where the loader reports it missing.
std::string FindSong(const char* pszName) {
    const std::string here = GetCurrentDirectory() + "/" + pszName;
    if (IsReadableFile(here)) return here;
    const std::string besideProgram = GetExecutableDirectory() + "/" + pszName;
    if (IsReadableFile(besideProgram)) return besideProgram;
    return here;
}

}  // namespace

void Music::Start(std::span<const char* const> names, Hwnd hwnd) {
    for (size_t i = 0; i < names.size() && i < aSongs.size(); ++i) {
        aSongs[i].pszName = names[i];
        aSongs[i].szPath = FindSong(names[i]);
    }
    midiSequencer.OpenDevice(hwnd);
    Play();
}

void Music::Play() {
    if (bAppActive && !bMusicOff)
        midiSequencer.PlayFile(aSongs[size_t(nCurrentSong)].szPath.c_str());
}

void Music::Pause() {
    midiSequencer.StopAndRelease();
    Play();
}

void Music::TurnOff() {
    bMusicOff = 1;
    Pause();
}

void Music::Close() {
    midiSequencer.Close();
}

void Music::OnActivateApp(uintptr_t bActive) {
    WriteLog("WM_ACTIVATEAPP %i", int(bAppActive));
    bAppActive = bActive != 0;
    if (!bAppActive)
        Pause();
    else
        Play();
}

}  // namespace talvenor
