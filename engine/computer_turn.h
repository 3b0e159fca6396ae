// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's turn in Human vs Computer: Black's reply carried out on the screen, with its
// capture, promotion, en passant records and the verdicts on the new position.
#ifndef ENGINE_COMPUTER_TURN_H
#define ENGINE_COMPUTER_TURN_H

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Black's complete reply to the human's move; does nothing unless the mode is Human vs
// Computer, and after a refused move only hands the turn back.
void ComputerTurn(Menu* pMenu, Hwnd hwnd);
// Waits a quarter of a second without handling any message.
void PauseQuarterSecond();

}  // namespace talvenor

#endif  // ENGINE_COMPUTER_TURN_H
