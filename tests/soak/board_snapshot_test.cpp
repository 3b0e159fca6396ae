// SPDX-License-Identifier: GPL-3.0-or-later
// The soak's reading of the board: square names, the slots' chess kinds and the placement the
// sprites show, at the start and after pieces are moved by hand.
#include "soak/board_snapshot.h"

#include <gtest/gtest.h>

#include "rules/move_checks.h"

namespace talvenor::soak {
namespace {

TEST(SquareNames, SidewaysBoard) {
    struct Row {
        int nSquare;
        const char* pszName;
    };
    constexpr Row kRows[] = {{0, "a1"},  {1, "a2"},  {7, "a8"}, {8, "b1"},
                             {32, "e1"}, {39, "e8"}, {63, "h8"}};
    for (const Row& r : kRows) {
        EXPECT_EQ(SquareName(r.nSquare), r.pszName);
        EXPECT_EQ(SquareOfName(r.pszName), r.nSquare);
    }
    EXPECT_EQ(SquareName(-1), "off");
    for (const char* psz : {"", "i1", "a9", "a0", "e22", "off"})
        EXPECT_EQ(SquareOfName(psz), -1) << psz;
}

TEST(PieceLetters, EverySlotRange) {
    struct Row {
        int nSlot;
        char cLetter;
    };
    constexpr Row kRows[] = {{0, 'P'},  {15, 'p'}, {16, 'R'}, {19, 'r'}, {21, 'N'}, {22, 'n'},
                             {25, 'B'}, {27, 'b'}, {28, 'Q'}, {29, 'q'}, {30, 'K'}, {31, 'k'},
                             {33, 'Q'}, {47, 'q'}, {48, 'B'}, {63, 'b'}, {64, 'N'}, {79, 'n'},
                             {80, 'R'}, {95, 'r'}, {96, 0},   {120, 0}};
    for (const Row& r : kRows) EXPECT_EQ(PieceLetter(r.nSlot), r.cLetter) << r.nSlot;
}

class Snapshot : public MoveFixture {};

TEST_F(Snapshot, StartPosition) {
    EXPECT_EQ(BoardPlacement(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    EXPECT_EQ(SlotOnSquare(32), 30);
    EXPECT_EQ(SlotOnSquare(35), -1);
}

TEST_F(Snapshot, PlacedPiecesTwoOnASquareAndOffBoard) {
    PlaceOnly({{30, 32}, {31, 39}, {33, 46}, {8, 17}});  // a promoted white queen on f7
    EXPECT_EQ(BoardPlacement(), "4k3/5Q2/8/8/8/8/2p5/4K3");
    aPieces[8].x = aPieces[33].x;  // the pawn's centre over the queen's square
    aPieces[8].y = aPieces[33].y;
    EXPECT_EQ(BoardPlacement(), "4k3/5*2/8/8/8/8/8/4K3");
    aPieces[8].x = 620;
    EXPECT_EQ(BoardPlacement(), "4k3/5Q2/8/8/8/8/8/4K3 off-board");
}

}  // namespace
}  // namespace talvenor::soak
