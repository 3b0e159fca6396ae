// SPDX-License-Identifier: GPL-3.0-or-later
// A playback stream on the pulseaudio server (PULSE_SERVER when set, else the session's) whose
// samples are rendered in place, on libpulse's own main loop thread, as the server asks for them:
// one thread woken for each request, where FluidSynth's driver wakes a thread of its own and
// libpulse's for each, handing the samples from one to the other.
#ifndef PLATFORM_PULSE_OUTPUT_H
#define PLATFORM_PULSE_OUTPUT_H

#include <string>

namespace talvenor {

// Fills pStereo with nFrames interleaved stereo frames.
using PulseRenderProc = void (*)(void* pContext, float* pStereo, int nFrames);

struct PulseOutput;

// Opens a stream of nRate stereo float frames that keeps nBufferFrames in the server (how much
// later than it is rendered a sample is heard) and asks for a quarter of them at a time; null with
// the reason in why when there is no server to be reached or it refuses the stream (libpulse is
// looked up where FluidSynth has loaded it, else loaded).
PulseOutput* OpenPulseOutput(int nRate, int nBufferFrames, PulseRenderProc render, void* pContext,
                             std::string& why);
// Stops the stream and lets it go; once it returns, render is no longer called.
void ClosePulseOutput(PulseOutput* pOutput);

}  // namespace talvenor

#endif  // PLATFORM_PULSE_OUTPUT_H
