// SPDX-License-Identifier: GPL-3.0-or-later
// The application shell's process-wide state: the window and menu handles, the mouse protocol's
// own part of a drag, and the mode flags.
#ifndef APP_APP_STATE_H
#define APP_APP_STATE_H

#include <cstdint>

#include "platform/menu.h"
#include "platform/raster.h"
#include "platform/window.h"

namespace talvenor {

// ---- window -----------------------------------------------------------------------------------
extern Hwnd hwndMain;
extern Menu* hMenuMain;  // refreshed at every message

// ---- the drag in progress (the held slot itself: board/drag_state.h) -------------------------
extern Rect rcDragFrom;       // held sprite's rectangle at the press and after the drop
extern int32_t nDragOffsetX;  // mouse minus sprite corner at the press
extern int32_t nDragOffsetY;
extern int32_t bPickedIsWhite;
extern int32_t bTargetsShown;
extern int32_t bFromOffBoard;

// ---- modes ------------------------------------------------------------------------------------
extern int32_t bSetupMode;  // 1 while Set Up Board is the checked mode
extern int32_t bShowIntro;  // 1 until the start-up screen has been shown

// Gives the mouse protocol's flags their reset value (the mode flags and handles are kept).
void ResetMouseState();

}  // namespace talvenor

#endif  // APP_APP_STATE_H
