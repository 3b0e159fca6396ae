// SPDX-License-Identifier: GPL-3.0-or-later
// The drag-and-drop protocol: a press picks a piece of the side to move (any piece in set-up mode)
// and lights its targets, moves drag it keeping the grip point, the release drops it and lets the
// rules judge the move, or set-up mode place it; clicks and keys made while the computer
// answered are dropped.
#include "app/mouse.h"

#include "app/app_state.h"
#include "app/setup_mode.h"
#include "app/typed_entry.h"
#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"
#include "board/slots.h"
#include "board/turn.h"
#include "menu_ids/command_ids.h"
#include "rules/complete_move.h"
#include "rules/rules_state.h"
#include "rules/targets.h"

namespace talvenor {

namespace {

// Picks the lowest on-board slot with a zero overlap counter whose rectangle holds the point.
void PickPiece(int32_t x, int32_t y) {
    for (int nSlot = 0; nSlot < kSlotCount; ++nSlot) {
        if (aPieces[nSlot].nOverlap != 0 || abCaptured[nSlot]) continue;
        aPieces[nSlot].GetRect(rcWork);
        if (!PtInRect(rcWork, x, y)) continue;
        nDragSlot = nSlot;
        rcPickOrigin = rcWork;
        if (!bSetupMode) bPickedIsWhite = IsWhiteSlot(nSlot);
        return;
    }
    nDragSlot = -1;
}

// True, after a beep, when the held piece is not of the side to move.
bool RejectWrongSide() {
    if (bPickedIsWhite != bBlackToMove) return false;
    MessageBeep(-1);
    nDragSlot = -1;
    return true;
}

// Adds nStep to the overlap counter of every on-board sprite that meets rcDragFrom.
void CountOverlaps(int32_t nStep) {
    for (int nSlot = 0; nSlot < kSlotCount; ++nSlot) {
        if (abCaptured[nSlot]) continue;
        Rect r, rcMeet;
        aPieces[nSlot].GetRect(r);
        if (IntersectRect(rcMeet, r, rcDragFrom)) aPieces[nSlot].nOverlap += nStep;
    }
}

// A castling offer and the king and square that turn it into a castling in progress.
struct CastlingIntent {
    int32_t* pOffer;
    int32_t nSquare;
    int nKing;
    int32_t* pInProgress;
};

const CastlingIntent kCastlingIntents[] = {
    {&bCastleOfferWhiteShort, 48, kSlotWhiteKing, &bCastlingWhiteShort},
    {&bCastleOfferBlackShort, 55, kSlotBlackKing, &bCastlingBlackShort},
    {&bCastleOfferWhiteLong, 16, kSlotWhiteKing, &bCastlingWhiteLong},
    {&bCastleOfferBlackLong, 23, kSlotBlackKing, &bCastlingBlackLong},
};

void FinishTargetDisplay(Hwnd hwnd) {
    if (!bTargetsShown) return;
    ClearTargets(hwnd);
    nLastFromSquare = SquareFromPoint(rcPickOrigin.left, rcPickOrigin.top);
    DrawSquareTile(nLastFromSquare, hwnd);
    bTargetsShown = 0;
    const Sprite& held = aPieces[nDragSlot];
    const int32_t q = SquareOfCentre(held.x, held.y, held.nWidth, held.nHeight);
    for (const CastlingIntent& c : kCastlingIntents) {
        if (!*c.pOffer || q != c.nSquare || nDragSlot != c.nKing) continue;
        *c.pInProgress = 1;
        *c.pOffer = 0;
    }
}

void DropPiece(Hwnd hwnd, Menu* pMenu) {
    InsideBoard();
    if (bInsideBoard) {
        const Sprite& held = aPieces[nDragSlot];
        const int32_t d = SquareOfCentre(held.x, held.y, held.nWidth, held.nHeight);
        SquareRect(d);
        if (bSetupMode)
            SetupDropOnBoard(hwnd, d);
        else
            CompleteHumanMove(pMenu, hwnd, AskPromotion);
        return;
    }
    if (bSetupMode) {
        SetupDropOffBoard(hwnd);
        return;
    }
    rcWork = rcPickOrigin;
    int32_t x, y;
    CentreIn(SquareRect(SquareFromPoint(rcPickOrigin.left, rcPickOrigin.top)), rcPickOrigin.Width(),
             rcPickOrigin.Height(), x, y);
    RedrawHeldPiece(x, y, hwnd);
}

}  // namespace

void OnLButtonDown(Hwnd hwnd, int32_t x, int32_t y) {
    bFromOffBoard = 0;
    PickPiece(x, y);
    if (nDragSlot < 0) return;
    if (!bSetupMode && RejectWrongSide()) return;
    InsideBoard();
    if (bInsideBoard) {
        bTargetsShown = 0;
        HighlightPickSquare(hwnd);
        ShowTargets(hwnd);
        bTargetsShown = 1;
    } else if (!bSetupMode) {
        nDragSlot = -1;
        return;
    } else {
        bFromOffBoard = 1;
    }
    aPieces[nDragSlot].GetRect(rcDragFrom);
    CountOverlaps(-1);
    SetCapture(hwnd);
    ClipCursorToClient(hwnd, true);
    nDragOffsetX = x - rcDragFrom.left;
    nDragOffsetY = y - rcDragFrom.top;
}

void OnMouseMove(Hwnd hwnd, int32_t x, int32_t y) {
    if (!bSetupMode) ShowTurnCursor();
    if (nDragSlot < 0) return;
    WindowDc dc(hwnd);
    aPieces[nDragSlot].MoveTo(*dc, x - nDragOffsetX, y - nDragOffsetY);
}

void OnLButtonUp(Hwnd hwnd, Menu* pMenu, int32_t, int32_t) {
    if (nDragSlot < 0) return;
    bCastlingWhiteShort = bCastlingBlackShort = bCastlingWhiteLong = bCastlingBlackLong = 0;
    FinishTargetDisplay(hwnd);
    aPieces[nDragSlot].GetRect(rcWork);
    nLastMovedSlot = nDragSlot;
    DropPiece(hwnd, pMenu);
    // The computer has answered: clicks and keys made during the pause and its turn were made on
    // a board the user had not yet seen (nor heard), and are not played now.
    if (!bSetupMode && IsMenuChecked(pMenu, kCmdHumanVsComputer)) DiscardInput(hwnd);
    ReleaseCapture();
    ClipCursorToClient(hwnd, false);
    aPieces[nDragSlot].GetRect(rcDragFrom);
    CountOverlaps(+1);
    nDragSlot = -1;
    aLegalMap.fill(0);
}

void OnCancelMode(Hwnd hwnd, Menu* pMenu) {
    if (nDragSlot < 0) return;
    // Released where it was picked up: every mode puts such a drop back where it came from (a
    // tray piece in set-up mode into its home cell).
    {
        WindowDc dc(hwnd);
        aPieces[nDragSlot].MoveTo(*dc, rcPickOrigin.left, rcPickOrigin.top);
    }
    OnLButtonUp(hwnd, pMenu, rcPickOrigin.left + nDragOffsetX, rcPickOrigin.top + nDragOffsetY);
}

}  // namespace talvenor
