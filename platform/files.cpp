// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folders, from the process's own view of itself.
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace talvenor {

std::string GetCurrentDirectory() {
    char sz[PATH_MAX];
    return ::getcwd(sz, sizeof sz) != nullptr ? std::string(sz) : std::string();
}

std::string GetExecutableDirectory() {
    char sz[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", sz, sizeof sz - 1);
    if (n <= 0) return {};
    const std::string path(sz, size_t(n));
    const size_t nSlash = path.rfind('/');
    return nSlash == std::string::npos ? std::string() : path.substr(0, nSlash);
}

bool IsReadableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), R_OK) == 0;
}

}  // namespace talvenor
