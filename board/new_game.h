// The full game reset, the slots' pictures and the first layout of the initial position.
#ifndef BOARD_NEW_GAME_H
#define BOARD_NEW_GAME_H

#include "platform/menu.h"
#include "platform/raster.h"
#include "platform/window.h"

namespace talvenor {

// Gives slots 0-105 the art of their colour and kind (at (0, 0)) and marks 32-120 off the board.
void AssignPieceArt();
// Draws slots 0-31 centred on their start squares and sets bBoardPlaced.
void LayOutInitialPosition(Dc& dc);
// Returns the whole game to the state of a fresh start; draws nothing.
void NewGame(Hwnd hwnd, Menu* pMenu);

}  // namespace talvenor

#endif  // BOARD_NEW_GAME_H
