// SPDX-License-Identifier: GPL-3.0-or-later
// The application shell's process-wide state: the window and menu handles, the mouse protocol's
// own part of a drag, and the mode flags.
#ifndef APP_APP_STATE_H
#define APP_APP_STATE_H

#include <cstdint>
#include <string>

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

// ---- the keyboard ----------------------------------------------------------------------------
extern int32_t nCursorCell;      // the keyboard cursor: square 0-63, or 64 + a tray cell 0-31
extern int32_t bCursorActive;    // a board key was used since the mouse last pressed on the board
extern int32_t bKeyHeld;         // the held piece was picked up with the keyboard
extern int32_t nTypedPromotion;  // the kind a typed move promotes to; -1: the box asks
extern std::string sTypedMove;   // the move being typed, UTF-8

// ---- modes ------------------------------------------------------------------------------------
extern int32_t bSetupMode;  // 1 while Set Up Board is the checked mode
extern int32_t bShowIntro;  // 1 until the start-up screen has been shown

// Gives the mouse protocol's and the keyboard's flags and the typed move their reset value (the
// mode flags, the handles and the keyboard cursor are kept).
void ResetMouseState();

}  // namespace talvenor

#endif  // APP_APP_STATE_H
