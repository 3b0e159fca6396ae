// SPDX-License-Identifier: GPL-3.0-or-later
// The drag in progress as the board and the rules see it: the held slot, where it was picked up,
// what the last release moved, and the cursor. The mouse protocol in app/ drives it.
#ifndef BOARD_DRAG_STATE_H
#define BOARD_DRAG_STATE_H

#include <cstdint>

#include "platform/raster.h"
#include "platform/window.h"

namespace talvenor {

// ---- the held piece ---------------------------------------------------------------------------
extern int32_t nDragSlot;  // slot held by the mouse, -1 when none
extern Rect rcPickOrigin;  // held sprite's rectangle when it was picked up

// ---- the last release -------------------------------------------------------------------------
extern int32_t nLastMovedSlot;   // slot dropped by the last release
extern int32_t nLastFromSquare;  // square it came from, when its targets were shown

// ---- cursor -----------------------------------------------------------------------------------
extern Hcursor hCursor;  // the cursor last loaded

// Gives the held slot and the last-release record their reset value (the cursor is kept).
void ResetDragState();

}  // namespace talvenor

#endif  // BOARD_DRAG_STATE_H
