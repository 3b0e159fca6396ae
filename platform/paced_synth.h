// SPDX-License-Identifier: GPL-3.0-or-later
// A synthesizer rendered in steps that end where its clock falls due: the clock's timer runs
// between two steps on the thread that renders, so each message it sends starts on the sample it
// is meant for, whatever the size of the audio output's periods.
#ifndef PLATFORM_PACED_SYNTH_H
#define PLATFORM_PACED_SYNTH_H

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/synth_library.h"
#include "platform/timer.h"

namespace talvenor {

class PacedSynth {
  public:
    PacedSynth(fluid_synth_t* pSynth, int nSampleRate);
    PacedSynth(const PacedSynth&) = delete;
    PacedSynth& operator=(const PacedSynth&) = delete;

    // Renders nFrames into pLeft and pRight (each frame nStride floats on) for pFrom, calling the
    // clock's timer whenever its moment comes; silence when pFrom is not the current output or
    // the synthesizer is gone.
    void Render(const void* pFrom, float* pLeft, float* pRight, int nStride, int nFrames);
    // Makes pOutput the one output whose renders play (null: none). Once it returns no render
    // for another output is under way.
    void SetOutput(const void* pOutput);
    // Renders nothing more and disarms the clock: the synthesizer is about to be deleted.
    void Forget();
    int SampleRate() const { return nRate; }

    // Arms the clock's periodic timer: proc runs after every uPeriod milliseconds of sound
    // rendered, the first call uFirstDelay after now (0: uPeriod). Returns its id (never 0), or 0
    // when no output renders. Re-arming replaces the timer.
    uint32_t SetEvent(uint32_t uFirstDelay, uint32_t uPeriod, TimerProc proc, void* pContext);
    // Disarms it. Returns once no call of it is running, except when called from that call.
    void KillEvent(uint32_t uId);

  private:
    std::mutex mutex;  // everything below; not held while the timer's callback runs
    std::condition_variable callDone;
    fluid_synth_t* pSynth;
    const int nRate;
    const void* pOutput = nullptr;
    uint32_t uTimerId = 0;
    TimerProc proc = nullptr;
    void* pContext = nullptr;
    uint32_t uPeriodMs = 0;
    uint64_t nDueMs = 0;      // when the next call falls, in milliseconds since arming
    uint64_t nFramesRun = 0;  // frames rendered since arming
    uint32_t uCalling = 0;    // the timer whose callback runs, and on which thread
    std::thread::id callingThread;
};

}  // namespace talvenor

#endif  // PLATFORM_PACED_SYNTH_H
