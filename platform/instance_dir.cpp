// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the private directory of the single-instance files, candidate by candidate.
#include "platform/instance_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace talvenor {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Octal(mode_t mode) {
    // The mask drops the file type bits and leaves at most four octal digits, so 040755 gives
    // "0755".
    char sz[8];
    std::snprintf(sz, sizeof sz, "%04o", unsigned(mode & 07777));
    return sz;
}

// Makes the missing parents of dir (mode 0700, as the cache base would be made).
void MakeParents(const std::string& dir) {
    // Starting at 1 skips the root slash: "/home/u/.cache/talvenor" makes "/home", "/home/u" and
    // "/home/u/.cache" and leaves the last part to the caller. Results are ignored, since mkdir
    // also fails for a parent that exists, and a real failure shows in the caller's own mkdir.
    for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1))
        mkdir(dir.substr(0, at).c_str(), 0700);
}

}  // namespace

InstanceEnv CurrentInstanceEnv() {
    return {Env("XDG_RUNTIME_DIR"), Env("TMPDIR"), Env("XDG_CACHE_HOME"), Env("HOME"), getuid()};
}

std::vector<DirCandidate> InstanceDirCandidates(const InstanceEnv& env) {
    const std::string own = "talvenor-" + std::to_string(env.uid);
    // Trailing slashes are dropped so that "/tmp/" compares equal to "/tmp" below and the same
    // directory is not listed twice.
    std::string tmp = env.tmpDir;
    while (tmp.size() > 1 && tmp.back() == '/') tmp.pop_back();
    if (tmp.empty()) tmp = "/tmp";
    std::vector<DirCandidate> out;
    if (!env.runtimeDir.empty()) out.push_back({env.runtimeDir, "XDG_RUNTIME_DIR", false});
    out.push_back({tmp + "/" + own, "temporary", false});
    if (!env.cacheHome.empty())
        out.push_back({env.cacheHome + "/talvenor", "cache", true});
    else if (!env.home.empty())
        out.push_back({env.home + "/.cache/talvenor", "cache", true});
    if (tmp != "/tmp") out.push_back({"/tmp/" + own, "short temporary", false});
    return out;
}

PrivacyCheck CheckPrivateDir(const std::string& dir, uid_t uid, bool bParents) {
    if (dir.empty() || dir[0] != '/') return {"is not an absolute path"};
    if (bParents) MakeParents(dir);
    const bool bMade = mkdir(dir.c_str(), 0700) == 0;
    if (!bMade && errno != EEXIST) return {std::string("cannot be made: ") + std::strerror(errno)};
    struct stat st {};
    // lstat reports a link itself, where stat would report the directory it points to and the link
    // would go unnoticed.
    if (lstat(dir.c_str(), &st) != 0)
        return {std::string("cannot be read: ") + std::strerror(errno)};
    if (S_ISLNK(st.st_mode)) return {"is a symbolic link", true};
    if (!S_ISDIR(st.st_mode)) return {"is not a directory", true};
    if (st.st_uid != uid) return {"belongs to uid " + std::to_string(st.st_uid), true};
    // A umask may have taken bits from the directory just made; it is ours to set.
    if (bMade && (st.st_mode & 0777) != 0700 && chmod(dir.c_str(), 0700) == 0) st.st_mode = 0700;
    // The mode of a directory that was already there is left alone, so one at 0755 is refused here
    // and marked unsafe.
    if ((st.st_mode & 0777) != 0700) return {"has mode " + Octal(st.st_mode), true};
    return {};
}

std::vector<DirCandidate> CandidatesAfter(const InstanceEnv& env, const std::string& dir,
                                          size_t nLongestName) {
    std::vector<DirCandidate> out;
    bool bAfter = false;
    for (DirCandidate& c : InstanceDirCandidates(env)) {
        // The 1 is for the slash: with a name of 40 characters, a directory path of up to 66 fits,
        // as 66 + 1 + 40 = 107.
        if (bAfter && c.path.size() + 1 + nLongestName <= kMaxSocketPath)
            out.push_back(std::move(c));
        // Set after the test above, so dir itself is left out; a dir that is not a candidate gives
        // an empty list. Once bAfter is true the comparison is skipped, so a path already moved
        // from is not read.
        bAfter = bAfter || c.path == dir;
    }
    return out;
}

InstanceDir ChooseInstanceDir(const InstanceEnv& env, size_t nLongestName) {
    InstanceDir out;
    for (const DirCandidate& c : InstanceDirCandidates(env)) {
        std::string why;
        // The length is tested first, so a directory too long to use is not made on disk.
        if (c.path.size() + 1 + nLongestName > kMaxSocketPath) {
            why = "is too long for a socket path";
        } else {
            const PrivacyCheck check = CheckPrivateDir(c.path, env.uid, c.bParents);
            why = check.why;
            // Stays set even when a later candidate is chosen.
            out.bUnsafeSeen |= check.bUnsafe;
        }
        if (why.empty()) {
            out.path = c.path;
            out.notes.push_back("instance directory " + c.path + " (" + c.source + ")");
            return out;
        }
        out.notes.push_back("passed over " + c.path + " (" + c.source + "): " + why);
    }
    out.notes.push_back("no private directory for the instance lock");
    return out;
}

}  // namespace talvenor
