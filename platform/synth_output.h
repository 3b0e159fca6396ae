// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output of the heard synthesizer: the first audio output that opens (pulseaudio, else
// alsa, else SDL's), rendering the synthesizer through its clock in periods of kAudioPeriodFrames.
// A closed output goes on a thread of its own, so that a sound server that no longer answers
// holds no one up.
#ifndef PLATFORM_SYNTH_OUTPUT_H
#define PLATFORM_SYNTH_OUTPUT_H

#include <chrono>
#include <memory>
#include <string>

#include "platform/paced_synth.h"

namespace talvenor {

// Frames the output asks for at a time (93 ms, which is how much later than its moment a note is
// heard): about ten wake-ups a second, and no effect on the notes' timing, which the clock keeps
// to the synthesizer's own blocks of 64 frames.
constexpr int kAudioPeriodFrames = 4096;
constexpr int kAudioPeriods = 2;  // the buffer ALSA keeps, in periods
// How long a close waits for the output to be gone before leaving it to finish alone, and an
// open for the last close to have finished.
constexpr std::chrono::milliseconds kOutputCloseWait{250};

struct SynthOutput;

// Opens a sound output that renders `paced` (with FluidSynth's settings pSettings, which say the
// sample rate and period); null with the reasons, one per output tried, in `why`.
SynthOutput* OpenSynthOutput(const std::shared_ptr<PacedSynth>& paced, fluid_settings_t* pSettings,
                             std::string& why);
// Stops its sound and closes it. Once it returns the synthesizer is no longer rendered for it.
void CloseSynthOutput(SynthOutput* pOutput);

}  // namespace talvenor

#endif  // PLATFORM_SYNTH_OUTPUT_H
