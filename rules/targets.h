// SPDX-License-Identifier: GPL-3.0-or-later
// The squares a held piece may move to: the highlight pass at pick-up, the clear pass at the
// release (which also completes captures and notes en passant and promotion), and their tiles.
#ifndef RULES_TARGETS_H
#define RULES_TARGETS_H

#include <cstdint>

#include "platform/window.h"

namespace talvenor {

// Paints the held piece's own square highlighted and draws the piece again on it.
void HighlightPickSquare(Hwnd hwnd);
// Runs the highlight pass for the slot in nDragSlot: lights its targets and fills the maps.
void ShowTargets(Hwnd hwnd);
// Takes the held sprite off the screen and runs the clear pass for nDragSlot.
void ClearTargets(Hwnd hwnd);
// Paints one square with its plain tile, or its highlighted one while bShowTargets is set.
void DrawSquareTile(int32_t nSquare, Hwnd hwnd);
// Draws the slot in nProbeSlot at (x, y).
void RedrawProbedPiece(int32_t x, int32_t y, Hwnd hwnd);
// Draws the slot in nDragSlot at (x, y).
void RedrawHeldPiece(int32_t x, int32_t y, Hwnd hwnd);

// The generators: each runs the pass bShowTargets selects for the held piece of its kind.
void WhitePawnTargets(Hwnd hwnd);
void BlackPawnTargets(Hwnd hwnd);
void WhiteRookTargets(Hwnd hwnd);
void BlackRookTargets(Hwnd hwnd);
void WhiteKnightTargets(Hwnd hwnd);
void BlackKnightTargets(Hwnd hwnd);
void WhiteBishopTargets(Hwnd hwnd);
void BlackBishopTargets(Hwnd hwnd);
void WhiteQueenTargets(Hwnd hwnd);
void BlackQueenTargets(Hwnd hwnd);
void WhiteKingTargets(Hwnd hwnd);
void BlackKingTargets(Hwnd hwnd);

}  // namespace talvenor

#endif  // RULES_TARGETS_H
