// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces leaving the board for their tray cells, and the plain sprite draws a move ends with.
#ifndef RULES_TRAY_H
#define RULES_TRAY_H

#include <cstdint>

#include "platform/window.h"

namespace talvenor {

// Sends the piece named in aCaptureSlot[nSquare] to its tray home cell and records the capture
// in the human's or (with bComputerTrayMove) the computer's half of the last-move record.
void CaptureToTray(int32_t nSquare, Hwnd hwnd);
// Shows a promoted pawn in its tray home cell, off the board; no capture is recorded.
void PromotedPawnToTray(int nPawn, Hwnd hwnd);
// Draws nComputerSlot at (x, y).
void DrawComputerPieceAt(int32_t x, int32_t y, Hwnd hwnd);
// Draws any slot at (x, y).
void DrawSlotAt(int nSlot, int32_t x, int32_t y, Hwnd hwnd);

}  // namespace talvenor

#endif  // RULES_TRAY_H
