// A pawn on its last column becomes the piece its side chooses, taken from the reserves.
#ifndef RULES_PROMOTION_H
#define RULES_PROMOTION_H

#include <cstdint>

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Replaces the promoting pawn on nSquare (odd: White's, even: Black's) by the chosen reserve
// piece; the human's new piece is left in nDragSlot, the computer's in nComputerSlot.
void PromotePawn(int32_t nSquare, Hwnd hwnd, Menu* pMenu);

}  // namespace talvenor

#endif  // RULES_PROMOTION_H
