// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the game itself takes no arguments; the two options every desktop program
// answers are handled before the single-instance lock or the window system is touched.
#include "app/command_line.h"

#include "platform/install_paths.h"
#include "platform/translation.h"

namespace talvenor {

namespace {

constexpr char kUsage[] = N_(
    "Usage: talvenor [--help | --version]\n"
    "\n"
    "Talvenor, a chess game on a sideways board: play White against the computer, two people at\n"
    "one mouse, or set up a position. Every setting lives in the menus; the game takes no\n"
    "arguments. Only one copy runs per display: starting it again brings the first to the front.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n");
constexpr char kUnknownOption[] = N_("talvenor: unknown option '%s' (try 'talvenor --help')\n");
constexpr char kUnexpectedArgument[] =
    N_("talvenor: unexpected argument '%s' (try 'talvenor --help')\n");

}  // namespace

CommandLineAnswer ReadCommandLine(int argc, const char* const* argv) {
    CommandLineAnswer answer;
    if (argc <= 1) return answer;
    const std::string first = argv[1] != nullptr ? argv[1] : "";
    answer.bStartGame = false;
    if (argc == 2 && (first == "--help" || first == "-h")) {
        answer.output = Translate(kUsage);
    } else if (argc == 2 && first == "--version") {
        answer.output = std::string("talvenor ") + kProgramVersion + "\n";
    } else {
        // A word after a known option, or any word but those options, is refused.
        const bool bKnown = first == "--help" || first == "-h" || first == "--version";
        const std::string word = bKnown ? argv[2] : first;
        const bool bOption = !bKnown && !word.empty() && word[0] == '-';
        answer.nExitCode = 2;
        answer.error = TranslateWith(bOption ? kUnknownOption : kUnexpectedArgument, word);
    }
    return answer;
}

}  // namespace talvenor
