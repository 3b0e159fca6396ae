// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI output devices that take three-byte channel messages packed as
// status | first data byte << 8 | second data byte << 16. A null device takes every call and
// does nothing.
#ifndef PLATFORM_MIDI_OUT_H
#define PLATFORM_MIDI_OUT_H

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/timer.h"

namespace talvenor {

struct MidiOutDevice;
using Hmidiout = MidiOutDevice*;

// ---- devices ----------------------------------------------------------------------------------
constexpr uint32_t kMidiDeviceSynth = 0;     // the General MIDI synthesizer, heard through its
                                             // sound output (pulseaudio, else alsa, else sdl2)
constexpr uint32_t kMidiDeviceOffline = 1;   // the same synthesizer with no sound output; its
                                             // samples are pulled with MidiOutRender
constexpr uint32_t kMidiDeviceRecorder = 2;  // keeps every call with its time (tests, timing)

constexpr int kMidiChannels = 16;
constexpr int kSynthSampleRate = 44100;
// The synthesizer's output gain. FluidSynth's default of 0.2 leaves a General MIDI song some
// 24 dB below full scale; 0.5 keeps a calm song clear of clipping and audible beside others.
constexpr double kSynthGain = 0.5;

// The General MIDI soundfont the synthesizer plays from; empty when none is installed.
std::string GmSoundfontPath();
// Opens a device; null when it cannot be opened (MidiOutError says why).
Hmidiout MidiOutOpen(uint32_t uDeviceId);
// Why the last MidiOutOpen failed, for the log.
const char* MidiOutError();
// Silences every sounding note at once and puts programs and controllers back to their defaults.
void MidiOutReset(Hmidiout h);
// Plays one channel message; bytes that are not a channel message are ignored.
void MidiOutShortMsg(Hmidiout h, uint32_t nMsg);
// Closes the device (its sound stops).
void MidiOutClose(Hmidiout h);
// Works the synthesizer's reverb and chorus from now on where asked (the song sets their send
// controllers). Both are off when the device opens, since their work costs where nothing is sent
// to them; each comes on by itself when a send controller is set above 0 or a voice starts with
// a send of its instrument's, and stays on while the device is open.
void MidiOutUseEffects(Hmidiout h, bool bReverb, bool bChorus);
// Offline device: renders nFrames of interleaved stereo samples into pStereo, running its clock
// (below) as the frames pass; false on any other device.
bool MidiOutRender(Hmidiout h, float* pStereo, int nFrames);

// ---- the sound output -------------------------------------------------------------------------
// The synthesizer is heard only while its sound output is open; closed, it costs nothing and
// keeps its soundfont for a quick start. The other devices have nothing to open.
// Opens it (pulseaudio, else alsa, else sdl2); false when none opens (MidiOutError says why).
bool MidiOutOpenOutput(Hmidiout h);
// Closes it: its sound stops and its threads end. A sound server that does not answer holds the
// caller up for kOutputCloseWait at most.
void MidiOutCloseOutput(Hmidiout h);

// ---- the device's clock -----------------------------------------------------------------------
// Arms a periodic timer paced by the samples the synthesizer renders (heard through an open
// output, or pulled from the offline device): proc runs on the rendering thread after every
// uPeriod milliseconds of sound, the first call uFirstDelay after now. Returns its id (never 0),
// or 0 when the device has no clock running (the recorder, no output open).
uint32_t MidiOutSetClockEvent(Hmidiout h, uint32_t uFirstDelay, uint32_t uPeriod, TimerProc proc,
                              void* pContext);
// Disarms it. Returns once no call of it is running, except when called from that call.
void MidiOutKillClockEvent(Hmidiout h, uint32_t uId);

// Packs a channel message.
constexpr uint32_t MidiShortMsg(uint8_t nStatus, uint8_t nData1, uint8_t nData2) {
    return uint32_t(nStatus) | uint32_t(nData1) << 8 | uint32_t(nData2) << 16;
}

// ---- the recorder -----------------------------------------------------------------------------
struct MidiOutCall {
    enum Kind { kOpen, kShortMsg, kReset, kClose, kOutputOpen, kOutputClose } kind;
    uint32_t nMsg;  // kShortMsg only
    std::chrono::steady_clock::time_point t;
};

// What the recorder devices were asked since the last clear, oldest first.
std::vector<MidiOutCall> RecordedMidiCalls();
size_t RecordedMidiCallCount();
void ClearRecordedMidiCalls();
// Tests: a function the recorder calls on each call it records, before it returns (null: none),
// to stand for a library that misbehaves inside that call.
using MidiOutHook = void (*)(MidiOutCall::Kind kind);
void SetRecorderHook(MidiOutHook hook);
// Tests: while on, a recorder's sound output does not open, as on a machine without one.
void SetRecorderOutputFails(bool bFails);

}  // namespace talvenor

#endif  // PLATFORM_MIDI_OUT_H
