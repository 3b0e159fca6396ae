// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folders: the current directory and the one the executable lies in; what tells one
// version of a file from the next.
#ifndef PLATFORM_FILES_H
#define PLATFORM_FILES_H

#include <cstdint>
#include <string>

namespace talvenor {

// The current directory; empty when it cannot be read.
std::string GetCurrentDirectory();
// The folder holding the running executable; empty when it cannot be found.
std::string GetExecutableDirectory();
// Whether path names a regular file this process may read.
bool IsReadableFile(const std::string& path);

// One version of a regular file: where it lies, its size and when it last changed. A file written
// again, replaced or moved onto gets another stamp.
struct FileStamp {
    uint64_t nDevice = 0;
    uint64_t nInode = 0;
    uint64_t nSize = 0;
    int64_t nModifiedNs = 0;
    int64_t nChangedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file open as fd, or at path; false when there is none (not a regular
// file, or it cannot be examined).
bool StampOpenFile(int fd, FileStamp& stamp);
bool StampFile(const std::string& path, FileStamp& stamp);

}  // namespace talvenor

#endif  // PLATFORM_FILES_H
