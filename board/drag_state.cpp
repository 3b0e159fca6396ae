// SPDX-License-Identifier: GPL-3.0-or-later
// Definitions of the drag state, each with its reset value.
#include "board/drag_state.h"

namespace talvenor {

int32_t nDragSlot = -1;
Rect rcPickOrigin;
int32_t nLastMovedSlot = -1;
int32_t nLastFromSquare = -1;
Hcursor hCursor = nullptr;

void ResetDragState() {
    nDragSlot = -1;
    nLastMovedSlot = -1;
    nLastFromSquare = -1;
}

}  // namespace talvenor
