// SPDX-License-Identifier: GPL-3.0-or-later
// The slots' pictures and the first layout of the initial position.
#ifndef BOARD_LAYOUT_H
#define BOARD_LAYOUT_H

#include "platform/raster.h"

namespace talvenor {

// Gives slots 0-105 the art of their colour and kind (at (0, 0)) and marks 32-120 off the board.
void AssignPieceArt();
// Draws slots 0-31 centred on their start squares and sets bBoardPlaced.
void LayOutInitialPosition(Dc& dc);

}  // namespace talvenor

#endif  // BOARD_LAYOUT_H
