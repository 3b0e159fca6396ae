// SPDX-License-Identifier: GPL-3.0-or-later
// The heard synthesizer's sound: a pulseaudio stream of our own, FluidSynth's alsa driver with a
// callback of ours, or SDL's audio device, each rendering through the synthesizer's clock.
#include "platform/synth_output.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/lock_wait.h"
#include "platform/pulse_output.h"

namespace talvenor {

struct SynthOutput {
    std::shared_ptr<PacedSynth> paced;
    PulseOutput* pPulse = nullptr;
    fluid_audio_driver_t* pDriver = nullptr;
    SDL_AudioDeviceID nSdlDevice = 0;
};

namespace {

// A desktop's sound server first (a stream of the output's own), then plain ALSA through
// FluidSynth's driver; SDL's output after them.
constexpr const char* kFluidDrivers[] = {"alsa"};
constexpr const char* kSdlDiskDriver = "disk";
constexpr int kStereo = 2;

// Outputs open and close one at a time: the libraries' drivers are not made to start while
// another is being let go on the closing thread.
std::mutex& OutputTurns() {
    static auto* m = new std::mutex;  // never destroyed: a close may outlast the program
    return *m;
}

int RenderPlanar(void* pData, int nFrames, int, float**, int nOut, float** out) {
    auto* o = static_cast<SynthOutput*>(pData);
    if (nOut < kStereo) return FLUID_FAILED;
    o->paced->Render(o, out[0], out[1], 1, nFrames);
    return FLUID_OK;
}

void RenderStereo(void* pData, float* pStereo, int nFrames) {
    auto* o = static_cast<SynthOutput*>(pData);
    o->paced->Render(o, pStereo, pStereo + 1, kStereo, nFrames);
}

void SDLCALL RenderInterleaved(void* pData, Uint8* pStream, int nBytes) {
    RenderStereo(pData, reinterpret_cast<float*>(pStream), nBytes / int(kStereo * sizeof(float)));
}

void AddReason(std::string& reasons, const char* pszOutput, const std::string& why) {
    if (!reasons.empty()) reasons += "; ";
    reasons += pszOutput;
    reasons += why.empty() ? ": does not open" : ": " + why;
}

bool OpenSdl(SynthOutput& o, std::string& reasons) {
    const SynthLibrary& s = *Synth();
    // SDL would take SIGINT and SIGTERM for quit events that no one reads: the game could no
    // longer be ended by them.
    s.sdlSetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (s.sdlInitSubSystem(SDL_INIT_AUDIO) != 0) {
        AddReason(reasons, "sdl2", s.sdlGetError());
        return false;
    }
    const char* pszDriver = s.sdlGetCurrentAudioDriver();
    if (pszDriver != nullptr && std::strcmp(pszDriver, kSdlDiskDriver) == 0) {
        // It would write the sound into a growing file in the current directory.
        AddReason(reasons, "sdl2", "its \"disk\" driver writes a file, not sound");
    } else {
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = o.paced->SampleRate();
        want.format = AUDIO_F32SYS;
        want.channels = kStereo;
        want.samples = kAudioPeriodFrames;
        want.callback = RenderInterleaved;
        want.userdata = &o;
        o.nSdlDevice = s.sdlOpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (o.nSdlDevice != 0) {
            s.sdlPauseAudioDevice(o.nSdlDevice, 0);
            return true;
        }
        AddReason(reasons, "sdl2", s.sdlGetError());
    }
    s.sdlQuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Lets the output's driver go; under OutputTurns.
void Release(SynthOutput* o) {
    ClosePulseOutput(o->pPulse);
    if (o->pDriver != nullptr) Synth()->deleteAudioDriver(o->pDriver);
    if (o->nSdlDevice != 0) {
        Synth()->sdlCloseAudioDevice(o->nSdlDevice);
        Synth()->sdlQuitSubSystem(SDL_INIT_AUDIO);
    }
    delete o;
}

struct Closing {
    std::mutex mutex;
    std::condition_variable done;
    bool bDone = false;
};

}  // namespace

SynthOutput* OpenSynthOutput(const std::shared_ptr<PacedSynth>& paced, fluid_settings_t* pSettings,
                             std::string& why) {
    if (!TryLockWithin(OutputTurns(), kOutputCloseWait)) {
        why = "the output closed last has not finished closing";
        return nullptr;
    }
    std::lock_guard<std::mutex> turn(OutputTurns(), std::adopt_lock);
    auto* o = new SynthOutput{paced};
    paced->SetOutput(o);  // before the driver's thread first asks for sound
    std::string reasons;
    std::string whyNot;
    o->pPulse = OpenPulseOutput(paced->SampleRate(), kAudioPeriodFrames, RenderStereo, o, whyNot);
    if (o->pPulse != nullptr) return o;
    AddReason(reasons, "pulseaudio", whyNot);
    for (const char* pszDriver : kFluidDrivers) {
        Synth()->settingsSetstr(pSettings, "audio.driver", pszDriver);
        TakeSynthError();
        o->pDriver = Synth()->newAudioDriver2(pSettings, RenderPlanar, o);
        if (o->pDriver != nullptr) return o;
        AddReason(reasons, pszDriver, TakeSynthError());
    }
    if (OpenSdl(*o, reasons)) return o;
    paced->SetOutput(nullptr);
    delete o;
    why = reasons;
    return nullptr;
}

void CloseSynthOutput(SynthOutput* o) {
    if (o == nullptr) return;
    o->paced->SetOutput(nullptr);
    auto closing = std::make_shared<Closing>();
    auto close = [o, closing] {
        {
            std::lock_guard<std::mutex> turn(OutputTurns());
            Release(o);
        }
        std::lock_guard<std::mutex> lock(closing->mutex);
        closing->bDone = true;
        closing->done.notify_all();
    };
    try {
        std::thread(close).detach();
    } catch (const std::system_error&) {
        close();  // no thread to be had: closed here, however long it takes
    }
    std::unique_lock<std::mutex> lock(closing->mutex);
    closing->done.wait_for(lock, kOutputCloseWait, [&] { return closing->bDone; });
}

}  // namespace talvenor
