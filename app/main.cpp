// SPDX-License-Identifier: GPL-3.0-or-later
// Talvenor, a chess game: the process entry point.
#include "app/main_window.h"

int main(int argc, char** argv) { return talvenor::TalvenorMain(argc, argv); }
