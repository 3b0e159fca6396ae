// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folders: the current directory and the one the executable lies in.
#ifndef PLATFORM_FILES_H
#define PLATFORM_FILES_H

#include <string>

namespace talvenor {

// The current directory; empty when it cannot be read.
std::string GetCurrentDirectory();
// The folder holding the running executable; empty when it cannot be found.
std::string GetExecutableDirectory();
// Whether path names a regular file this process may read.
bool IsReadableFile(const std::string& path);

}  // namespace talvenor

#endif  // PLATFORM_FILES_H
