// SPDX-License-Identifier: GPL-3.0-or-later
// The walkers the target generators are made of: slides, single steps, and the per-square work
// of both passes.
#ifndef RULES_WALKERS_H
#define RULES_WALKERS_H

#include <cstdint>

#include "engine/directions.h"
#include "platform/window.h"

namespace talvenor {

// The held piece's square for this pass: taken from its sprite (and stored in nPickSquare) in the
// highlight pass, nPickSquare in the clear pass; -1 when the sprite's corner is off the board.
int32_t PassSquare();
// True when the last probe found a piece the mover of colour bWhite may capture.
bool ProbeFoundEnemy(bool bWhite);
// True when the last probe found a piece that is not the held one.
bool ProbeFoundOther();
// Lights square t as a destination (tile, aTargetMap, aLegalMap).
void LightTarget(int32_t t, Hwnd hwnd);
// Lights the enemy just probed on t as a victim (tile, piece redrawn, aCaptureSlot, aTargetMap,
// aLegalMap); a pawn's diagonal capture is exactly this.
void LightProbedVictim(int32_t t, Hwnd hwnd);
// Lights the enemy just probed on t as a capture by a piece other than a pawn (also aCaptureMap).
void LightCapture(int32_t t, Hwnd hwnd);
// Clear pass: probes t, paints it plain and redraws a piece other than the held one there.
void RepaintVisitedSquare(int32_t t, Hwnd hwnd);
// The clear pass on one visited square whose aTargetMap entry is set.
void ClearVisitedSquare(int32_t t, Hwnd hwnd);
// Slides from s along d in the pass bShowTargets selects.
void SlideWalk(int32_t s, const Direction& d, bool bWhite, Hwnd hwnd);
// One jump or king step from s along d (when it stays on the board) in the current pass.
void StepWalk(int32_t s, const Direction& d, bool bWhite, Hwnd hwnd);

}  // namespace talvenor

#endif  // RULES_WALKERS_H
