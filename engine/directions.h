// SPDX-License-Identifier: GPL-3.0-or-later
// The ways pieces move across the board: direction offsets with their row and column changes,
// and the tests that keep a step on the board.
#ifndef ENGINE_DIRECTIONS_H
#define ENGINE_DIRECTIONS_H

#include <cstdint>

#include "board/board_state.h"

namespace talvenor {

// A step as a square offset and the row and column changes it makes.
struct Direction {
    int32_t nOffset;
    int32_t nRowStep;
    int32_t nColumnStep;
};

constexpr Direction kRookDirections[] = {{-1, 0, -1}, {+1, 0, +1}, {+8, +1, 0}, {-8, -1, 0}};
constexpr Direction kBishopDirections[] = {{-9, -1, -1}, {-7, -1, +1}, {+7, +1, -1}, {+9, +1, +1}};
constexpr Direction kKnightJumps[] = {{-17, -2, -1}, {-15, -2, +1}, {-6, -1, +2}, {+10, +1, +2},
                                      {+17, +2, +1}, {+15, +2, -1}, {+6, +1, -2}, {-10, -1, -2}};
// The diagonals, then sideways (-1, +1), then +8 and -8: the order the king's steps are taken in.
constexpr Direction kKingSteps[] = {{-9, -1, -1}, {-7, -1, +1}, {+7, +1, -1}, {+9, +1, +1},
                                    {-1, 0, -1},  {+1, 0, +1},  {+8, +1, 0},  {-8, -1, 0}};

constexpr int32_t RowOf(int32_t nSquare) {
    return nSquare / kBoardFiles;
}
constexpr int32_t ColumnOf(int32_t nSquare) {
    return nSquare % kBoardFiles;
}
constexpr bool IsOnBoardSquare(int32_t nSquare) {
    return nSquare >= 0 && nSquare < kSquareCount;
}

// True when k steps of d from square s stay on the board (tested on the row and column).
constexpr bool StepsStayOnBoard(int32_t s, const Direction& d, int32_t k = 1) {
    const int32_t r = RowOf(s) + k * d.nRowStep, c = ColumnOf(s) + k * d.nColumnStep;
    return r >= 0 && r < kBoardFiles && c >= 0 && c < kBoardFiles;
}

// How many steps of d square s has before the board edge.
constexpr int32_t StepsToEdge(int32_t s, const Direction& d) {
    int32_t n = 0;
    while (StepsStayOnBoard(s, d, n + 1)) ++n;
    return n;
}

}  // namespace talvenor

#endif  // ENGINE_DIRECTIONS_H
