// SPDX-License-Identifier: GPL-3.0-or-later
// Definitions of the application shell's state, each with its reset value.
#include "app/app_state.h"

namespace talvenor {

Hwnd hwndMain = nullptr;
Menu* hMenuMain = nullptr;

Rect rcDragFrom;
int32_t nDragOffsetX = 0;
int32_t nDragOffsetY = 0;
int32_t bPickedIsWhite = 0;
int32_t bTargetsShown = 0;
int32_t bFromOffBoard = 0;

int32_t nCursorCell = 33;  // e2, under White's king's pawn
int32_t bCursorActive = 0;
int32_t bKeyHeld = 0;
int32_t nTypedPromotion = -1;
std::string sTypedMove;

int32_t bSetupMode = 0;
int32_t bShowIntro = 1;

void ResetMouseState() {
    bPickedIsWhite = 0;
    bTargetsShown = 0;
    bFromOffBoard = 0;
    bKeyHeld = 0;
    nTypedPromotion = -1;
    sTypedMove.clear();
}

}  // namespace talvenor
