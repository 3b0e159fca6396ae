// SPDX-License-Identifier: GPL-3.0-or-later
// Where this user's single-instance lock and socket live: the first candidate directory that is
// private to the user (owned by them, mode 0700, not a link) and short enough for a socket path.
#ifndef PLATFORM_INSTANCE_DIR_H
#define PLATFORM_INSTANCE_DIR_H

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace talvenor {

// What the choice depends on, read from the environment by CurrentInstanceEnv.
struct InstanceEnv {
    std::string runtimeDir;  // $XDG_RUNTIME_DIR
    std::string tmpDir;      // $TMPDIR
    std::string cacheHome;   // $XDG_CACHE_HOME
    std::string home;        // $HOME
    uid_t uid = 0;
};

struct DirCandidate {
    std::string path;
    std::string source;  // what it is, for the log: "XDG_RUNTIME_DIR", "temporary", "cache"
    bool bParents;       // its missing parents are made too (the directory itself always is)
};

struct InstanceDir {
    std::string path;                // empty when no candidate is usable
    std::vector<std::string> notes;  // one line per candidate passed over, then the choice
    bool bUnsafeSeen = false;        // a candidate existed but was not private
};

// Longest path (NUL excluded) a Unix socket address holds.
constexpr size_t kMaxSocketPath = 107;

// The environment of this process.
InstanceEnv CurrentInstanceEnv();
// The candidates in the order they are tried: $XDG_RUNTIME_DIR, then talvenor-<uid> in $TMPDIR
// (or /tmp), then talvenor under $XDG_CACHE_HOME (or ~/.cache), then /tmp/talvenor-<uid> when
// $TMPDIR is elsewhere.
std::vector<DirCandidate> InstanceDirCandidates(const InstanceEnv& env);
struct PrivacyCheck {
    std::string why;       // empty when the directory is private
    bool bUnsafe = false;  // it exists but someone else could reach into it
};
// Whether dir is private to uid, after making it (mode 0700, and its parents when bParents).
PrivacyCheck CheckPrivateDir(const std::string& dir, uid_t uid, bool bParents);
// The first private candidate where dir + '/' + a name of nLongestName characters is a socket
// path that fits.
InstanceDir ChooseInstanceDir(const InstanceEnv& env, size_t nLongestName);
// The candidates after the one at dir where such a socket path fits, in order (neither checked
// nor made): where the socket goes when it cannot be made beside the lock.
std::vector<DirCandidate> CandidatesAfter(const InstanceEnv& env, const std::string& dir,
                                          size_t nLongestName);

}  // namespace talvenor

#endif  // PLATFORM_INSTANCE_DIR_H
