// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesizer rendered up to each moment of its clock, with the clock's callback between.
#include "platform/paced_synth.h"

#include <algorithm>
#include <atomic>

namespace talvenor {

namespace {

// Renders the synthesizer in steps that stop at the frame where the timer is due, calls its proc
// there with the mutex released, then carries on. Time is counted in frames rendered since
// SetEvent, so the clock stands still while nothing renders. After each call Render looks at the
// shared state afresh, because SetEvent, KillEvent, SetOutput or Forget may have changed it
// meanwhile.
constexpr int kMillisecondsPerSecond = 1000;
// Above the platform timer's ids, so that the two kinds never meet.
std::atomic<uint32_t> uLastClockId{0x80000000u};

void Silence(float* pLeft, float* pRight, int nStride, int nFrom, int nFrames) {
    for (int i = nFrom; i < nFrames; ++i) pLeft[i * nStride] = pRight[i * nStride] = 0.0f;
}

}  // namespace

PacedSynth::PacedSynth(fluid_synth_t* pSynth, int nSampleRate)
    : pSynth(pSynth), nRate(nSampleRate) {}

void PacedSynth::Render(const void* pFrom, float* pLeft, float* pRight, int nStride, int nFrames) {
    std::unique_lock<std::mutex> lock(mutex);
    int nDone = 0;
    while (nDone < nFrames) {
        if (pSynth == nullptr || pFrom != pOutput)
            return Silence(pLeft, pRight, nStride, nDone, nFrames);
        int nStep = nFrames - nDone;
        if (uTimerId != 0) {
            // Counted from arming rather than from the last call, so rounding never adds up: at
            // 44100 Hz a 1 ms period falls due at frames 44, 88, 132 and, after ten, exactly 441.
            const uint64_t nDueFrame = nDueMs * uint64_t(nRate) / kMillisecondsPerSecond;
            if (nFramesRun >= nDueFrame) {
                const uint32_t uId = uTimerId;
                const TimerProc call = proc;
                void* const pCallContext = pContext;
                // Moved on before the call: a SetEvent made inside proc sets its own due time,
                // which adding the period afterwards would spoil.
                nDueMs += uPeriodMs;
                uCalling = uId;
                callingThread = std::this_thread::get_id();
                lock.unlock();
                call(uId, pCallContext);
                lock.lock();
                uCalling = 0;
                callDone.notify_all();
                continue;  // the callback may have re-armed, disarmed or let the output go
            }
            nStep = int(std::min<uint64_t>(uint64_t(nStep), nDueFrame - nFramesRun));
        }
        const int nAt = nDone * nStride;
        // Offsets count floats, not frames: with stride 2, 441 frames done means writing from
        // index 882.
        Synth()->writeFloat(pSynth, nStep, pLeft, nAt, nStride, pRight, nAt, nStride);
        nFramesRun += uint64_t(nStep);
        nDone += nStep;
    }
}

void PacedSynth::SetOutput(const void* pNewOutput) {
    std::lock_guard<std::mutex> lock(mutex);
    pOutput = pNewOutput;
}

void PacedSynth::Forget() {
    std::lock_guard<std::mutex> lock(mutex);
    pSynth = nullptr;
    pOutput = nullptr;
    uTimerId = 0;
}

uint32_t PacedSynth::SetEvent(uint32_t uFirstDelay, uint32_t uPeriod, TimerProc newProc,
                              void* pNewContext) {
    if (uPeriod == 0 || newProc == nullptr) return 0;
    std::lock_guard<std::mutex> lock(mutex);
    if (pSynth == nullptr || pOutput == nullptr) return 0;
    uint32_t uId = ++uLastClockId;
    // The counter can wrap round to 0, which stands for no timer.
    if (uId == 0) uId = ++uLastClockId;
    uTimerId = uId;
    proc = newProc;
    pContext = pNewContext;
    uPeriodMs = uPeriod;
    nDueMs = uFirstDelay != 0 ? uFirstDelay : uPeriod;
    nFramesRun = 0;
    return uId;
}

void PacedSynth::KillEvent(uint32_t uId) {
    std::unique_lock<std::mutex> lock(mutex);
    // An id already replaced by a later SetEvent leaves the newer timer armed.
    if (uTimerId == uId) uTimerId = 0;
    // uCalling is cleared only after proc returns, so waiting here from inside proc would never
    // end.
    if (uCalling == uId && callingThread == std::this_thread::get_id()) return;  // from its call
    callDone.wait(lock, [&] { return uCalling != uId; });
}

}  // namespace talvenor
