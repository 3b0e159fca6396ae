// SPDX-License-Identifier: GPL-3.0-or-later
// Set-up mode: the tray layout, and the drops that place, refuse or put away a piece. Tray
// pieces are on the board in the sense of the probes (they can be picked) but their corners lie
// off the board, so no scan or square map ever counts them.
#include "app/setup_mode.h"

#include "app/app_state.h"
#include "app/painting.h"
#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"
#include "board/probes.h"
#include "board/slots.h"
#include "rules/complete_move.h"
#include "rules/targets.h"

namespace talvenor {

namespace {

// Draws the held piece centred on square s, taking its size from rSize.
void DrawHeldOn(int32_t s, const Rect& rSize, Hwnd hwnd) {
    int32_t x, y;
    CentreIn(SquareRect(s), rSize.Width(), rSize.Height(), x, y);
    RedrawHeldPiece(x, y, hwnd);
}

// A piece lifted from a tray is still drawn where it was let go.
void LiftTrayPiece(Hwnd hwnd) {
    WindowDc dc(hwnd);
    aPieces[nDragSlot].Restore(*dc);
}

}  // namespace

void LayOutSetupTrays(Hwnd hwnd, Menu* pMenu) {
    bBlackToMove = 0;
    // One DC around the whole layout: the screen gets the finished trays, not 96 steps.
    WindowDc dc(hwnd);
    DrawBackground(pMenu);
    for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot) {
        Sprite& s = aPieces[nSlot];
        int32_t x, y;
        CentreIn(TrayCellRect(aHomeCell[nSlot]), s.nWidth, s.nHeight, x, y);
        s.Draw(*dc, x, y);
    }
}

void ReturnToHomeCell(int nSlot, Hwnd hwnd) {
    if (!IsPlayableSlot(nSlot)) return;
    Sprite& s = aPieces[nSlot];
    int32_t x, y;
    CentreIn(TrayCellRect(aHomeCell[nSlot]), s.nWidth, s.nHeight, x, y);
    WindowDc dc(hwnd);
    s.Draw(*dc, x, y);
}

void SetupDropOnBoard(Hwnd hwnd, int32_t d) {
    if (!IsPlayableSlot(nDragSlot)) return;
    // A piece this one could take has been sent to its tray by the clear pass: d is free then.
    const bool bFree = d >= 0 && !SquareHasOtherPiece(d);
    if (bFromOffBoard) {
        LiftTrayPiece(hwnd);
        if (bFree)
            DrawHeldOn(d, rcWork, hwnd);
        else
            ReturnToHomeCell(nDragSlot, hwnd);
        return;
    }
    if (bFree) {
        DrawHeldOn(d, rcWork, hwnd);
        MoveCastlingRooks(hwnd);
        return;
    }
    rcWork = rcPickOrigin;
    DrawHeldOn(SquareFromPoint(rcPickOrigin.left, rcPickOrigin.top), rcPickOrigin, hwnd);
}

void SetupDropOffBoard(Hwnd hwnd) {
    if (!IsPlayableSlot(nDragSlot)) return;
    if (bFromOffBoard) LiftTrayPiece(hwnd);
    ReturnToHomeCell(nDragSlot, hwnd);
}

}  // namespace talvenor
