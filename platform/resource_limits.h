// SPDX-License-Identifier: GPL-3.0-or-later
// The process's resource limits at start: the open-file limit raised towards its ceiling, and a
// start refused with one line when a limit leaves the game less than it needs.
#ifndef PLATFORM_RESOURCE_LIMITS_H
#define PLATFORM_RESOURCE_LIMITS_H

#include <cstdint>
#include <string>

namespace talvenor {

// A limit that is not set (RLIM_INFINITY).
inline constexpr uint64_t kNoLimit = UINT64_MAX;
// The open-file limit a start raises its soft limit to when the hard limit allows: the select()
// set's size, which every library the game loads can live with.
inline constexpr uint64_t kWantedOpenFiles = 1024;
// Descriptors the game needs at once at the most (display, music, raise channel and its peers,
// plugins and fonts being read), with room to spare.
inline constexpr uint64_t kMinOpenFiles = 64;
// Address space the game needs, in bytes: its libraries, fonts, surfaces, threads and the music.
inline constexpr uint64_t kMinAddressSpace = 250'000ull * 1024;

// The soft open-file limit to set for a soft limit and its hard ceiling: raised up to
// kWantedOpenFiles where the hard limit allows, never lowered.
uint64_t RaisedFileLimit(uint64_t nSoft, uint64_t nHard);
// The line that refuses a start under these limits (open files, address space in bytes), naming
// the limit and what the game needs; empty when the game has what it needs.
std::string LimitRefusal(uint64_t nOpenFiles, uint64_t nAddressSpace);
// For this process, before any thread is started: raises the soft open-file limit, holds malloc
// to one arena under an address-space limit (each arena reserves 64 MB of it), and returns
// LimitRefusal of the limits then in force.
std::string PrepareResourceLimits();
// The limit in force that may explain a failed allocation or thread, for the end of a message
// ("the address space is limited to 300000 kB (ulimit -v)"); empty when there is none.
std::string LimitsNote();

}  // namespace talvenor

#endif  // PLATFORM_RESOURCE_LIMITS_H
