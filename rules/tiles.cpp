// SPDX-License-Identifier: GPL-3.0-or-later
// Square tiles and the redraws of the probed and held pieces that the target passes make.
#include "art/art_state.h"
#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"
#include "engine/attack_maps.h"
#include "engine/directions.h"
#include "platform/resources.h"
#include "rules/rules_state.h"
#include "rules/targets.h"

namespace talvenor {

namespace {

bool IsSlot(int32_t nSlot) {
    return nSlot >= 0 && nSlot < kSlotCount;
}

}  // namespace

void DrawSquareTile(int32_t nSquare, Hwnd hwnd) {
    if (!IsOnBoardSquare(nSquare)) return;
    const Rect& r = SquareRect(nSquare);
    // The plain tiles are loaded for every square painted; the highlighted ones live in the store.
    const BitmapPtr hbmBlack = LoadBitmap("BlackTile");
    const BitmapPtr hbmWhite = LoadBitmap("WhiteTile");
    const Bitmap* pTile = IsDarkSquare(nSquare) ? (bShowTargets ? hbmHiBk.get() : hbmBlack.get())
                                                : (bShowTargets ? hbmHiWh.get() : hbmWhite.get());
    if (pTile == nullptr) return;
    WindowDc dc(hwnd);
    BitBlt(*dc, r.left, r.top, kSquareSize, kSquareSize, *pTile, 0, 0, Rop::Copy);
}

void RedrawProbedPiece(int32_t x, int32_t y, Hwnd hwnd) {
    if (!IsSlot(nProbeSlot)) return;
    WindowDc dc(hwnd);
    aPieces[nProbeSlot].Draw(*dc, x, y);
}

void RedrawHeldPiece(int32_t x, int32_t y, Hwnd hwnd) {
    if (!IsSlot(nDragSlot)) return;
    WindowDc dc(hwnd);
    aPieces[nDragSlot].Draw(*dc, x, y);
}

void HighlightPickSquare(Hwnd hwnd) {
    if (!IsSlot(nDragSlot)) return;
    bShowTargets = 1;
    const int32_t s = ScanSquareOfSlot(nDragSlot);
    if (s >= 0) {
        DrawSquareTile(s, hwnd);
        // Drawn again so that its save-under holds the highlighted tile.
        RedrawHeldPiece(aPieces[nDragSlot].x, aPieces[nDragSlot].y, hwnd);
    }
    bShowTargets = 0;
}

}  // namespace talvenor
