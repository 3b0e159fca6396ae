// Captured and promoted pieces go to their home cells in the trays.
#include "rules/tray.h"

#include "board/board_state.h"
#include "board/geometry.h"
#include "board/slots.h"
#include "engine/engine_state.h"
#include "rules/rules_state.h"

namespace talvenor {

namespace {

bool IsPlayableSlot(int nSlot) {
    return nSlot >= 0 && nSlot < kPlayableSlotCount;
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
    Sprite& victim = aPieces[nVictim];
    victim.GetRect(rcWork);
    abCaptured[nVictim] = 1;
    abInTray[nVictim] = 1;
    int32_t x, y;
    CentreIn(TrayCellRect(aHomeCell[nVictim]), rcWork.Width(), rcWork.Height(), x, y);
    WindowDc dc(hwnd);
    // The computer's victim slides off its square; the human's square was already repainted.
    if (bComputerTrayMove)
        victim.MoveTo(*dc, x, y);
    else
        victim.Draw(*dc, x, y);
}

void PromotedPawnToTray(int nPawn, Hwnd hwnd) {
    if (!IsPlayableSlot(nPawn)) return;
    Sprite& pawn = aPieces[nPawn];
    pawn.GetRect(rcWork);
    abCaptured[nPawn] = 1;
    abInTray[nPawn] = 1;
    int32_t x, y;
    CentreIn(TrayCellRect(aHomeCell[nPawn]), rcWork.Width(), rcWork.Height(), x, y);
    WindowDc dc(hwnd);
    pawn.Draw(*dc, x, y);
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
