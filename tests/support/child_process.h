// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a piece of a test in a child process, for what ends the process: its exit status, or
// that it did not end in time.
#ifndef TESTS_SUPPORT_CHILD_PROCESS_H
#define TESTS_SUPPORT_CHILD_PROCESS_H

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

namespace talvenor {

// Runs run() in a child process (which ends with status 0 if run returns) and waits for it up
// to `patience`; its exit status, or none when it ended otherwise or had to be killed.
template <typename F>
std::optional<int> ExitStatusOfChild(F run, std::chrono::seconds patience) {
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        run();
        _exit(0);
    }
    int nStatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &nStatus, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &nStatus, 0);
        return std::nullopt;
    }
    if (!WIFEXITED(nStatus)) return std::nullopt;
    return WEXITSTATUS(nStatus);
}

}  // namespace talvenor

#endif  // TESTS_SUPPORT_CHILD_PROCESS_H
