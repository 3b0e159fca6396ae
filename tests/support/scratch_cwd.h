// SPDX-License-Identifier: GPL-3.0-or-later
// The current directory moved into a scratch directory of the test's own for the test's life,
// with the files written there and the log that lands there.
#ifndef TESTS_SUPPORT_SCRATCH_CWD_H
#define TESTS_SUPPORT_SCRATCH_CWD_H

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/scratch_dir.h"

namespace talvenor {

class ScratchCwd {
  public:
    ScratchCwd() : old(std::filesystem::current_path()) { std::filesystem::current_path(dir.path); }
    ~ScratchCwd() { std::filesystem::current_path(old); }
    ScratchCwd(const ScratchCwd&) = delete;
    ScratchCwd& operator=(const ScratchCwd&) = delete;

    // Writes a file here, a new one put in the place of any file of that name (as an editor
    // saves); its full path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = dir / name;
        const std::filesystem::path fresh = dir / (name + ".new");
        std::ofstream(fresh, std::ios::binary) << bytes;
        std::filesystem::rename(fresh, path);
        return path;
    }
    // What "log.txt" holds here.
    static std::string LogText() {
        std::ifstream f("log.txt");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    ScratchDir dir;

  private:
    std::filesystem::path old;
};

}  // namespace talvenor

#endif  // TESTS_SUPPORT_SCRATCH_CWD_H
