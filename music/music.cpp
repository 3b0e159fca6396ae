// SPDX-License-Identifier: GPL-3.0-or-later
// The music controller: start, play, pause, off and close, and the program's activation.
#include "music/music.h"

#include "diag/log.h"
#include "music/music_state.h"
#include "platform/files.h"
#include "platform/install_paths.h"

namespace talvenor {

Music music;

std::string FindSong(const char* pszName, const std::string& currentDir,
                     const std::string& programDir) {
    const std::string here = currentDir + "/" + pszName;
    if (IsReadableFile(here)) return here;
    for (const std::string& folder : {programDir + "/" + kDataDirFromExecutable, programDir}) {
        const std::string there = folder + "/" + pszName;
        if (IsReadableFile(there)) return there;
    }
    return here;
}

void Music::Start(std::span<const char* const> names, Hwnd hwnd) {
    for (size_t i = 0; i < names.size() && i < aSongs.size(); ++i) {
        aSongs[i].pszName = names[i];
        aSongs[i].szPath = FindSong(names[i], GetCurrentDirectory(), GetExecutableDirectory());
    }
    bStarted = 1;
    midiSequencer.OpenDevice(hwnd);
    Play();
}

bool Music::MayPlay() const {
    return bAppActive && !bMusicOff;
}

void Music::Play() {
    if (!MayPlay()) return;
    if (bStarted) {
        midiSequencer.OpenDevice(nullptr);  // "Music O&ff" or a missing output closed it
        // Nothing can be heard (no sound output, no device): no player either, as with "Music
        // O&ff"; the next activation or "Music &On" tries again.
        if (!midiSequencer.OpenOutput()) {
            midiSequencer.Close();
            return;
        }
    }
    midiSequencer.PlayFile(aSongs[size_t(nCurrentSong)].szPath.c_str());
    // No song to play (none found, or refused): the output would render silence.
    if (!midiSequencer.IsPlaying()) midiSequencer.CloseOutput();
}

void Music::Pause() {
    midiSequencer.StopAndRelease();
    // Silent from now on: the sound output closes too, and nothing is rendered meanwhile.
    if (!MayPlay()) midiSequencer.CloseOutput();
    Play();
}

void Music::TurnOff() {
    bMusicOff = 1;
    Pause();
    // Off until "Music &On": the device goes too, with the memory its synthesizer takes.
    midiSequencer.Close();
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
