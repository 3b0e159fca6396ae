// SPDX-License-Identifier: GPL-3.0-or-later
// The exit deadline: a thread of its own ends the process once it has passed.
#include "platform/exit_guard.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <system_error>
#include <thread>

namespace talvenor {

namespace {

std::atomic<bool> bEnabled{false};
std::atomic<bool> bStarted{false};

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
        // No thread to be had: the exit goes on unguarded.
    }
}

}  // namespace talvenor
