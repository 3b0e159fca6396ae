// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance lock file: taken with flock on a descriptor that never follows a link and
// never waits, so a damaged file, a FIFO or a directory at its path cannot stop or hang a start.
#include "platform/instance_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace talvenor {

namespace {

constexpr int kLockAttempts = 4;
constexpr int kGuardAttempts = 50;
constexpr long kGuardWaitNs = 2'000'000;

bool IsSafeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
}

std::string Sanitize(const std::string& s) {
    std::string out;
    for (char c : s) out += IsSafeChar(c) ? c : '_';
    return out;
}

uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

std::string Hex(uint32_t n) {
    char sz[9];
    std::snprintf(sz, sizeof sz, "%08x", unsigned(n));
    return sz;
}

// Keeps a long tag apart from others that start the same way.
std::string Shorten(const std::string& tag) {
    if (tag.size() <= kMaxDisplayTag) return tag;
    return tag.substr(0, kMaxDisplayTag - 9) + "~" + Hex(Hash(tag));
}

// The lock name as it goes into file names: short, so that a socket path beside it fits under
// a long directory.
std::string NamePart(const std::string& name) {
    return "talvenor-" + Hex(Hash(name));
}

std::string DirOf(const std::string& path) {
    const size_t at = path.rfind('/');
    if (at == std::string::npos) return ".";
    return at == 0 ? "/" : path.substr(0, at);
}

// Clears what is not a regular file from path, under a lock on the directory, so that two starts
// repairing at once never remove the file the other has just made and locked.
bool ClearObstacle(const std::string& path) {
    const int dirFd = open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) return false;
    bool bGuarded = false;
    for (int i = 0; i < kGuardAttempts && !bGuarded; ++i) {
        bGuarded = flock(dirFd, LOCK_EX | LOCK_NB) == 0;
        if (!bGuarded) {
            const timespec wait{0, kGuardWaitNs};
            nanosleep(&wait, nullptr);
        }
    }
    bool bCleared = false;
    struct stat st {};
    if (bGuarded) {
        if (lstat(path.c_str(), &st) != 0)
            bCleared = errno == ENOENT;
        else if (S_ISREG(st.st_mode))
            bCleared = true;  // someone else has repaired it already
        else if (S_ISDIR(st.st_mode))
            bCleared =
                rmdir(path.c_str()) == 0 ||
                rename(path.c_str(), (path + ".damaged-" + std::to_string(getpid())).c_str()) == 0;
        else
            bCleared = unlink(path.c_str()) == 0;
    }
    close(dirFd);
    return bCleared;
}

// Notes this process in the file, for a person looking at it; nothing reads it back.
void Stamp(int fd) {
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
}

}  // namespace

std::string DisplayTag(const char* x11Display, const char* waylandDisplay) {
    std::string tag;
    if (x11Display != nullptr && *x11Display != '\0') {
        const std::string display = x11Display;
        const size_t colon = display.rfind(':');
        std::string host = colon == std::string::npos ? "" : display.substr(0, colon);
        std::string number = colon == std::string::npos ? display : display.substr(colon + 1);
        if (host == "unix") host.clear();
        if (number.size() > 2 && number.compare(number.size() - 2, 2, ".0") == 0)
            number.resize(number.size() - 2);
        tag = host + ":" + number;
    } else if (waylandDisplay != nullptr && *waylandDisplay != '\0') {
        tag = waylandDisplay;
        const size_t slash = tag.rfind('/');
        if (slash != std::string::npos) tag.erase(0, slash + 1);
    }
    return Shorten(Sanitize(tag));
}

std::string CurrentDisplayTag() {
    return DisplayTag(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

std::string InstanceStem(const std::string& name, const std::string& tag) {
    return NamePart(name) + "@" + (tag.empty() ? "none" : Shorten(Sanitize(tag)));
}

size_t LongestInstanceStem(const std::string& name) {
    return NamePart(name).size() + 1 + kMaxDisplayTag;
}

LockResult TakeInstanceLock(const std::string& path) {
    for (int i = 0; i < kLockAttempts; ++i) {
        constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int fd = open(path.c_str(), O_RDWR | kFlags, 0600);
        // A file made read-only still locks; only its stamp is lost.
        if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | kFlags, 0600);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            // ELOOP: a link; EISDIR: a directory; ENXIO: a socket; opened but odd: a FIFO.
            const int nError = fd < 0 ? errno : 0;
            if (fd >= 0) close(fd);
            const bool bObstacle =
                nError == 0 || nError == ELOOP || nError == EISDIR || nError == ENXIO;
            if (bObstacle && ClearObstacle(path)) continue;
            return {LockState::kFailed, -1, nError != 0 ? nError : EINVAL, "open " + path};
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int nError = errno;
            close(fd);
            if (nError == EWOULDBLOCK) return {LockState::kHeld, -1, 0, {}};
            return {LockState::kFailed, -1, nError, "flock " + path};
        }
        // The path must still name the file locked (not one cleared away meanwhile).
        struct stat now {};
        if (stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
            Stamp(fd);
            return {LockState::kTaken, fd, 0, {}};
        }
        close(fd);
    }
    return {LockState::kFailed, -1, EAGAIN, "lock " + path};
}

bool InstanceLockHeld(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool bHeld = false;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bHeld = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!bHeld) flock(fd, LOCK_UN);
    }
    close(fd);
    return bHeld;
}

std::vector<std::string> HeldInstanceStems(const std::string& dir, const std::string& name) {
    const std::string prefix = NamePart(name) + "@";
    const std::string suffix = ".lock";
    std::vector<std::pair<timespec, std::string>> held;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return {};
    while (const dirent* e = readdir(d)) {
        const std::string file = e->d_name;
        if (file.size() <= prefix.size() + suffix.size() || file.rfind(prefix, 0) != 0 ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string path = dir + "/" + file;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !InstanceLockHeld(path)) continue;
        held.push_back({st.st_mtim, path.substr(0, path.size() - suffix.size())});
    }
    closedir(d);
    // The holder stamped its file when it started.
    std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) {
        return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec < b.first.tv_sec
                                                : a.first.tv_nsec < b.first.tv_nsec;
    });
    std::vector<std::string> out;
    for (auto& h : held) out.push_back(std::move(h.second));
    return out;
}

void ReleaseInstanceLock(int fd) {
    if (fd >= 0) close(fd);
}

}  // namespace talvenor
