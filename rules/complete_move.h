// SPDX-License-Identifier: GPL-3.0-or-later
// Completing the human's move at the release: the drop judged, the piece settled or put back,
// promotion, the castling rook, the records castling, en passant and undo read, and the turn.
#ifndef RULES_COMPLETE_MOVE_H
#define RULES_COMPLETE_MOVE_H

#include "platform/menu.h"
#include "platform/window.h"
#include "rules/promotion.h"

namespace talvenor {

// Judges the drop of nDragSlot on the square in rcSquare: puts an illegal drop back on its origin
// square, or completes the move (a promotion asked through pBox) and hands the turn over.
void CompleteHumanMove(Menu* pMenu, Hwnd hwnd, PromotionBox pBox);
// Counts a completed move of a king or corner rook; the second marks it as moved.
void CountKingRookMoves();
// Takes back the count of a king's or corner rook's move while it is not yet marked as moved.
void UncountKingRookMove(int nSlot);
// Closes the capture record of the move (-1 when it captured nothing) and toggles the turn.
void SettleCaptureAndTurn(Menu* pMenu);
// Moves the rook of each castling in progress beside its king and marks that castling done.
void MoveCastlingRooks(Hwnd hwnd);

}  // namespace talvenor

#endif  // RULES_COMPLETE_MOVE_H
