// SPDX-License-Identifier: GPL-3.0-or-later
// The exit deadline: a process whose exit hangs (an exit handler that never returns) or that
// hangs after the deadline started still ends, with its status. Each case runs in a child.
#include "platform/exit_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/child_process.h"

namespace talvenor {
namespace {

constexpr auto kPatience = std::chrono::seconds(10);

[[noreturn]] void Hang() {
    for (;;) pause();
}

struct HangCase {
    const char* pszName;
    void (*run)();  // in the child; ends the process with status 3
};

const HangCase kCases[] = {
    {"an exit handler that never returns, registered before the guard is put ahead again",
     [] {
         EnableExitGuard();
         std::atexit(Hang);
         GuardExits();  // as after loading a library that registers its own
         std::exit(3);
     }},
    {"a hang after the deadline started",
     [] {
         EnableExitGuard();
         ExitWithin(3);
         Hang();
     }},
};

TEST(ExitGuard, EndsAProcessWhoseExitHangsWithItsStatus) {
    for (const HangCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(ExitStatusOfChild(c.run, kPatience), 3) << "none: the process did not end";
    }
}

}  // namespace
}  // namespace talvenor
