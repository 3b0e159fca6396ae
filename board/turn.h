// SPDX-License-Identifier: GPL-3.0-or-later
// The turn: whose move it is, shown by the cursor.
#ifndef BOARD_TURN_H
#define BOARD_TURN_H

namespace talvenor {

// Hands the move to the other side and shows that side's cursor at once.
void ToggleTurn();
// Loads and shows the cursor of the side to move ("BKCursor" or "WhCursor").
void ShowTurnCursor();

}  // namespace talvenor

#endif  // BOARD_TURN_H
