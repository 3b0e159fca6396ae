// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and raising the process's limits with getrlimit and setrlimit.
#include "platform/resource_limits.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>

namespace talvenor {

namespace {

uint64_t Value(rlim_t n) {
    // kNoLimit is the largest uint64_t, so an unset limit passes every "less than" test below
    // without a special case.
    return n == RLIM_INFINITY ? kNoLimit : uint64_t(n);
}

// The soft limit of a resource; kNoLimit when it cannot be read.
uint64_t SoftLimit(int nResource) {
    rlimit limit{};
    return getrlimit(nResource, &limit) == 0 ? Value(limit.rlim_cur) : kNoLimit;
}

std::string Kb(uint64_t nBytes) {
    return std::to_string(nBytes / 1024) + " kB";
}

}  // namespace

uint64_t RaisedFileLimit(uint64_t nSoft, uint64_t nHard) {
    // Soft 256 under hard 4096 gives 1024, under hard 512 gives 512; soft 4096 stays 4096.
    return std::max(nSoft, std::min(nHard, kWantedOpenFiles));
}

std::string LimitRefusal(uint64_t nOpenFiles, uint64_t nAddressSpace) {
    // A limit exactly at the minimum passes. When both limits are too low, only the open files are
    // named.
    if (nOpenFiles < kMinOpenFiles)
        return "too few open files: the limit (ulimit -n) is " + std::to_string(nOpenFiles) +
               " and the game needs " + std::to_string(kMinOpenFiles);
    if (nAddressSpace < kMinAddressSpace)
        return "too little address space: the limit (ulimit -v) is " + Kb(nAddressSpace) +
               " and the game needs " + Kb(kMinAddressSpace);
    return {};
}

std::string PrepareResourceLimits() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        const uint64_t nRaised = RaisedFileLimit(Value(files.rlim_cur), Value(files.rlim_max));
        // The values differ only when the soft limit goes up, so what is set is at most
        // kWantedOpenFiles and never kNoLimit.
        if (nRaised != Value(files.rlim_cur)) {
            files.rlim_cur = rlim_t(nRaised);
            // The result is not checked: if the call fails the old limit stays, and SoftLimit
            // reads whichever is in force for the verdict below.
            setrlimit(RLIMIT_NOFILE, &files);
        }
    }
    const uint64_t nAddressSpace = SoftLimit(RLIMIT_AS);
    // An unreadable limit also comes back as kNoLimit and leaves malloc's arenas alone.
    if (nAddressSpace != kNoLimit) mallopt(M_ARENA_MAX, 1);
    return LimitRefusal(SoftLimit(RLIMIT_NOFILE), nAddressSpace);
}

std::string LimitsNote() {
    const uint64_t nAddressSpace = SoftLimit(RLIMIT_AS);
    if (nAddressSpace == kNoLimit) return {};
    return "the address space is limited to " + Kb(nAddressSpace) + " (ulimit -v)";
}

}  // namespace talvenor
