// SPDX-License-Identifier: GPL-3.0-or-later
// The periodic timer: each armed timer calls its callback on a thread of its own, on an absolute
// schedule of whole milliseconds, until it is killed.
#ifndef PLATFORM_TIMER_H
#define PLATFORM_TIMER_H

#include <cstdint>

namespace talvenor {

struct TimeCaps {
    uint32_t wPeriodMin;  // milliseconds
    uint32_t wPeriodMax;
};

using TimerProc = void (*)(uint32_t uTimerId, void* pContext);

// The name each timer's thread goes by (in /proc/PID/task/*/comm).
inline constexpr char kThreadName[] = "talvenor-timer";

// The periods the timer service offers.
void TimeGetDevCaps(TimeCaps* pCaps);
// Arms a periodic timer that calls proc every uPeriod milliseconds, the first call uFirstDelay
// after now (0 counts as uPeriod); returns its id (never 0), or 0 when uPeriod is 0 or no thread
// can be started.
uint32_t TimeSetEventAfter(uint32_t uFirstDelay, uint32_t uPeriod, TimerProc proc, void* pContext);
// Disarms a timer. Returns once no call of its callback is running, except when called from that
// very callback: then it returns at once and the timer's thread ends when the callback returns.
// Unknown ids are ignored.
void TimeKillEvent(uint32_t uTimerId);

// ---- tests ------------------------------------------------------------------------------------
// While on, timers armed from then on start no thread: FireManualTimers runs them.
void SetManualTimers(bool bManual);
// One millisecond passes for every armed manual timer: calls, on the calling thread, the callback
// of each that falls due; returns how many ran.
int FireManualTimers();
// The timers armed and not yet killed.
int ArmedTimerCount();

}  // namespace talvenor

#endif  // PLATFORM_TIMER_H
