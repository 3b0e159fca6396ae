// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the referee with its standard input and output on two pipes; its standard error is
// ours, so its failure reports appear beside the driver's.
#include "soak/referee_link.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace talvenor::soak {

RefereeLink::RefereeLink(const std::string& node, const std::string& script,
                         const std::vector<std::string>& args) {
    int toChild[2], fromChild[2];
    // Each early return leaves nPid at -1, which is what Running() and Ask() go by.
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    // The child drops the four original descriptors once the copies are in place. If it kept
    // toChild[1], it would hold its own input open and never see the end of it.
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> argv{node, script};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // These pointers lead into the strings of argv, so argv must not change between here and the
    // spawn.
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, and looks node up in PATH when it has no
    // slash.
    const int nError =
        posix_spawnp(&pid, node.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    // While we held this write end, a read in Ask would never report that the referee had gone.
    close(fromChild[1]);
    if (nError != 0) {
        std::fprintf(stderr, "soak: cannot start the referee (%s %s)\n", node.c_str(),
                     script.c_str());
        close(toChild[1]);
        close(fromChild[0]);
        return;
    }
    nPid = pid;
    fdTo = toChild[1];
    fdFrom = fromChild[0];
}

RefereeLink::~RefereeLink() {
    if (fdTo >= 0) close(fdTo);  // end of input: the referee exits
    if (fdFrom >= 0) close(fdFrom);
    if (nPid > 0) {
        int nStatus = 0;
        // This wait must follow the close of fdTo: a referee still waiting for input would not
        // exit, and the wait would not return.
        waitpid(nPid, &nStatus, 0);
    }
}

std::string RefereeLink::Ask(const std::string& line) {
    if (nPid <= 0) return "";
    const std::string out = line + "\n";
    // A pipe may take only part of the line, so the rest is offered again from nDone.
    for (size_t nDone = 0; nDone < out.size();) {
        const ssize_t n = write(fdTo, out.data() + nDone, out.size() - nDone);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return "";
        nDone += size_t(n);
    }
    for (;;) {
        // Text left from an earlier read is searched first, so a line already received is returned
        // without another read, which could block.
        const size_t nEnd = pending.find('\n');
        if (nEnd != std::string::npos) {
            std::string answer = pending.substr(0, nEnd);
            pending.erase(0, nEnd + 1);
            return answer;
        }
        char buffer[4096];
        const ssize_t n = read(fdFrom, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return "";
        pending.append(buffer, size_t(n));
    }
}

}  // namespace talvenor::soak
