// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard cursor: the cells it moves over (the squares, and in set-up mode the trays' cells
// beside them, as they lie on the screen) and the frame that shows it over whatever the cell holds.
#ifndef APP_BOARD_CURSOR_H
#define APP_BOARD_CURSOR_H

#include <cstdint>

#include "platform/raster.h"
#include "platform/window.h"

namespace talvenor {

// Cursor cells 64-95 are the tray cells 0-31.
constexpr int32_t kFirstTrayCursorCell = 64;
constexpr int32_t kCursorCellCount = 96;
// The grid the cells make on the screen: 8 rows; the left tray's 2 columns, the board's 8, the
// right tray's 2.
constexpr int kCursorRows = 8;
constexpr int kCursorColumns = 12;

// The client rectangle of a cursor cell.
Rect CursorCellRect(int32_t nCell);
// The cell at a row and column of the grid.
int32_t CursorCellAt(int nRow, int nColumn);
// The row and column of a cell in the grid.
void CursorGridOf(int32_t nCell, int& nRow, int& nColumn);
// The cell one step from nCell the way the arrow key points on the screen, the trays reached only
// with bTrays; nCell itself at the edge.
int32_t CursorStep(int32_t nCell, uint32_t nArrowKey, bool bTrays);
// Draws the frame over the cursor's cell, keeping what it covers.
void DrawBoardCursor(Hwnd hwnd);
// Puts back what the frame covers; nothing when it is not drawn.
void EraseBoardCursor(Hwnd hwnd);
// Forgets the frame: the window it was drawn on is new.
void ForgetBoardCursor();

}  // namespace talvenor

#endif  // APP_BOARD_CURSOR_H
