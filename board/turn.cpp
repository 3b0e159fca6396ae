// SPDX-License-Identifier: GPL-3.0-or-later
// Turn changes and the turn cursor.
#include "board/turn.h"

#include "board/board_state.h"
#include "board/drag_state.h"
#include "platform/window.h"

namespace talvenor {

void ShowTurnCursor() {
    hCursor = LoadCursor(bBlackToMove ? "BKCursor" : "WhCursor");
    SetCursor(hCursor);
}

void ToggleTurn() {
    bBlackToMove = !bBlackToMove;
    ShowTurnCursor();
}

}  // namespace talvenor
