// SPDX-License-Identifier: GPL-3.0-or-later
// Where "chess.mid" is played from: the current directory, the installed data folder beside the
// program's games/ or bin/ folder, the build tree's folder of the program, or nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "music/music.h"
#include "platform/install_paths.h"
#include "support/scratch_dir.h"

namespace talvenor {
namespace {

TEST(FindSong, CurrentDirectoryThenInstalledDataThenBesideTheProgram) {
    struct Case {
        const char* pszName;
        bool bInCurrent, bInData, bBesideProgram;
        const char* pszExpected;  // "home", "data" or "program"
    };
    const Case cases[] = {
        {"everywhere: the current directory wins", true, true, true, "home"},
        {"started from the desktop menu", false, true, true, "data"},
        {"a build tree", false, false, true, "program"},
        {"nowhere: the loader will report it", false, false, false, "home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ScratchDir root;
        const std::string home = root / "home", program = root / "prefix/games";
        const std::string data = program + "/" + kDataDirFromExecutable;
        for (const std::string& dir : {home, program, data})
            std::filesystem::create_directories(dir);
        const std::pair<bool, std::string> places[] = {
            {c.bInCurrent, home}, {c.bInData, data}, {c.bBesideProgram, program}};
        for (const auto& [bThere, dir] : places)
            if (bThere) std::ofstream(dir + "/chess.mid") << "MThd";
        const std::string expected = std::string(c.pszExpected) == "home"   ? home
                                     : std::string(c.pszExpected) == "data" ? data
                                                                            : program;
        EXPECT_EQ(FindSong("chess.mid", home, program), expected + "/chess.mid");
    }
}

}  // namespace
}  // namespace talvenor
