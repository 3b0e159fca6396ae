// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI devices: FluidSynth with the first General MIDI soundfont found, heard through its
// sound output or rendered on demand, and the recorder.
#include "platform/midi_out.h"

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/paced_synth.h"
#include "platform/synth_library.h"
#include "platform/synth_output.h"

namespace talvenor {

struct MidiOutDevice {
    uint32_t uDeviceId = kMidiDeviceSynth;
    fluid_settings_t* pSettings = nullptr;
    fluid_synth_t* pSynth = nullptr;
    std::shared_ptr<PacedSynth> paced;  // renders pSynth and keeps its clock
    SynthOutput* pOutput = nullptr;     // the heard synthesizer's open sound output
    bool bOutputOpen = false;           // the recorder's, which records only changes
    bool bReverb = false;               // the synthesizer's reverb is worked
    bool bChorus = false;               // and its chorus
};

namespace {

constexpr const char* kSoundfonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
};
constexpr size_t kErrorSize = 512;
// FluidSynth reads samples on an OpenMP pool of one thread per core, which then stays, idle, for
// the life of the program; the few instruments a song uses are read in milliseconds on one.
constexpr int kSynthLoadThreads = 1;
constexpr int kReverbSend = 91, kChorusSend = 93;  // the General MIDI send controllers
constexpr int kMaxVoices = 256;                    // FluidSynth's default polyphony

char szError[kErrorSize];  // why the last open failed (UI thread only)

struct Recording {
    std::mutex mutex;  // the timer thread records too
    std::vector<MidiOutCall> calls;
    MidiOutHook hook = nullptr;
    bool bOutputFails = false;
};

// Never destroyed: a device may be closed by a static destructor.
Recording& Recorder() {
    static auto* r = new Recording;
    return *r;
}

void Record(MidiOutCall::Kind kind, uint32_t nMsg = 0) {
    const auto t = std::chrono::steady_clock::now();
    Recording& r = Recorder();
    MidiOutHook hook = nullptr;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.calls.push_back({kind, nMsg, t});
        hook = r.hook;
    }
    if (hook != nullptr) hook(kind);
}

void TurnEffectsOn(MidiOutDevice* d, bool bReverb, bool bChorus) {
    if (bReverb && !d->bReverb) d->bReverb = Synth()->reverbOn(d->pSynth, -1, 1) == FLUID_OK;
    if (bChorus && !d->bChorus) d->bChorus = Synth()->chorusOn(d->pSynth, -1, 1) == FLUID_OK;
}

// After message nMsg: an effect is worked from the block in which something is first sent to it.
void WakeEffects(MidiOutDevice* d, uint32_t nMsg) {
    const uint32_t nKind = nMsg & 0xF0, nData1 = (nMsg >> 8) & 0x7F, nData2 = (nMsg >> 16) & 0x7F;
    if (nKind == 0xB0 && nData2 > 0) TurnEffectsOn(d, nData1 == kReverbSend, nData1 == kChorusSend);
    if (nKind != 0x90 || nData2 == 0) return;
    // The instrument's own sends are its voices' generators; its modulators of them follow the
    // send controllers (looked at above), as in the General MIDI soundfonts.
    fluid_voice_t* aVoices[kMaxVoices] = {};
    Synth()->getVoicelist(d->pSynth, aVoices, kMaxVoices, -1);
    for (fluid_voice_t* v : aVoices) {
        if (v == nullptr) break;
        TurnEffectsOn(d, Synth()->voiceGen(v, GEN_REVERBSEND) > 0,
                      Synth()->voiceGen(v, GEN_CHORUSSEND) > 0);
    }
}

bool LoadSoundfont(fluid_synth_t* pSynth) {
    const std::string path = GmSoundfontPath();
    return !path.empty() && Synth()->sfload(pSynth, path.c_str(), 1) != FLUID_FAILED;
}

void Destroy(MidiOutDevice* d) {
    CloseSynthOutput(d->pOutput);
    if (d->paced != nullptr) d->paced->Forget();
    const bool bSynth = d->pSynth != nullptr;
    if (bSynth) Synth()->deleteSynth(d->pSynth);
    if (d->pSettings != nullptr) Synth()->deleteSettings(d->pSettings);
    delete d;
    // The soundfont lay in thousands of small blocks: their pages go back to the system.
    if (bSynth) malloc_trim(0);
}

void SetError(const char* pszWhat, const std::string& why) {
    std::snprintf(szError, sizeof szError, "%s%s%s", pszWhat, why.empty() ? "" : ": ", why.c_str());
}

Hmidiout Fail(MidiOutDevice* d, const char* pszWhat) {
    SetError(pszWhat, TakeSynthError());
    Destroy(d);
    return nullptr;
}

Hmidiout OpenSynth(uint32_t uDeviceId) {
    if (Synth() == nullptr) {
        std::snprintf(szError, sizeof szError, "the synthesizer cannot be loaded: %s",
                      SynthLibraryError());
        return nullptr;
    }
    TakeSynthError();
    auto* d = new MidiOutDevice;
    d->uDeviceId = uDeviceId;
    d->pSettings = Synth()->newSettings();
    if (d->pSettings == nullptr) return Fail(d, "the synthesizer's settings cannot be made");
    Synth()->settingsSetnum(d->pSettings, "synth.sample-rate", kSynthSampleRate);
    Synth()->settingsSetnum(d->pSettings, "synth.gain", kSynthGain);
    // The samples of an instrument are read when a channel first chooses it, and let go when no
    // channel has it any more: only the song's own instruments take memory.
    Synth()->settingsSetint(d->pSettings, "synth.dynamic-sample-loading", 1);
    Synth()->settingsSetint(d->pSettings, "synth.reverb.active", 0);  // until something is sent
    Synth()->settingsSetint(d->pSettings, "synth.chorus.active", 0);
    Synth()->settingsSetint(d->pSettings, "audio.period-size", kAudioPeriodFrames);
    Synth()->settingsSetint(d->pSettings, "audio.periods", kAudioPeriods);
    if (Synth()->ompSetNumThreads != nullptr) Synth()->ompSetNumThreads(kSynthLoadThreads);
    d->pSynth = Synth()->newSynth(d->pSettings);
    if (d->pSynth == nullptr) return Fail(d, "the synthesizer cannot be made");
    if (!LoadSoundfont(d->pSynth))
        return Fail(d, "no General MIDI soundfont (timgm6mb-soundfont) was found");
    d->paced = std::make_shared<PacedSynth>(d->pSynth, kSynthSampleRate);
    if (uDeviceId == kMidiDeviceOffline) d->paced->SetOutput(d);  // rendered by MidiOutRender
    return d;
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
    if (h->pSynth != nullptr) {
        PlayOnSynth(h->pSynth, nMsg);
        if (!h->bReverb || !h->bChorus) WakeEffects(h, nMsg);
    }
    if (h->uDeviceId == kMidiDeviceRecorder) Record(MidiOutCall::kShortMsg, nMsg);
}

void MidiOutUseEffects(Hmidiout h, bool bReverb, bool bChorus) {
    if (h != nullptr && h->pSynth != nullptr) TurnEffectsOn(h, bReverb, bChorus);
}

void MidiOutClose(Hmidiout h) {
    if (h == nullptr) return;
    if (h->uDeviceId == kMidiDeviceRecorder) Record(MidiOutCall::kClose);
    Destroy(h);
}

bool MidiOutRender(Hmidiout h, float* pStereo, int nFrames) {
    if (h == nullptr || h->uDeviceId != kMidiDeviceOffline || nFrames <= 0) return false;
    h->paced->Render(h, pStereo, pStereo + 1, 2, nFrames);
    return true;
}

bool MidiOutOpenOutput(Hmidiout h) {
    if (h == nullptr) return false;
    if (h->uDeviceId == kMidiDeviceRecorder) {
        bool bFails = false;
        {
            Recording& r = Recorder();
            std::lock_guard<std::mutex> lock(r.mutex);
            bFails = r.bOutputFails;
        }
        if (bFails) {
            SetError("no sound output opens", "the recorder's output is switched off");
            return false;
        }
        if (!std::exchange(h->bOutputOpen, true)) Record(MidiOutCall::kOutputOpen);
    }
    if (h->uDeviceId != kMidiDeviceSynth || h->pOutput != nullptr) return true;
    std::string why;
    h->pOutput = OpenSynthOutput(h->paced, h->pSettings, why);
    if (h->pOutput == nullptr) SetError("no sound output opens", why);
    return h->pOutput != nullptr;
}

void MidiOutCloseOutput(Hmidiout h) {
    if (h == nullptr) return;
    if (h->uDeviceId == kMidiDeviceRecorder && std::exchange(h->bOutputOpen, false))
        Record(MidiOutCall::kOutputClose);
    CloseSynthOutput(h->pOutput);
    h->pOutput = nullptr;
}

uint32_t MidiOutSetClockEvent(Hmidiout h, uint32_t uFirstDelay, uint32_t uPeriod, TimerProc proc,
                              void* pContext) {
    if (h == nullptr || h->paced == nullptr) return 0;
    return h->paced->SetEvent(uFirstDelay, uPeriod, proc, pContext);
}

void MidiOutKillClockEvent(Hmidiout h, uint32_t uId) {
    if (h != nullptr && h->paced != nullptr) h->paced->KillEvent(uId);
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

void SetRecorderHook(MidiOutHook hook) {
    Recording& r = Recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.hook = hook;
}

void SetRecorderOutputFails(bool bFails) {
    Recording& r = Recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.bOutputFails = bFails;
}

}  // namespace talvenor
