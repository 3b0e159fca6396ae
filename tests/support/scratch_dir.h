// SPDX-License-Identifier: GPL-3.0-or-later
// A scratch directory of the test's own, removed with everything in it at the end.
#ifndef TESTS_SUPPORT_SCRATCH_DIR_H
#define TESTS_SUPPORT_SCRATCH_DIR_H

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace talvenor {

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvenor-test-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The path of name inside the directory.
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

}  // namespace talvenor

#endif  // TESTS_SUPPORT_SCRATCH_DIR_H
