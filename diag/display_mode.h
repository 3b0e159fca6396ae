// SPDX-License-Identifier: GPL-3.0-or-later
// The display mode: the window owns a fixed 794 x 548 surface for its life, and display-mode
// result codes are named in the log.
#ifndef DIAG_DISPLAY_MODE_H
#define DIAG_DISPLAY_MODE_H

#include <cstdint>

#include "platform/window.h"

namespace talvenor {

// Takes the display mode for the main window hwnd; 1 on success, 0 on failure (logged).
int EnterFullScreenMode(Hwnd hwnd);
// Gives the display mode back; a second call does nothing.
void LeaveFullScreenMode();
// Logs the symbolic name of a display-mode result code ("Unknown Error #n" otherwise); returns 1.
int LogDirectDrawError(int32_t nCode);
// The symbolic name of a result code, or null when none denotes it.
const char* DirectDrawErrorName(int32_t nCode);

}  // namespace talvenor

#endif  // DIAG_DISPLAY_MODE_H
