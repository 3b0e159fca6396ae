// SPDX-License-Identifier: GPL-3.0-or-later
// The program's frame: start-up, the main window and the procedure every message goes through.
#ifndef APP_MAIN_WINDOW_H
#define APP_MAIN_WINDOW_H

#include <cstdint>

#include "platform/window.h"

namespace talvenor {

// The main window procedure.
intptr_t MainWndProc(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// Creates the main window, loads the Traditional art, gives the slots their pictures and shows it.
bool CreateMainWindow();
// The entry point: single instance, window, message loop; returns the exit code (1 when the
// window system or the window cannot be had).
int TalvenorMain(int argc, char** argv);

}  // namespace talvenor

#endif  // APP_MAIN_WINDOW_H
