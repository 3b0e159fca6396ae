// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI devices: FluidSynth with the first General MIDI soundfont found, heard through the
// first audio output that opens or rendered on demand, and the recorder.
#include "platform/midi_out.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/synth_library.h"

namespace talvenor {

struct MidiOutDevice {
    uint32_t uDeviceId = kMidiDeviceSynth;
    fluid_settings_t* pSettings = nullptr;
    fluid_synth_t* pSynth = nullptr;
    fluid_audio_driver_t* pDriver = nullptr;
    bool bSdlAudio = false;  // the sdl2 output needs SDL's audio subsystem started by us
};

namespace {

constexpr const char* kSoundfonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
};
// Each with its default device: a desktop's sound server first, then plain ALSA, then SDL's.
constexpr const char* kAudioDrivers[] = {"pulseaudio", "alsa", "sdl2"};
constexpr size_t kErrorSize = 512;

char szError[kErrorSize];  // why the last open failed (UI thread only)

struct FluidErrors {
    std::mutex mutex;  // FluidSynth may also report from its audio thread
    std::string last;
};

// Never destroyed, like the recording below: a device may be closed by a static destructor.
FluidErrors& Errors() {
    static auto* e = new FluidErrors;
    return *e;
}

struct Recording {
    std::mutex mutex;  // the timer thread records too
    std::vector<MidiOutCall> calls;
};

Recording& Recorder() {
    static auto* r = new Recording;
    return *r;
}

void Record(MidiOutCall::Kind kind, uint32_t nMsg = 0) {
    const auto t = std::chrono::steady_clock::now();
    Recording& r = Recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.calls.push_back({kind, nMsg, t});
}

// FluidSynth writes its messages to stderr by default; the game keeps quiet and logs the reason
// of a failed open itself.
void KeepFluidError(int, const char* pszMessage, void*) {
    FluidErrors& e = Errors();
    std::lock_guard<std::mutex> lock(e.mutex);
    e.last = pszMessage;
}

std::string TakeFluidError() {
    FluidErrors& e = Errors();
    std::lock_guard<std::mutex> lock(e.mutex);
    std::string s;
    s.swap(e.last);
    return s;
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

void QuietFluidSynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int nLevel = FLUID_PANIC; nLevel < LAST_LOG_LEVEL; ++nLevel)
            Synth()->setLogFunction(nLevel, nLevel <= FLUID_ERR ? KeepFluidError : nullptr,
                                    nullptr);
        QuietAlsa();
    });
}

bool LoadSoundfont(fluid_synth_t* pSynth) {
    const std::string path = GmSoundfontPath();
    return !path.empty() && Synth()->sfload(pSynth, path.c_str(), 1) != FLUID_FAILED;
}

bool StartAudio(MidiOutDevice& d) {
    for (const char* pszDriver : kAudioDrivers) {
        const bool bSdl = std::string(pszDriver) == "sdl2";
        if (bSdl && Synth()->sdlInitSubSystem(SDL_INIT_AUDIO) != 0) continue;
        Synth()->settingsSetstr(d.pSettings, "audio.driver", pszDriver);
        d.pDriver = Synth()->newAudioDriver(d.pSettings, d.pSynth);
        if (d.pDriver != nullptr) {
            d.bSdlAudio = bSdl;
            return true;
        }
        if (bSdl) Synth()->sdlQuitSubSystem(SDL_INIT_AUDIO);
    }
    return false;
}

void Destroy(MidiOutDevice* d) {
    if (d->pDriver != nullptr) Synth()->deleteAudioDriver(d->pDriver);
    if (d->bSdlAudio) Synth()->sdlQuitSubSystem(SDL_INIT_AUDIO);
    if (d->pSynth != nullptr) Synth()->deleteSynth(d->pSynth);
    if (d->pSettings != nullptr) Synth()->deleteSettings(d->pSettings);
    delete d;
}

Hmidiout Fail(MidiOutDevice* d, const char* pszWhat) {
    const std::string why = TakeFluidError();
    std::snprintf(szError, sizeof szError, "%s%s%s", pszWhat, why.empty() ? "" : ": ", why.c_str());
    Destroy(d);
    return nullptr;
}

Hmidiout OpenSynth(uint32_t uDeviceId) {
    if (Synth() == nullptr) {
        std::snprintf(szError, sizeof szError, "the synthesizer cannot be loaded: %s",
                      SynthLibraryError());
        return nullptr;
    }
    QuietFluidSynth();
    TakeFluidError();
    auto* d = new MidiOutDevice;
    d->uDeviceId = uDeviceId;
    d->pSettings = Synth()->newSettings();
    if (d->pSettings == nullptr) return Fail(d, "the synthesizer's settings cannot be made");
    Synth()->settingsSetnum(d->pSettings, "synth.sample-rate", kSynthSampleRate);
    Synth()->settingsSetnum(d->pSettings, "synth.gain", kSynthGain);
    d->pSynth = Synth()->newSynth(d->pSettings);
    if (d->pSynth == nullptr) return Fail(d, "the synthesizer cannot be made");
    if (!LoadSoundfont(d->pSynth))
        return Fail(d, "no General MIDI soundfont (timgm6mb-soundfont) was found");
    if (uDeviceId == kMidiDeviceSynth && !StartAudio(*d))
        return Fail(d, "no audio output opens (tried pulseaudio, alsa, sdl2)");
    return d;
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

}  // namespace

std::string GmSoundfontPath() {
    for (const char* pszPath : kSoundfonts) {
        if (std::FILE* f = std::fopen(pszPath, "rb")) {
            std::fclose(f);
            return pszPath;
        }
    }
    return {};
}

Hmidiout MidiOutOpen(uint32_t uDeviceId) {
    szError[0] = '\0';
    switch (uDeviceId) {
        case kMidiDeviceSynth:
        case kMidiDeviceOffline:
            return OpenSynth(uDeviceId);
        case kMidiDeviceRecorder: {
            auto* d = new MidiOutDevice;
            d->uDeviceId = uDeviceId;
            Record(MidiOutCall::kOpen);
            return d;
        }
        default:
            std::snprintf(szError, sizeof szError, "there is no MIDI output device %u",
                          unsigned(uDeviceId));
            return nullptr;
    }
}

const char* MidiOutError() {
    return szError;
}

void MidiOutReset(Hmidiout h) {
    if (h == nullptr) return;
    if (h->pSynth != nullptr) Synth()->systemReset(h->pSynth);
    if (h->uDeviceId == kMidiDeviceRecorder) Record(MidiOutCall::kReset);
}

void MidiOutShortMsg(Hmidiout h, uint32_t nMsg) {
    if (h == nullptr) return;
    if (h->pSynth != nullptr) PlayOnSynth(h->pSynth, nMsg);
    if (h->uDeviceId == kMidiDeviceRecorder) Record(MidiOutCall::kShortMsg, nMsg);
}

void MidiOutClose(Hmidiout h) {
    if (h == nullptr) return;
    if (h->uDeviceId == kMidiDeviceRecorder) Record(MidiOutCall::kClose);
    Destroy(h);
}

bool MidiOutRender(Hmidiout h, float* pStereo, int nFrames) {
    if (h == nullptr || h->uDeviceId != kMidiDeviceOffline || nFrames <= 0) return false;
    return Synth()->writeFloat(h->pSynth, nFrames, pStereo, 0, 2, pStereo, 1, 2) == FLUID_OK;
}

std::vector<MidiOutCall> RecordedMidiCalls() {
    Recording& r = Recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.calls;
}

size_t RecordedMidiCallCount() {
    Recording& r = Recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.calls.size();
}

void ClearRecordedMidiCalls() {
    Recording& r = Recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.calls.clear();
}

}  // namespace talvenor
