// SPDX-License-Identifier: GPL-3.0-or-later
// Loads FluidSynth and SDL with dlopen the first time the synthesizer is wanted.
#include "platform/synth_library.h"

#include <dlfcn.h>

#include <mutex>

namespace talvenor {

namespace {

SynthLibrary loaded;
bool bLoaded = false;
std::string loadError;

template <typename F>
bool Find(void* lib, const char* pszLibrary, const char* pszName, F& f, std::string& error) {
    f = reinterpret_cast<F>(dlsym(lib, pszName));
    if (f == nullptr) error = std::string(pszLibrary) + " has no " + pszName;
    return f != nullptr;
}

void* Open(const char* pszName, std::string& error) {
    void* lib = dlopen(pszName, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        const char* pszWhy = dlerror();
        error = std::string(pszName) + " cannot be loaded: " + (pszWhy != nullptr ? pszWhy : "");
    }
    return lib;
}

bool FindAll(void* fs, const char* f, void* sdl, const char* s, SynthLibrary& l, std::string& e) {
    return Find(fs, f, "fluid_set_log_function", l.setLogFunction, e) &&
           Find(fs, f, "new_fluid_settings", l.newSettings, e) &&
           Find(fs, f, "delete_fluid_settings", l.deleteSettings, e) &&
           Find(fs, f, "fluid_settings_setnum", l.settingsSetnum, e) &&
           Find(fs, f, "fluid_settings_setstr", l.settingsSetstr, e) &&
           Find(fs, f, "new_fluid_synth", l.newSynth, e) &&
           Find(fs, f, "delete_fluid_synth", l.deleteSynth, e) &&
           Find(fs, f, "fluid_synth_sfload", l.sfload, e) &&
           Find(fs, f, "new_fluid_audio_driver", l.newAudioDriver, e) &&
           Find(fs, f, "delete_fluid_audio_driver", l.deleteAudioDriver, e) &&
           Find(fs, f, "fluid_synth_noteon", l.noteon, e) &&
           Find(fs, f, "fluid_synth_noteoff", l.noteoff, e) &&
           Find(fs, f, "fluid_synth_key_pressure", l.keyPressure, e) &&
           Find(fs, f, "fluid_synth_cc", l.cc, e) &&
           Find(fs, f, "fluid_synth_program_change", l.programChange, e) &&
           Find(fs, f, "fluid_synth_channel_pressure", l.channelPressure, e) &&
           Find(fs, f, "fluid_synth_pitch_bend", l.pitchBend, e) &&
           Find(fs, f, "fluid_synth_system_reset", l.systemReset, e) &&
           Find(fs, f, "fluid_synth_write_float", l.writeFloat, e) &&
           Find(sdl, s, "SDL_InitSubSystem", l.sdlInitSubSystem, e) &&
           Find(sdl, s, "SDL_QuitSubSystem", l.sdlQuitSubSystem, e);
}

}  // namespace

bool LoadSynthLibrary(const char* pszFluidSynth, const char* pszSdl, SynthLibrary& library,
                      std::string& error) {
    void* fs = Open(pszFluidSynth, error);
    void* sdl = fs != nullptr ? Open(pszSdl, error) : nullptr;
    if (sdl != nullptr && FindAll(fs, pszFluidSynth, sdl, pszSdl, library, error)) return true;
    if (sdl != nullptr) dlclose(sdl);
    if (fs != nullptr) dlclose(fs);
    library = SynthLibrary{};
    return false;
}

const SynthLibrary* Synth() {
    static std::once_flag once;
    // Once loaded the libraries stay to the end: the audio threads they start run their code.
    std::call_once(once, [] {
        bLoaded = LoadSynthLibrary(kFluidSynthLibrary, kSdlLibrary, loaded, loadError);
    });
    return bLoaded ? &loaded : nullptr;
}

const char* SynthLibraryError() {
    return loadError.c_str();
}

}  // namespace talvenor
