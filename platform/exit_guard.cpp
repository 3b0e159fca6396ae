// SPDX-License-Identifier: GPL-3.0-or-later
// The exit deadline: a thread of its own ends the process once it has passed, or a timer signal
// when no thread can be started.
#include "platform/exit_guard.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <system_error>
#include <thread>

namespace talvenor {

namespace {

std::atomic<bool> bEnabled{false};
std::atomic<bool> bStarted{false};
volatile sig_atomic_t nAlarmCode = 0;

void EndOnAlarm(int) {
    _exit(nAlarmCode);
}

// The deadline kept by SIGALRM: nothing to allocate, no thread to start.
void ArmAlarm(int nCode) {
    nAlarmCode = nCode;
    struct sigaction action {};
    action.sa_handler = EndOnAlarm;
    sigaction(SIGALRM, &action, nullptr);
    const auto nUs = std::chrono::duration_cast<std::chrono::microseconds>(kExitDeadline).count();
    itimerval timer{};
    timer.it_value.tv_sec = time_t(nUs / 1000000);
    timer.it_value.tv_usec = suseconds_t(nUs % 1000000);
    setitimer(ITIMER_REAL, &timer, nullptr);
}

// Exit handlers run in the reverse order of their registration: each registration puts the
// guard before all the handlers registered until then.
void OnExit(int nStatus, void*) {
    ExitWithin(nStatus);
}

}  // namespace

void EnableExitGuard() {
    bEnabled = true;
    GuardExits();
}

void GuardExits() {
    if (bEnabled) on_exit(OnExit, nullptr);
}

void ExitWithin(int nCode) {
    if (!bEnabled || bStarted.exchange(true)) return;
    try {
        std::thread([nCode] {
            std::this_thread::sleep_for(kExitDeadline);
            _exit(nCode);
        }).detach();
    } catch (const std::system_error&) {
        ArmAlarm(nCode);  // no thread to be had (no memory for its stack, no more threads)
    }
}

}  // namespace talvenor
