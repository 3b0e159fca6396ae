// SPDX-License-Identifier: GPL-3.0-or-later
// Captured and promoted pieces go to their home cells in the trays.
#include "rules/tray.h"

#include "board/board_state.h"
#include "board/geometry.h"
#include "board/glide.h"
#include "board/slots.h"
#include "engine/engine_state.h"
#include "rules/rules_state.h"

namespace talvenor {

namespace {

// Marks the slot as shown in its tray and draws it centred in its home cell, gliding it there
// from where it stands when bGlide is set.
void PutInHomeCell(int nSlot, Hwnd hwnd, bool bGlide) {
    Sprite& sprite = aPieces[nSlot];
    sprite.GetRect(rcWork);
    abCaptured[nSlot] = 1;
    abInTray[nSlot] = 1;
    int32_t x, y;
    CentreIn(TrayCellRect(aHomeCell[nSlot]), rcWork.Width(), rcWork.Height(), x, y);
    if (bGlide) {
        GlideSprite(sprite, hwnd, x, y);
        return;
    }
    WindowDc dc(hwnd);
    sprite.Draw(*dc, x, y);
}

}  // namespace

void CaptureToTray(int32_t nSquare, Hwnd hwnd) {
    if (nSquare < 0 || nSquare >= kSquareCount) return;
    const int nVictim = aCaptureSlot[nSquare];
    if (!IsPlayableSlot(nVictim)) return;
    if (bComputerTrayMove) {
        nComputerCaptureSlot = nVictim;
        nComputerCaptureSquare = nSquare;
    } else {
        nHumanCaptureSlot = nVictim;
        nHumanCaptureSquare = nSquare;
        bHumanCaptured = 1;
    }
    // The computer's victim glides off its square; the human's square was already repainted.
    PutInHomeCell(nVictim, hwnd, bComputerTrayMove);
}

void PromotedPawnToTray(int nPawn, Hwnd hwnd) {
    if (IsPlayableSlot(nPawn)) PutInHomeCell(nPawn, hwnd, false);
}

void DrawComputerPieceAt(int32_t x, int32_t y, Hwnd hwnd) {
    DrawSlotAt(nComputerSlot, x, y, hwnd);
}

void DrawSlotAt(int nSlot, int32_t x, int32_t y, Hwnd hwnd) {
    if (nSlot < 0 || nSlot >= kSlotCount) return;
    WindowDc dc(hwnd);
    aPieces[nSlot].Draw(*dc, x, y);
}

}  // namespace talvenor
