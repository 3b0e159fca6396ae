// SPDX-License-Identifier: GPL-3.0-or-later
// Keys on the board. A piece is picked, carried and dropped by the mouse protocol's handlers
// called at the cells' points, so a keyboard move is judged exactly as a drag would be.
#include "app/keyboard.h"

#include "app/app_state.h"
#include "app/board_cursor.h"
#include "app/mouse.h"
#include "app/typed_entry.h"
#include "art/sprite.h"
#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"

namespace talvenor {

namespace {

bool IsArrow(uint32_t nKey) {
    return nKey == kVkLeft || nKey == kVkRight || nKey == kVkUp || nKey == kVkDown;
}

// The mouse holds a piece: the keyboard leaves it alone, Escape aside.
bool MouseHolds() {
    return nDragSlot >= 0 && !bKeyHeld;
}

}  // namespace

bool PickCell(Hwnd hwnd, int32_t nCell) {
    const Rect r = CursorCellRect(nCell);
    OnLButtonDown(hwnd, r.left + r.Width() / 2, r.top + r.Height() / 2);
    bKeyHeld = nDragSlot >= 0;
    return bKeyHeld;
}

void CarryToCell(Hwnd hwnd, int32_t nCell) {
    if (!bKeyHeld || nDragSlot < 0) return;
    const Sprite& held = aPieces[nDragSlot];
    int32_t x, y;
    CentreIn(CursorCellRect(nCell), held.nWidth, held.nHeight, x, y);
    OnMouseMove(hwnd, x + nDragOffsetX, y + nDragOffsetY);
}

void DropKeyHeld(Hwnd hwnd, Menu* pMenu) {
    if (!bKeyHeld) return;
    bKeyHeld = 0;
    const Sprite& held = aPieces[nDragSlot];
    OnLButtonUp(hwnd, pMenu, held.x + nDragOffsetX, held.y + nDragOffsetY);
}

void PutHeldPieceBack(Hwnd hwnd, Menu* pMenu) {
    bKeyHeld = 0;
    OnCancelMode(hwnd, pMenu);
}

void OnKeyDown(Hwnd hwnd, Menu* pMenu, uint32_t nKey) {
    if (nKey == kVkEscape) {
        PutHeldPieceBack(hwnd, pMenu);
        ClearTypedMove(hwnd, pMenu);
        return;
    }
    if (nKey == kVkBack) {
        EraseTypedCharacter(hwnd, pMenu);
        return;
    }
    if (!sTypedMove.empty() && (nKey == kVkReturn || nKey == kVkSpace)) {
        if (nKey == kVkReturn)
            PlayTypedMove(hwnd, pMenu);
        else
            TypeCharacter(hwnd, pMenu, ' ');
        return;
    }
    if (MouseHolds()) return;
    // Out of set-up mode the trays hold nothing to pick up: the cursor stays on the board.
    if (!bSetupMode && !bKeyHeld) nCursorCell = CursorStep(nCursorCell, 0, false);
    if (IsArrow(nKey)) {
        // The first key shows the cursor where it is; the next ones move it.
        if (bCursorActive) nCursorCell = CursorStep(nCursorCell, nKey, bSetupMode != 0);
        bCursorActive = 1;
        CarryToCell(hwnd, nCursorCell);
        return;
    }
    if (nKey != kVkReturn && nKey != kVkSpace) return;
    bCursorActive = 1;
    if (bKeyHeld)
        DropKeyHeld(hwnd, pMenu);
    else
        PickCell(hwnd, nCursorCell);
}

void OnChar(Hwnd hwnd, Menu* pMenu, uint32_t nChar) {
    TypeCharacter(hwnd, pMenu, nChar);
}

}  // namespace talvenor
