// Turn changes and the turn cursor.
#include "board/turn.h"

#include "app/app_state.h"
#include "board/board_state.h"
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
