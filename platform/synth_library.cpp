// SPDX-License-Identifier: GPL-3.0-or-later
// Loads FluidSynth and SDL with dlopen the first time the synthesizer is wanted.
#include "platform/synth_library.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/exit_guard.h"

namespace talvenor {

namespace {

constexpr const char* kOpenMpLibrary = "libgomp.so.1";

SynthLibrary loaded;
bool bLoaded = false;
std::string loadError;

struct FluidErrors {
    std::mutex mutex;  // FluidSynth may also report from its audio thread
    std::string last;
};

// Never destroyed: a device may be closed by a static destructor.
FluidErrors& Errors() {
    static auto* e = new FluidErrors;
    return *e;
}

// FluidSynth writes its messages to stderr by default; the game keeps quiet and logs the reason
// of a failed open itself.
void KeepFluidError(int, const char* pszMessage, void*) {
    FluidErrors& e = Errors();
    std::lock_guard<std::mutex> lock(e.mutex);
    e.last = pszMessage;
}

// ALSA prints its own complaints (no card, no default device) to stderr as the alsa output is
// tried. Its library is already loaded with FluidSynth's; it is looked up rather than linked.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (lib == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto setHandler =
            reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler")))
        setHandler(IgnoreAlsaError);
    dlclose(lib);
}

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
           Find(fs, f, "fluid_settings_setint", l.settingsSetint, e) &&
           Find(fs, f, "fluid_settings_setstr", l.settingsSetstr, e) &&
           Find(fs, f, "new_fluid_synth", l.newSynth, e) &&
           Find(fs, f, "delete_fluid_synth", l.deleteSynth, e) &&
           Find(fs, f, "fluid_synth_sfload", l.sfload, e) &&
           Find(fs, f, "new_fluid_audio_driver2", l.newAudioDriver2, e) &&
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
           Find(fs, f, "fluid_synth_reverb_on", l.reverbOn, e) &&
           Find(fs, f, "fluid_synth_chorus_on", l.chorusOn, e) &&
           Find(fs, f, "fluid_synth_get_voicelist", l.getVoicelist, e) &&
           Find(fs, f, "fluid_voice_gen_get", l.voiceGen, e) &&
           Find(sdl, s, "SDL_InitSubSystem", l.sdlInitSubSystem, e) &&
           Find(sdl, s, "SDL_SetHint", l.sdlSetHint, e) &&
           Find(sdl, s, "SDL_QuitSubSystem", l.sdlQuitSubSystem, e) &&
           Find(sdl, s, "SDL_GetCurrentAudioDriver", l.sdlGetCurrentAudioDriver, e) &&
           Find(sdl, s, "SDL_OpenAudioDevice", l.sdlOpenAudioDevice, e) &&
           Find(sdl, s, "SDL_PauseAudioDevice", l.sdlPauseAudioDevice, e) &&
           Find(sdl, s, "SDL_CloseAudioDevice", l.sdlCloseAudioDevice, e) &&
           Find(sdl, s, "SDL_GetError", l.sdlGetError, e);
}

// OpenMP's runtime comes with FluidSynth (which loads its soundfonts on OpenMP threads).
void FindOpenMp(SynthLibrary& l) {
    l.ompSetNumThreads = nullptr;
    if (void* omp = dlopen(kOpenMpLibrary, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD)) {
        l.ompSetNumThreads = reinterpret_cast<void (*)(int)>(dlsym(omp, "omp_set_num_threads"));
        dlclose(omp);  // FluidSynth holds it
    }
}

}  // namespace

bool LoadSynthLibrary(const char* pszFluidSynth, const char* pszSdl, SynthLibrary& library,
                      std::string& error) {
    void* fs = Open(pszFluidSynth, error);
    void* sdl = fs != nullptr ? Open(pszSdl, error) : nullptr;
    if (sdl != nullptr && FindAll(fs, pszFluidSynth, sdl, pszSdl, library, error)) {
        FindOpenMp(library);
        return true;
    }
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
        if (!bLoaded) return;
        for (int nLevel = FLUID_PANIC; nLevel < LAST_LOG_LEVEL; ++nLevel)
            loaded.setLogFunction(nLevel, nLevel <= FLUID_ERR ? KeepFluidError : nullptr, nullptr);
        QuietAlsa();
        GuardExits();  // ahead of the exit handlers the libraries registered as they loaded
    });
    return bLoaded ? &loaded : nullptr;
}

const char* SynthLibraryError() {
    return loadError.c_str();
}

void PlayOnSynth(fluid_synth_t* s, uint32_t nMsg) {
    const int nStatus = int(nMsg & 0xFF);
    const int nChannel = nStatus & 0x0F;
    const int nData1 = int(nMsg >> 8) & 0x7F;
    const int nData2 = int(nMsg >> 16) & 0x7F;
    switch (nStatus & 0xF0) {
        case 0x80:
            Synth()->noteoff(s, nChannel, nData1);
            break;
        case 0x90:  // a velocity of 0 is a note-off
            Synth()->noteon(s, nChannel, nData1, nData2);
            break;
        case 0xA0:
            Synth()->keyPressure(s, nChannel, nData1, nData2);
            break;
        case 0xB0:
            Synth()->cc(s, nChannel, nData1, nData2);
            break;
        case 0xC0:
            Synth()->programChange(s, nChannel, nData1);
            break;
        case 0xD0:
            Synth()->channelPressure(s, nChannel, nData1);
            break;
        case 0xE0:
            Synth()->pitchBend(s, nChannel, nData1 | nData2 << 7);
            break;
        default:  // not a channel message
            break;
    }
}

std::string TakeSynthError() {
    FluidErrors& e = Errors();
    std::lock_guard<std::mutex> lock(e.mutex);
    std::string s;
    s.swap(e.last);
    return s;
}

}  // namespace talvenor
