// SPDX-License-Identifier: GPL-3.0-or-later
// Taking back the last move, one level deep: the human's move, and in Human vs Computer the
// computer's reply with it.
#ifndef RULES_UNDO_H
#define RULES_UNDO_H

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Puts the pieces of the last move (two moves after a computer's reply) back from the last-move
// record, captures and promotions included, takes back a castling not yet permanent, rewinds the
// en passant records and grays "&Undo Last Move"; does nothing while bNothingToUndo is set.
void UndoLastMove(Menu* pMenu, Hwnd hwnd);

}  // namespace talvenor

#endif  // RULES_UNDO_H
