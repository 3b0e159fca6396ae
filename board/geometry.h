// SPDX-License-Identifier: GPL-3.0-or-later
// Screen geometry of the board and trays: squares, cells, point lookup and centring.
#ifndef BOARD_GEOMETRY_H
#define BOARD_GEOMETRY_H

#include <cstdint>

#include "platform/raster.h"

namespace talvenor {

// The square (column + 8 x row) under a client point on the board.
int32_t SquareFromPoint(int32_t x, int32_t y);
// The rectangle of square 0-63, also stored in rcSquare.
const Rect& SquareRect(int32_t nSquare);
// The rectangle of tray cell 0-31.
const Rect& TrayCellRect(int32_t nCell);
// Sets bInsideBoard: whether the centre of rcWork lies on the board.
void InsideBoard();
// True when square 0-63 is a dark one (row + column even).
bool IsDarkSquare(int32_t nSquare);
// The top-left corner that centres a w x h picture in r.
void CentreIn(const Rect& r, int32_t w, int32_t h, int32_t& x, int32_t& y);
// The square holding a client point; -1 when the point is off the board.
int32_t SquareAtPoint(int32_t x, int32_t y);
// The square holding the centre of a w x h sprite at (x, y); -1 when that centre is off the board.
int32_t SquareOfCentre(int32_t x, int32_t y, int32_t w, int32_t h);

}  // namespace talvenor

#endif  // BOARD_GEOMETRY_H
