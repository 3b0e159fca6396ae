// SPDX-License-Identifier: GPL-3.0-or-later
// The exit deadline: a process whose exit hangs (an exit handler that never returns) or that
// hangs after the deadline started still ends, with its status. Each case runs in a child.
#include "platform/exit_guard.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/child_process.h"

namespace talvenor {
namespace {

constexpr auto kPatience = std::chrono::seconds(10);

[[noreturn]] void Hang() {
    for (;;) pause();
}

// Leaves the process no room for another thread's stack (as under `ulimit -v`).
void LimitAddressSpace() {
    std::ifstream status("/proc/self/status");
    std::string key;
    rlim_t nKb = 0;
    while (status >> key && key != "VmSize:") status.ignore(1 << 10, '\n');
    status >> nKb;
    const rlimit limit{(nKb + 1024) << 10, (nKb + 1024) << 10};
    setrlimit(RLIMIT_AS, &limit);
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
    {"a hang after the deadline started, when no thread can be started",
     [] {
         EnableExitGuard();
         LimitAddressSpace();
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
