// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folders, from the process's own view of itself, and the stamps of files.
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace talvenor {

std::string GetCurrentDirectory() {
    char sz[PATH_MAX];
    // A path too long for the buffer makes getcwd fail, which gives the empty string too.
    return ::getcwd(sz, sizeof sz) != nullptr ? std::string(sz) : std::string();
}

std::string GetExecutableDirectory() {
    char sz[PATH_MAX];
    // The kernel's link to the running executable depends on neither argv[0] nor the current
    // directory. readlink writes no terminating zero, so the string is built from the returned
    // length.
    const ssize_t n = ::readlink("/proc/self/exe", sz, sizeof sz - 1);
    if (n <= 0) return {};
    const std::string path(sz, size_t(n));
    const size_t nSlash = path.rfind('/');
    return nSlash == std::string::npos ? std::string() : path.substr(0, nSlash);
}

bool IsReadableFile(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts. The type check is needed
    // because a directory can pass access as well.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), R_OK) == 0;
}

namespace {

int64_t Nanoseconds(const struct timespec& t) {
    // Widened before multiplying, so the product is 64-bit: 2 s and 5 ns give 2000000005.
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool Stamp(int nResult, const struct stat& st, FileStamp& stamp) {
    // The result is tested first because st is not filled in when the call failed.
    if (nResult != 0 || !S_ISREG(st.st_mode)) return false;
    stamp = {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size),
             Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
    return true;
}

}  // namespace

bool StampOpenFile(int fd, FileStamp& stamp) {
    struct stat st;
    // st goes by reference, so Stamp sees what fstat wrote, whichever argument is evaluated first.
    return Stamp(::fstat(fd, &st), st, stamp);
}

bool StampFile(const std::string& path, FileStamp& stamp) {
    struct stat st;
    return Stamp(::stat(path.c_str(), &st), st, stamp);
}

}  // namespace talvenor
