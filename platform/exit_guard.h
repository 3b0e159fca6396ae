// SPDX-License-Identifier: GPL-3.0-or-later
// Every exit of the program ends within kExitDeadline of its start, whatever the exit handlers
// and static destructors of the libraries it loaded do (wait for a thread, a lock, a server).
#ifndef PLATFORM_EXIT_GUARD_H
#define PLATFORM_EXIT_GUARD_H

#include <chrono>

namespace talvenor {

inline constexpr std::chrono::milliseconds kExitDeadline{750};

// Switches the guard on for this process (the program, not the tests) and registers it for any
// exit from now on.
void EnableExitGuard();
// Registers the guard again, ahead of every exit handler registered since (a library loaded
// later registers its own); nothing while the guard is off.
void GuardExits();
// Starts the deadline now: once it has passed the process ends with status nCode, at once and
// without running what is left of its exit.
void ExitWithin(int nCode);

}  // namespace talvenor

#endif  // PLATFORM_EXIT_GUARD_H
