// SPDX-License-Identifier: GPL-3.0-or-later
// The targets a held piece lights: every kind in open and blocked positions, the lit tiles on the
// screen, and the plain board after the piece is put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rules/move_checks.h"

namespace talvenor {
namespace {

// Checks which squares light up when a piece is picked up, and that putting it back leaves no
// trace. Each row sets up a position and names the slot to hold. One parameterised test compares
// the maps and the tiles on the screen with that row, then drops the piece on its own square and
// expects maps, tiles, turn and overlap counts at rest. Squares run eight to a column, so a white
// pawn steps by 1 and a rook moves sideways by 8.
struct TargetCase {
    const char* pszName;
    std::vector<std::pair<int, int>> placement;  // empty: the initial position
    int nHeld;
    std::vector<int> lit;       // aTargetMap and aLegalMap
    std::vector<int> captures;  // aCaptureMap
    int nBlackToMove;
};

// Kings are kept out of the way on 7 (white) and 62 (black) unless a case needs them.
const TargetCase kTargetCases[] = {
    {"InitialKnight", {}, 20, {2, 18}, {}, 0},
    {"InitialPawn", {}, 0, {2, 3}, {}, 0},
    {"InitialKing", {}, 30, {}, {}, 0},
    {"InitialBlackKnight", {}, 22, {5, 21}, {}, 1},
    {"RookStopsAtEnemy",
     {{16, 0}, {22, 3}, {30, 7}, {31, 62}},
     16,
     {1, 2, 3, 8, 16, 24, 32, 40, 48, 56},
     {3},
     0},
    {"RookStopsBeforeOwn",
     {{16, 0}, {20, 3}, {30, 7}, {31, 62}},
     16,
     {1, 2, 8, 16, 24, 32, 40, 48, 56},
     {},
     0},
    {"BishopOpen",
     {{24, 27}, {30, 7}, {31, 62}},
     24,
     {0, 9, 18, 6, 13, 20, 34, 41, 48, 36, 45, 54, 63},
     {},
     0},
    {"BishopBlockedAndTaking",
     {{24, 27}, {0, 18}, {8, 36}, {30, 7}, {31, 62}},
     24,
     {6, 13, 20, 34, 41, 48, 36},
     {36},
     0},
    {"QueenOpen",
     {{28, 27}, {30, 7}, {31, 62}},
     28,
     {0,  9,  18, 6,  13, 20, 34, 41, 48, 36, 45, 54, 63, 24,
      25, 26, 28, 29, 30, 31, 35, 43, 51, 59, 19, 11, 3},
     {},
     0},
    {"BlackQueenTakesWhite",
     {{29, 27}, {0, 26}, {20, 19}, {8, 28}, {30, 7}, {31, 62}},
     29,
     {0, 9, 18, 6, 13, 20, 34, 41, 48, 36, 45, 54, 63, 26, 35, 43, 51, 59, 19},
     {26, 19},
     1},
    {"KnightInCorner", {{20, 0}, {30, 7}, {31, 62}}, 20, {10, 17}, {}, 0},
    {"KnightOwnAndEnemy", {{20, 0}, {0, 10}, {22, 17}, {30, 7}, {31, 62}}, 20, {17}, {17}, 0},
    {"KingSteps",
     {{30, 27}, {0, 28}, {22, 19}, {31, 62}},
     30,
     {18, 20, 34, 36, 26, 35, 19},
     {19},
     0},
    {"PromotedRookMovesAsRook",
     {{80, 0}, {22, 3}, {30, 7}, {31, 62}},
     80,
     {1, 2, 3, 8, 16, 24, 32, 40, 48, 56},
     {3},
     0},
    {"PawnBlockedAhead", {{0, 1}, {8, 2}, {30, 7}, {31, 62}}, 0, {}, {}, 0},
    {"PawnBlockedTwoAhead", {{0, 1}, {8, 3}, {30, 7}, {31, 62}}, 0, {2}, {}, 0},
    {"PawnTakesBothWays",
     {{3, 26}, {9, 35}, {10, 19}, {30, 7}, {31, 62}},
     3,
     {27, 35, 19},
     {35, 19},
     0},
    {"PawnNotOwnPiece", {{3, 26}, {20, 35}, {30, 7}, {31, 62}}, 3, {27}, {}, 0},
    {"BlackPawnSteps", {{8, 6}, {30, 7}, {31, 62}}, 8, {5, 4}, {}, 1},
    {"BlackPawnTakes",
     {{11, 29}, {2, 36}, {3, 20}, {30, 7}, {31, 62}},
     11,
     {28, 36, 20},
     {36, 20},
     1},
    {"PawnOnLastColumnHasNone", {{0, 63}, {30, 7}, {31, 62}}, 0, {}, {}, 0},
};

class TargetTest : public MoveFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTest, LightsExactlyItsTargetsAndClearsThemAgain) {
    const TargetCase& c = GetParam();
    if (c.nBlackToMove) HumanVsHuman();
    if (!c.placement.empty()) Position(c.placement);
    bBlackToMove = c.nBlackToMove;
    // The square is worked out from the piece because a row with an empty placement doesn't name
    // it: in InitialPawn, slot 0 stands on 1. It must be read before Hold picks the piece up.
    const int nOrigin = SquareOfCentre(aPieces[c.nHeld].x, aPieces[c.nHeld].y,
                                       aPieces[c.nHeld].nWidth, aPieces[c.nHeld].nHeight);

    Hold(c.nHeld);
    ASSERT_EQ(nDragSlot, c.nHeld);
    // Rows list squares direction by direction, such as 0, 9, 18, 6 for the bishop on 27, but
    // comparing vectors depends on order. The row is const, so copies are sorted.
    std::vector<int> lit = c.lit, captures = c.captures;
    std::sort(lit.begin(), lit.end());
    std::sort(captures.begin(), captures.end());
    EXPECT_EQ(SetSquares(aTargetMap), lit);
    EXPECT_EQ(SetSquares(aLegalMap), lit);
    // Slots below 16 are pawns. Their captures belong in the target and legal maps but not in this
    // one: PawnTakesBothWays lights 27, 35 and 19 and still expects an empty aCaptureMap.
    EXPECT_EQ(SetSquares(aCaptureMap), c.nHeld < 16 ? std::vector<int>{} : captures);
    EXPECT_TRUE(TileShown(nOrigin, true));
    // A tile lit by mistake fails here just as a missing one does. The origin counts as lit
    // although it is in no map; for InitialKing it is the one lit tile.
    for (int s = 0; s < kSquareCount; ++s) {
        const bool bLit = s == nOrigin || std::count(lit.begin(), lit.end(), s) > 0;
        EXPECT_TRUE(TileShown(s, bLit)) << "square " << s;
    }
    // This runs for pawns too, so aCaptureSlot must name the victim even where aCaptureMap stays
    // empty.
    for (int s : captures) EXPECT_TRUE(Drawn(aCaptureSlot[s])) << "victim on " << s;

    DropOn(nOrigin);  // the own square is never a target: the piece goes back
    EXPECT_EQ(nDragSlot, -1);
    EXPECT_TRUE(CentredOnSquare(c.nHeld, nOrigin));
    EXPECT_EQ(bBlackToMove, c.nBlackToMove);
    EXPECT_TRUE(SetSquares(aTargetMap).empty());
    EXPECT_TRUE(SetSquares(aLegalMap).empty());
    EXPECT_TRUE(SetSquares(aCaptureMap).empty());
    for (int s = 0; s < kSquareCount; ++s) EXPECT_TRUE(TileShown(s, false)) << "square " << s;
    for (const auto& [nSlot, nSquare] : c.placement) EXPECT_TRUE(CentredOnSquare(nSlot, nSquare));
    EXPECT_TRUE(AllOverlapsZero());
}

// pszName becomes part of the test's name, so a new row needs a unique one made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, TargetTest, ::testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

}  // namespace
}  // namespace talvenor
