// SPDX-License-Identifier: GPL-3.0-or-later
// Square probes over the sprites: a piece stands where its centre lies.
#include "board/probes.h"

#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"
#include "board/slots.h"

namespace talvenor {

namespace {

// Set-up mode asks only about the game pieces and the queen and bishop reserves' range.
constexpr int kOtherPieceSlotLimit = 64;

bool CentreIn(int nSlot, const Rect& r) {
    const Sprite& s = aPieces[nSlot];
    return PtInRect(r, s.x + s.nWidth / 2, s.y + s.nHeight / 2);
}

void Found(int nSlot) {
    bProbeOccupied = 1;
    nProbeSlot = nSlot;
    nProbeX = aPieces[nSlot].x;
    nProbeY = aPieces[nSlot].y;
}

// Step 3 of the probes: the first on-board slot in the square; true when one was found.
bool ScanSlots(const Rect& r, bool bRookFlags) {
    for (int nSlot = 0; nSlot < kSlotCount; ++nSlot) {
        if (abCaptured[nSlot] || !CentreIn(nSlot, r)) continue;
        Found(nSlot);
        if (bRookFlags) {
            bProbeRookA1 = nSlot == kSlotRookA1;
            bProbeRookH1 = nSlot == kSlotRookH1;
            bProbeRookA8 = nSlot == kSlotRookA8;
            bProbeRookH8 = nSlot == kSlotRookH8;
        }
        return true;
    }
    return false;
}

void ClearFlags() {
    bProbeOccupied = 0;
    bProbeRookA1 = bProbeRookH1 = bProbeRookA8 = bProbeRookH8 = 0;
}

}  // namespace

void ProbeSquareForMove(int32_t nSquare) {
    ClearFlags();
    bProbeIsSelf = 0;
    const Rect r = SquareRect(nSquare);
    if (nDragSlot >= 0 && nDragSlot < kSlotCount && !abCaptured[nDragSlot] && CentreIn(nDragSlot, r)) {
        bProbeIsSelf = 1;
        Found(nDragSlot);
    } else {
        ScanSlots(r, true);
    }
    bProbeIsWhite = bProbeOccupied ? IsWhiteSlot(nProbeSlot) : 0;
}

void ProbeSquare(int32_t nSquare) {
    ClearFlags();
    ScanSlots(SquareRect(nSquare), false);
    bProbeIsWhite = bProbeOccupied ? IsWhiteSlot(nProbeSlot) : 0;
}

bool SquareHasOtherPiece(int32_t nSquare) {
    const Rect r = SquareRect(nSquare);
    for (int nSlot = 0; nSlot < kOtherPieceSlotLimit; ++nSlot)
        if (nSlot != nDragSlot && CentreIn(nSlot, r)) return true;
    return false;
}

}  // namespace talvenor
