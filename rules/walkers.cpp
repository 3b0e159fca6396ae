// SPDX-License-Identifier: GPL-3.0-or-later
// Slides and steps of the target passes, and what each pass does on a square it visits.
#include "rules/walkers.h"

#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/probes.h"
#include "engine/attack_maps.h"
#include "rules/rules_state.h"
#include "rules/targets.h"
#include "rules/tray.h"

namespace talvenor {

// A walk runs in one of two passes: with bShowTargets set it probes squares and lights the ones
// the held piece may reach, with it clear it repaints those aTargetMap still marks.
// ProbeSquareForMove leaves its finding in shared globals, so the ProbeFound tests and the victim
// lighting hold only for the square probed last. The highlight pass stores the start square in
// nPickSquare because the clear pass must walk from there even after the sprite has moved.
int32_t PassSquare() {
    if (bShowTargets) nPickSquare = ScanSquareOfSlot(nDragSlot);
    return IsOnBoardSquare(nPickSquare) ? nPickSquare : -1;
}

bool ProbeFoundEnemy(bool bWhite) {
    return bProbeOccupied && (bProbeIsWhite != 0) != bWhite;
}

bool ProbeFoundOther() {
    return bProbeOccupied && !bProbeIsSelf;
}

void LightTarget(int32_t t, Hwnd hwnd) {
    DrawSquareTile(t, hwnd);
    aTargetMap[t] = 1;
    aLegalMap[t] = 1;
}

void LightProbedVictim(int32_t t, Hwnd hwnd) {
    const int32_t nVictim = nProbeSlot, x = nProbeX, y = nProbeY;
    DrawSquareTile(t, hwnd);
    RedrawProbedPiece(x, y, hwnd);
    // Later probes overwrite nProbeSlot, so the victim is kept per square for CaptureToTray to
    // find.
    aCaptureSlot[t] = nVictim;
    aTargetMap[t] = 1;
    aLegalMap[t] = 1;
}

void LightCapture(int32_t t, Hwnd hwnd) {
    LightProbedVictim(t, hwnd);
    aCaptureMap[t] = 1;
}

void RepaintVisitedSquare(int32_t t, Hwnd hwnd) {
    ProbeSquareForMove(t);
    DrawSquareTile(t, hwnd);
    if (ProbeFoundOther()) RedrawProbedPiece(nProbeX, nProbeY, hwnd);
}

void ClearVisitedSquare(int32_t t, Hwnd hwnd) {
    RepaintVisitedSquare(t, hwnd);
    // The held piece standing on a square lit as a capture means it was dropped there. This must
    // come before aCaptureMap is cleared below; a pawn's diagonal capture never sets that map and
    // so is not taken here.
    if (bProbeOccupied && bProbeIsSelf && aCaptureMap[t]) CaptureToTray(t, hwnd);
    aTargetMap[t] = 0;
    aCaptureMap[t] = 0;
}

void SlideWalk(int32_t s, const Direction& d, bool bWhite, Hwnd hwnd) {
    const int32_t n = StepsToEdge(s, d);
    for (int32_t k = 1; k <= n; ++k) {
        // With s = 10, an offset of 8 and n = 3 the slide visits 18, 26 and 34.
        const int32_t t = s + k * d.nOffset;
        if (!bShowTargets) {
            // The clear pass runs on to the edge and acts only where a target was lit.
            if (aTargetMap[t]) ClearVisitedSquare(t, hwnd);
            continue;
        }
        ProbeSquareForMove(t);
        if (!bProbeOccupied) {
            LightTarget(t, hwnd);
            continue;
        }
        if (ProbeFoundEnemy(bWhite)) LightCapture(t, hwnd);
        // Any piece ends the slide; one of the mover's own colour ends it unlit.
        return;
    }
}

void StepWalk(int32_t s, const Direction& d, bool bWhite, Hwnd hwnd) {
    if (!StepsStayOnBoard(s, d)) return;
    const int32_t t = s + d.nOffset;
    if (!bShowTargets) {
        if (aTargetMap[t]) ClearVisitedSquare(t, hwnd);
        return;
    }
    ProbeSquareForMove(t);
    if (!bProbeOccupied)
        LightTarget(t, hwnd);
    else if (ProbeFoundEnemy(bWhite))
        LightCapture(t, hwnd);
}

}  // namespace talvenor
