// SPDX-License-Identifier: GPL-3.0-or-later
// The program's few command-line options: --help and --version, read before anything else starts.
#ifndef APP_COMMAND_LINE_H
#define APP_COMMAND_LINE_H

#include <string>

namespace talvenor {

// What the command line asks for: to start the game, or to print a text and end with a status.
struct CommandLineAnswer {
    bool bStartGame = true;
    int nExitCode = 0;
    std::string output;  // for standard output
    std::string error;   // for standard error, one line
};

// Reads the arguments after the program's name: none starts the game; "--help" or "-h" and
// "--version" print and end with 0; anything else is a one-line error ending with 2.
CommandLineAnswer ReadCommandLine(int argc, const char* const* argv);

}  // namespace talvenor

#endif  // APP_COMMAND_LINE_H
