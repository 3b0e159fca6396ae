// SPDX-License-Identifier: GPL-3.0-or-later
// FluidSynth and SDL's audio switch, loaded the first time a synthesizer opens: the two libraries
// and the forty they bring with them are no part of the start before the first window.
#ifndef PLATFORM_SYNTH_LIBRARY_H
#define PLATFORM_SYNTH_LIBRARY_H

#include <SDL.h>
#include <fluidsynth.h>

#include <cstdint>
#include <string>

namespace talvenor {

// The libraries of Debian's libfluidsynth3 and libsdl2-2.0-0, the ABIs the headers describe.
inline constexpr const char* kFluidSynthLibrary = "libfluidsynth.so.3";
inline constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// The functions the MIDI devices call, each the library's own.
struct SynthLibrary {
    decltype(&fluid_set_log_function) setLogFunction;
    decltype(&new_fluid_settings) newSettings;
    decltype(&delete_fluid_settings) deleteSettings;
    decltype(&fluid_settings_setnum) settingsSetnum;
    decltype(&fluid_settings_setint) settingsSetint;
    decltype(&fluid_settings_setstr) settingsSetstr;
    decltype(&new_fluid_synth) newSynth;
    decltype(&delete_fluid_synth) deleteSynth;
    decltype(&fluid_synth_sfload) sfload;
    decltype(&new_fluid_audio_driver2) newAudioDriver2;
    decltype(&delete_fluid_audio_driver) deleteAudioDriver;
    decltype(&fluid_synth_noteon) noteon;
    decltype(&fluid_synth_noteoff) noteoff;
    decltype(&fluid_synth_key_pressure) keyPressure;
    decltype(&fluid_synth_cc) cc;
    decltype(&fluid_synth_program_change) programChange;
    decltype(&fluid_synth_channel_pressure) channelPressure;
    decltype(&fluid_synth_pitch_bend) pitchBend;
    decltype(&fluid_synth_system_reset) systemReset;
    decltype(&fluid_synth_write_float) writeFloat;
    decltype(&fluid_synth_reverb_on) reverbOn;
    decltype(&fluid_synth_chorus_on) chorusOn;
    decltype(&fluid_synth_get_voicelist) getVoicelist;
    decltype(&fluid_voice_gen_get) voiceGen;
    decltype(&SDL_SetHint) sdlSetHint;
    decltype(&SDL_InitSubSystem) sdlInitSubSystem;
    decltype(&SDL_QuitSubSystem) sdlQuitSubSystem;
    decltype(&SDL_GetCurrentAudioDriver) sdlGetCurrentAudioDriver;
    decltype(&SDL_OpenAudioDevice) sdlOpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) sdlPauseAudioDevice;
    decltype(&SDL_CloseAudioDevice) sdlCloseAudioDevice;
    decltype(&SDL_GetError) sdlGetError;
    // OpenMP's, from the runtime FluidSynth brings; null when it has none.
    void (*ompSetNumThreads)(int);
};

// Loads the two libraries by these names and fills `library` with their functions; false with
// the reason in `error` when a library cannot be loaded or lacks one of the functions (whatever
// was loaded is let go again). OpenMP's thread count is looked up in the runtime already loaded
// with FluidSynth.
bool LoadSynthLibrary(const char* pszFluidSynth, const char* pszSdl, SynthLibrary& library,
                      std::string& error);

// The functions of kFluidSynthLibrary and kSdlLibrary, loaded on the first call (from any
// thread); null when they cannot be loaded (SynthLibraryError says why). Once loaded, FluidSynth
// and ALSA print nothing: FluidSynth's errors are kept for TakeSynthError.
const SynthLibrary* Synth();
// Why Synth() is null.
const char* SynthLibraryError();
// FluidSynth's last error since the last call, for the log; empty when there was none.
std::string TakeSynthError();
// Plays one channel message (status | first data byte << 8 | second << 16) on synthesizer s;
// bytes that are not a channel message are ignored.
void PlayOnSynth(fluid_synth_t* s, uint32_t nMsg);

}  // namespace talvenor

#endif  // PLATFORM_SYNTH_LIBRARY_H
