// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: no arguments start the game; --help and --version print and end; anything
// else is refused in one line with status 2.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/install_paths.h"

namespace talvenor {
namespace {

// Runs ReadCommandLine over a table of argument lists and compares the whole answer: whether the
// game starts, the exit code, the start of the printed text and the exact error line. Nothing is
// launched or printed, since the answer is returned as a value.
TEST(CommandLine, StartsPrintsOrRefuses) {
    struct Case {
        const char* pszName;
        std::vector<const char*> args;  // after the program's name
        bool bStartGame;
        int nExitCode;
        const char* pszOutputStart;
        const char* pszError;
    };
    // Named so that it outlives the table, whose version row keeps only a pointer into it.
    const std::string version = std::string("talvenor ") + kProgramVersion + "\n";
    const Case cases[] = {
        {"no arguments", {}, true, 0, "", ""},
        {"help", {"--help"}, false, 0, "Usage: talvenor [--help | --version]\n", ""},
        {"short help", {"-h"}, false, 0, "Usage: talvenor", ""},
        {"version", {"--version"}, false, 0, version.c_str(), ""},
        {"unknown option",
         {"--fullscreen"},
         false,
         2,
         "",
         "talvenor: unknown option '--fullscreen' (try 'talvenor --help')\n"},
        {"a Qt option is not the game's",
         {"-platform"},
         false,
         2,
         "",
         "talvenor: unknown option '-platform' (try 'talvenor --help')\n"},
        {"a file",
         {"game.pgn"},
         false,
         2,
         "",
         "talvenor: unexpected argument 'game.pgn' (try 'talvenor --help')\n"},
        {"more after an option",
         {"--version", "now"},
         false,
         2,
         "",
         "talvenor: unexpected argument 'now' (try 'talvenor --help')\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The program's name takes argv[0], so the row with "--version" and "now" passes a count
        // of 3.
        std::vector<const char*> argv = {"talvenor"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandLineAnswer a = ReadCommandLine(int(argv.size()), argv.data());
        EXPECT_EQ(a.bStartGame, c.bStartGame);
        EXPECT_EQ(a.nExitCode, c.nExitCode);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; an empty prefix accepts any output.
        EXPECT_EQ(a.output.rfind(c.pszOutputStart, 0), 0u) << a.output;
        EXPECT_EQ(a.error, c.pszError);
        // Only the help and version rows get here: they succeed without starting a game, so they
        // must have printed something.
        if (c.nExitCode == 0 && !c.bStartGame) {
            EXPECT_FALSE(a.output.empty());
        }
    }
}

}  // namespace
}  // namespace talvenor
