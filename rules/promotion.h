// SPDX-License-Identifier: GPL-3.0-or-later
// A pawn on its last column becomes the piece its side chooses, taken from the reserves.
#ifndef RULES_PROMOTION_H
#define RULES_PROMOTION_H

#include <cstdint>

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Shows the promotion box of one colour modally; its button sets that colour's choice flag.
using PromotionBox = void (*)(Hwnd hwnd, bool bWhite);

// Replaces the promoting pawn on nSquare (odd: White's, even: Black's) by the chosen reserve
// piece, asking the human through pBox (the computer never asks); the human's new piece is left
// in nDragSlot, the computer's in nComputerSlot. False, with the pawn left on the square, when
// no piece was chosen or the colour's reserves are used up.
bool PromotePawn(int32_t nSquare, Hwnd hwnd, Menu* pMenu, PromotionBox pBox);

}  // namespace talvenor

#endif  // RULES_PROMOTION_H
