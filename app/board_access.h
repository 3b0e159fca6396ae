// SPDX-License-Identifier: GPL-3.0-or-later
// The board as a screen reader reads it: the grid of the squares and the trays' cells, each named
// by its place and what stands there, with the held piece and its legal moves, and the keyboard
// cursor's cell as the focus.
#ifndef APP_BOARD_ACCESS_H
#define APP_BOARD_ACCESS_H

#include "platform/accessible.h"
#include "platform/window.h"

namespace talvenor {

// The grid as the game stands now.
AccessibleBoard DescribeBoard();
// Shows DescribeBoard's grid to assistive technology.
void UpdateBoardAccess(Hwnd hwnd);

}  // namespace talvenor

#endif  // APP_BOARD_ACCESS_H
