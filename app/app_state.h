// The application shell's process-wide state: the window and menu handles, the drag in progress,
// the mode flags and the cursor.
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

// ---- the drag in progress ---------------------------------------------------------------------
extern int32_t nDragSlot;       // slot held by the mouse, -1 when none
extern Rect rcPickOrigin;       // held sprite's rectangle when it was picked up
extern Rect rcDragFrom;         // held sprite's rectangle at the press and after the drop
extern int32_t nDragOffsetX;    // mouse minus sprite corner at the press
extern int32_t nDragOffsetY;
extern int32_t bPickedIsWhite;
extern int32_t bTargetsShown;
extern int32_t bFromOffBoard;
extern int32_t nLastMovedSlot;
extern int32_t nLastFromSquare;
extern Hcursor hCursor;         // the cursor last loaded

// ---- modes ------------------------------------------------------------------------------------
extern int32_t bSetupMode;  // 1 while Set Up Board is the checked mode
extern int32_t bShowIntro;  // 1 until the start-up screen has been shown

// Gives the drag state its reset value (the mode flags and handles are kept).
void ResetDragState();

}  // namespace talvenor

#endif  // APP_APP_STATE_H
