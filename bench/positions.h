// SPDX-License-Identifier: GPL-3.0-or-later
// Positions more than one benchmark plays, as slot and square pairs.
#ifndef BENCH_POSITIONS_H
#define BENCH_POSITIONS_H

#include <utility>
#include <vector>

namespace talvenor {

using SlotSquares = std::vector<std::pair<int, int>>;

// An Italian game after 1.e4 e5 2.Nf3 Nc6 3.Bc4 Bc5 4.O-O Nf6 5.d3 d6: every slot but the black
// bishop of f8, which stands where the position asks.
inline const SlotSquares kItalian = {
    {0, 1},  {1, 9},   {2, 17},  {3, 26},  {4, 35},  {5, 41},  {6, 49},  {7, 57},  // white pawns
    {16, 0}, {17, 40}, {20, 8},  {21, 42}, {24, 16}, {25, 19}, {28, 24}, {30, 48},
    {8, 6},  {9, 14},  {10, 22}, {11, 29}, {12, 36}, {13, 46}, {14, 54}, {15, 62},  // black pawns
    {18, 7}, {19, 63}, {22, 21}, {23, 45}, {26, 23}, {29, 31}, {31, 39},
};

// Black's bishop on c5 (20): on f8's square it waits, on f2 (41) it has taken the pawn with check.
inline SlotSquares WithBlackBishop(int nSquare, bool bTakesF2) {
    SlotSquares v;
    for (const auto& p : kItalian)
        if (!(bTakesF2 && p.first == 5)) v.push_back(p);
    v.push_back({27, nSquare});
    return v;
}

}  // namespace talvenor

#endif  // BENCH_POSITIONS_H
