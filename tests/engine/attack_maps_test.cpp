// SPDX-License-Identifier: GPL-3.0-or-later
// The attack scans on positions set on the board: what each kind writes into which map, the
// check line, the check counter, the per-slot target maps and the king and path queries.
#include "engine/attack_maps.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_state.h"
#include "rules/en_passant.h"
#include "rules/rules_state.h"
#include "support/game_fixture.h"

namespace talvenor {
namespace {

// Checks the scans that turn piece positions into square maps. A test places pieces, runs a
// colour's scan or a query, and reads the shared maps, flags and counters it fills; this helper
// lists a map's marked squares in rising order. Squares count 8 to a row, so 27 is row 3, column
// 3; white pawns step by +1 and black by -1. Scans add marks to the attack maps without removing
// old ones, so a second position needs a reset unless the union is wanted.
std::vector<int> Set(const SquareMap& aMap) {
    std::vector<int> v;
    for (int s = 0; s < kSquareCount; ++s)
        if (aMap[s]) v.push_back(s);
    return v;
}

class AttackMaps : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        ClearWhiteSlotTargets();
        ClearBlackSlotTargets();
    }
    using V = std::vector<int>;
};

TEST_F(AttackMaps, RepeatedScanChangesNothingAndTwoPositionsGiveTheUnion) {
    PlaceOnly({{16, 0}, {30, 7}, {31, 63}});
    ComputeWhiteAttacks();
    const SquareMap aOnce = aWhiteAttackMap;
    ComputeWhiteAttacks();
    EXPECT_EQ(aWhiteAttackMap, aOnce);
    PlaceOnly({{16, 1}, {30, 7}, {31, 63}});
    ComputeWhiteAttacks();
    for (int s = 0; s < kSquareCount; ++s) {
        // Square 8 is such a mark: the rook reached it from 0 but not from 1, and it is still set
        // after the second scan.
        if (aOnce[s]) {
            EXPECT_EQ(aWhiteAttackMap[s], 1) << s;
        }
    }
    EXPECT_EQ(aWhiteAttackMap[0], 1);  // only the second rook's position reaches square 0
    EXPECT_EQ(aOnce[0], 0);
}

TEST_F(AttackMaps, RookCheckingAlongARowMarksTheSquareBeyondTheKing) {
    // Black rook on 24 checks the white king on 27 along row 3.
    PlaceOnly({{18, 24}, {30, 27}, {31, 63}});
    EXPECT_EQ(CountChecksOnWhite(), 1);
    EXPECT_EQ(nCheckingSlot, 18);
    // A king stepping back from 27 to 28 would still stand on the rook's row, so 28 counts as
    // attacked. It is not a threat, and the ray ends there: 29 stays clear.
    EXPECT_EQ(aBlackAttackMap[28], 1);
    EXPECT_EQ(aBlackThreatMap[28], 0);
    EXPECT_EQ(aBlackTakesMap[27], 1);
    EXPECT_EQ(aBlackPieceTakesMap[27], 1);
    EXPECT_EQ(Set(aCheckLineMap), (V{25, 26, 27}));
    EXPECT_EQ(aBlackAttackMap[29], 0);
    EXPECT_TRUE(IsWhiteKingAttacked());
    EXPECT_FALSE(IsBlackKingAttacked());
}

TEST_F(AttackMaps, SquareBeyondTheKingHoldingAPiece) {
    struct Row {
        const char* pszName;
        int nSlotBeyond;
        int nAttacked, nDefended;
    };
    const Row kRows[] = {
        {"CheckingSidesPiece", 22, 1, 1},  // a black knight on 28: attacked and defended
        {"KingsSidesPiece", 20, 0, 0},     // a white knight on 28: neither
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.pszName);
        PlaceOnly({{18, 24}, {30, 27}, {31, 63}, {r.nSlotBeyond, 28}});
        // Needed between rows: the first row marks 28 in both maps, and without a reset the second
        // would read those marks instead of zeros.
        ResetEngineState();
        ComputeBlackAttacks();
        EXPECT_EQ(aBlackAttackMap[28], r.nAttacked);
        EXPECT_EQ(aBlackDefendedMap[28], r.nDefended);
    }
}

TEST_F(AttackMaps, SlidersStopAtTheFirstPieceAndDefendTheirOwn) {
    PlaceOnly({{16, 0}, {20, 2}, {22, 16}, {30, 7}, {31, 63}});
    ComputeWhiteAttacks();
    EXPECT_EQ(aWhiteAttackMap[1], 1);
    EXPECT_EQ(aWhiteAttackMap[2], 0);  // own knight
    EXPECT_EQ(aWhiteDefendedMap[2], 1);
    EXPECT_EQ(aWhiteAttackMap[3], 0);
    EXPECT_EQ(aWhiteAttackMap[8], 1);
    EXPECT_EQ(aWhiteTakesMap[16], 1);  // enemy knight
    EXPECT_EQ(aWhiteThreatMap[16], 0);
    EXPECT_EQ(aWhiteAttackMap[24], 0);
    // The attack map is shared by the whole colour, and the knight on 2 also reaches 8; only the
    // slot's own map shows where the rook itself can go.
    EXPECT_EQ(Set(aSlotTargetMaps[16]), (V{1, 8, 16}));
    EXPECT_EQ(abWhiteHasMove[16], 1);
}

TEST_F(AttackMaps, KnightAtTheEdgeAndOnItsOwnPiece) {
    PlaceOnly({{20, 0}, {0, 10}, {30, 7}, {31, 63}});
    ComputeWhiteAttacks();
    EXPECT_EQ(Set(aSlotTargetMaps[20]), (V{17}));
    EXPECT_EQ(aWhiteDefendedMap[10], 1);
    EXPECT_EQ(aWhiteAttackMap[10], 0);
    EXPECT_EQ(Set(aLineScratch), V{});
    EXPECT_EQ(Set(aCheckLineMap), V{});
}

TEST_F(AttackMaps, KnightCheckLineIsTheKingsSquare) {
    PlaceOnly({{22, 26}, {30, 32}, {31, 63}});
    EXPECT_EQ(CountChecksOnWhite(), 1);
    EXPECT_EQ(Set(aCheckLineMap), (V{32}));
}

TEST_F(AttackMaps, PawnAttacksDiagonalsButMovesThereOnlyToTake) {
    PlaceOnly({{0, 9}, {8, 2}, {3, 26}, {9, 27}, {30, 7}, {31, 63}});
    ComputeWhiteAttacks();
    // The diagonals of 9 are 2 and 18. Only 2 holds an enemy, so the empty 18 is attacked without
    // being a target.
    EXPECT_EQ(Set(aSlotTargetMaps[0]), (V{2, 10, 11}));  // step, double step and the take
    EXPECT_EQ(aWhiteAttackMap[18], 1);
    EXPECT_EQ(aWhiteThreatMap[18], 1);
    EXPECT_EQ(aWhiteAttackMap[2], 1);  // the black pawn on 2 can be taken
    EXPECT_EQ(aWhiteTakesMap[2], 1);
    EXPECT_EQ(aWhiteAttackMap[10], 0);        // forward squares are never attacks
    EXPECT_EQ(Set(aSlotTargetMaps[3]), V{});  // blocked by the pawn on 27
    EXPECT_EQ(abWhiteHasMove[3], 0);
}

TEST_F(AttackMaps, BlockedPawnOnItsStartColumnHasNoDoubleStep) {
    PlaceOnly({{0, 1}, {20, 2}, {30, 7}, {31, 63}});
    ComputeWhiteAttacks();
    EXPECT_EQ(Set(aSlotTargetMaps[0]), V{});
    EXPECT_EQ(aWhiteDefendedMap[2], 0);
}

TEST_F(AttackMaps, PawnOnTheFirstOrLastColumnIsNotScanned) {
    // Were they scanned, their diagonals would wrap onto 16 and 15.
    PlaceOnly({{0, 7}, {8, 8}, {22, 16}, {20, 15}, {30, 32}, {31, 39}});
    // The pieces on 16 and 15 are enemies of these pawns, so a wrapped diagonal (7 + 9 or 8 + 7)
    // would show as a take.
    ComputeWhiteAttacks();
    ComputeBlackAttacks();
    EXPECT_EQ(Set(aSlotTargetMaps[0]), V{});
    EXPECT_EQ(Set(aSlotTargetMaps[8]), V{});
    EXPECT_EQ(aWhiteTakesMap[16], 0);
    EXPECT_EQ(aBlackTakesMap[15], 0);
}

TEST_F(AttackMaps, EnPassantAttacksButIsNeverATarget) {
    // White pawn on 12 (column 4) blocked by a knight, black pawn beside it on 20 after its
    // double step.
    PlaceOnly({{1, 12}, {10, 20}, {22, 13}, {30, 32}, {31, 39}});
    MakeEnPassantRecord(kEpWhiteAbove, 12);
    AgeEnPassantRecords();
    ComputeWhiteAttacks();
    EXPECT_EQ(aWhiteTakesMap[21], 1);
    EXPECT_EQ(aWhitePieceTakesMap[21], 1);
    EXPECT_EQ(aWhiteAttackMap[21], 1);
    EXPECT_EQ(Set(aSlotTargetMaps[1]), V{});
    // The flag is set although the target map is empty, so a caller that picks from the map must
    // handle finding nothing.
    EXPECT_EQ(abWhiteHasMove[1], 1);
    AgeEnPassantRecords();
    // Cleared by hand because the scan would leave the earlier mark on 21 standing.
    aWhiteTakesMap.fill(0);
    ComputeWhiteAttacks();
    EXPECT_EQ(aWhiteTakesMap[21], 0);
}

TEST_F(AttackMaps, TwoCheckersCountTwiceAndTheLaterInScanOrderIsNamed) {
    PlaceOnly({{22, 26}, {18, 36}, {30, 32}, {31, 39}});
    EXPECT_EQ(CountChecksOnWhite(), 2);
    EXPECT_EQ(nCheckingSlot, 22);  // knights are scanned after rooks
}

TEST_F(AttackMaps, KingsTargetsAndFlags) {
    // Each queen's diagonal towards the enemy king is stopped by its own king, so the takes on 27
    // and 36 come from the kings alone.
    PlaceOnly({{30, 27}, {31, 36}, {28, 0}, {29, 63}});
    ResetEngineState();
    ComputeWhiteAttacks();
    ComputeBlackAttacks();
    EXPECT_FALSE(HasSlotTargetMap(30));
    EXPECT_EQ(abWhiteHasMove[30], 0);
    EXPECT_EQ(abBlackHasMove[31], 0);
    EXPECT_EQ(abBlackMovable[31], 1);
    EXPECT_EQ(aSlotTargetMaps[31][27], 1);  // next to the white king: a take, and a check
    EXPECT_EQ(aBlackTakesMap[27], 1);
    // Takes by a king stay out of the piece map, though they are in the takes map and count as a
    // check.
    EXPECT_EQ(aBlackPieceTakesMap[27], 0);
    EXPECT_EQ(nChecksOnWhite, 1);
    EXPECT_EQ(aWhiteTakesMap[36], 1);
    EXPECT_EQ(aWhitePieceTakesMap[36], 0);
}

TEST_F(AttackMaps, QueenTargetsHoldBothLinesOfMove) {
    PlaceOnly({{28, 0}, {30, 7}, {31, 63}, {0, 18}, {8, 3}});
    ComputeWhiteAttacks();
    // Along the row the queen ends with the take on 3, on the diagonal before its own pawn on 18;
    // the other line runs free to 56.
    EXPECT_EQ(Set(aSlotTargetMaps[28]), (V{1, 2, 3, 8, 9, 16, 24, 32, 40, 48, 56}));
}

TEST_F(AttackMaps, PinCandidateTakesOnTheCheckingSquare) {
    PlaceOnly({{22, 26}, {16, 24}, {30, 32}, {31, 39}});
    // Set before the scan, which matches takes against it: the rook goes 24, 25, 26 and becomes a
    // candidate, while the king on 32 cannot reach 26.
    nSquareCheckingWhite = 26;
    ComputeWhiteAttacks();
    EXPECT_EQ(abWhitePinCandidate[16], 1);
    EXPECT_EQ(abWhitePinCandidate[30], 0);
}

TEST_F(AttackMaps, SelectAndClearSlotTargets) {
    PlaceOnly({{16, 0}, {18, 63}, {30, 7}, {31, 56}});
    ComputeWhiteAttacks();
    ComputeBlackAttacks();
    SelectWhiteSlotTargets(16);
    // Compares addresses: the selection points into aSlotTargetMaps and is no copy, so a later
    // scan of slot 16 shows through it.
    EXPECT_EQ(pWhiteSlotTargets, &aSlotTargetMaps[16]);
    SelectWhiteSlotTargets(30);  // no map: the current one stays
    SelectWhiteSlotTargets(18);  // other colour: likewise
    EXPECT_EQ(pWhiteSlotTargets, &aSlotTargetMaps[16]);
    SelectBlackSlotTargets(18);
    EXPECT_EQ(pBlackSlotTargets, &aSlotTargetMaps[18]);
    ClearWhiteSlotTargets();
    EXPECT_EQ(Set(aSlotTargetMaps[16]), V{});
    EXPECT_NE(Set(aSlotTargetMaps[18]), V{});
    ClearBlackSlotTargets();
    EXPECT_EQ(Set(aSlotTargetMaps[18]), V{});
}

TEST_F(AttackMaps, PathQueriesCountOnlyEmptySquares) {
    struct Row {
        const char* pszName;
        std::vector<std::pair<int, int>> extra;
        bool bShort, bLong, bBlackShort, bBlackLong;
    };
    const Row kRows[] = {
        {"Nothing", {}, false, false, false, false},
        {"BlackRookOnRowFive", {{18, 47}}, true, false, false, false},  // sweeps 40 (row 5)
        {"BlackRookOnRowOne", {{18, 15}}, false, true, false, false},   // sweeps 8
        {"OccupiedPathSquare", {{18, 47}, {20, 40}}, false, false, false, false},
        {"WhiteRookOnRowSix", {{16, 48}}, false, false, true, false},  // sweeps to 55
        {"WhiteBishopOn13", {{24, 13}}, false, false, false, true},    // hits 31
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.pszName);
        PlaceOnly({{30, 32}, {31, 39}});
        for (const auto& [nSlot, nSquare] : r.extra) {
            Sprite& s = aPieces[nSlot];
            // A piece is scanned where its sprite stands, so moving the sprite and clearing its
            // captured mark is enough to add it beside the kings.
            CentreIn(SquareRect(nSquare), s.nWidth, s.nHeight, s.x, s.y);
            abCaptured[nSlot] = 0;
        }
        // No reset between rows: the short path is attacked in the second row and not in the
        // third, so a query must not see old marks.
        EXPECT_EQ(IsWhiteShortPathAttacked(), r.bShort);
        EXPECT_EQ(IsWhiteLongPathAttacked(), r.bLong);
        EXPECT_EQ(IsBlackShortPathAttacked(), r.bBlackShort);
        EXPECT_EQ(IsBlackLongPathAttacked(), r.bBlackLong);
    }
}

TEST_F(AttackMaps, PieceOffTheBoardIsLeftOut) {
    PlaceOnly({{16, 0}, {30, 32}, {31, 39}});
    aPieces[16].x = 10;  // a sprite that stands beside the board
    aPieces[16].y = 10;
    ComputeWhiteAttacks();
    EXPECT_EQ(Set(aSlotTargetMaps[16]), V{});
    // The square comes from the sprite's position, so a slot not marked captured can still give
    // -1; check before using it as an index.
    EXPECT_EQ(ScanSquareOfSlot(16), -1);
}

}  // namespace
}  // namespace talvenor
