// SPDX-License-Identifier: GPL-3.0-or-later
// The exact legality test: moves tried on a copy of the board, en passant and castling as the
// program offers them, the first legal move of a side, and positions where the pin walk sees no
// move while the rules of chess allow one.
#include "engine/legal_moves.h"

#include <gtest/gtest.h>

#include "board/probes.h"
#include "board/slots.h"
#include "engine/attack_maps.h"
#include "engine/engine_state.h"
#include "engine/escapes.h"
#include "engine/pins.h"
#include "rules/en_passant.h"
#include "rules/rules_state.h"
#include "support/game_fixture.h"
#include "support/positions.h"

namespace talvenor {
namespace {

constexpr const char* kInitialPosition =
    "RP....pr"
    "NP....pn"
    "BP....pb"
    "QP....pq"
    "KP....pk"
    "BP....pb"
    "NP....pn"
    "RP....pr";

using LegalMoves = GameFixture;

TEST_F(LegalMoves, DiagramOfTheInitialPositionGivesTheStartSlots) {
    const auto slots = DiagramSlots(kInitialPosition);
    ASSERT_EQ(slots.size(), size_t(kGameSlotCount));
    for (const auto& [nSlot, nSquare] : slots) EXPECT_EQ(aStartSquare[nSlot], nSquare) << nSlot;
}

struct MoveCase {
    const char* pszName;
    const char* pszDiagram;
    int nFrom, nTo;
    bool bLegal;
};

// A white rook on 34 pinned on the same row; a black rook checks the white king on 40 from 0.
constexpr const char* kPinnedRook =
    "........"
    "........"
    "........"
    "........"
    "K.R...r."
    "........"
    "........"
    ".......k";
constexpr const char* kRookCheck =
    "r......."
    "........"
    "........"
    "........"
    "K......."
    "........"
    "........"
    ".......k";

const MoveCase kMoves[] = {
    {"PinnedKnightLeavesTheLine", kPinnedKnight, 35, 52, false},
    {"PinnedRookAlongTheLine", kPinnedRook, 34, 36, true},
    {"PinnedRookTakesThePinner", kPinnedRook, 34, 38, true},
    {"PinnedRookOffTheLine", kPinnedRook, 34, 26, false},
    {"KingStepsBackAlongTheCheckingLine", kRookCheck, 32, 40, false},
    {"KingStepsAside", kRookCheck, 32, 33, true},
    {"KingIntoTheRooksRow", kRookCheck, 32, 24, false},
    {"NotAMoveOfThePiece", kRookCheck, 32, 48, false},
    {"EmptySquare", kRookCheck, 33, 34, false},
};

class MoveTable : public LegalMoves, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTable, IsMoveLegal) {
    const MoveCase& c = GetParam();
    PlaceDiagram(c.pszDiagram);
    EXPECT_EQ(IsMoveLegal(SlotOn(c.nFrom), c.nTo), c.bLegal);
}

INSTANTIATE_TEST_SUITE_P(Positions, MoveTable, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(LegalMoves, OutsideTheBoardNothingIsLegal) {
    PlaceDiagram(kRookCheck);
    for (int nSlot : {-1, 96, 120, 121}) EXPECT_FALSE(IsMoveLegal(nSlot, 33)) << nSlot;
    for (int nTo : {-1, 64}) EXPECT_FALSE(IsMoveLegal(kSlotWhiteKing, nTo)) << nTo;
    EXPECT_FALSE(IsMoveLegal(16, 1));  // a slot in no square
}

TEST_F(LegalMoves, EnPassantOnlyWhileOpenAndNotWhenItBaresTheKing) {
    // White king on 4, white pawn on 28, the black pawn that double-stepped beside it on 36, all
    // on column 4; a black rook on 60 behind them.
    constexpr const char* kBared =
        "....K..."
        "........"
        "........"
        "....P..."
        "....p..."
        "........"
        "........"
        "....r..k";
    PlaceDiagram(kBared);
    const int nPawn = SlotOn(28);
    EXPECT_FALSE(IsMoveLegal(nPawn, 37));  // no record
    MakeEnPassantRecord(kEpWhiteAbove, 28);
    AgeEnPassantRecords();
    EXPECT_FALSE(IsMoveLegal(nPawn, 37));  // both pawns leave the column: the rook sees the king
    EXPECT_TRUE(IsMoveLegal(nPawn, 29));
    abCaptured[SlotOn(60)] = 1;
    EXPECT_TRUE(IsMoveLegal(nPawn, 37));
    AgeEnPassantRecords();
    EXPECT_FALSE(IsMoveLegal(nPawn, 37));  // the chance was for one move only
}

TEST_F(LegalMoves, CastlingAsTheProgramOffersIt) {
    constexpr const char* kCastle =
        "R......k"
        "........"
        "........"
        "........"
        "K......."
        "........"
        "........"
        "R.......";
    struct Row {
        const char* pszName;
        int32_t* pFlag;       // set before asking, or null
        int nAttackerSquare;  // a black rook put there, or -1
        bool bShort, bLong;
    };
    const Row kRows[] = {
        {"Both", nullptr, -1, true, true},
        {"KingMoved", &bWhiteKingMoved, -1, false, false},
        {"LostAfterCheck", &bWhiteCastlingLost, -1, false, false},
        {"ShortRookMoved", &bRookH1Moved, -1, false, true},
        {"InCheck", nullptr, 38, false, false},
        {"ShortPathAttacked", nullptr, 46, false, true},
        // Unlike the rules of chess, the square beside the long rook must not be attacked.
        {"BesideTheLongRookAttacked", nullptr, 14, true, false},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.pszName);
        PlaceDiagram(kCastle);
        bWhiteKingMoved = bWhiteCastlingLost = bRookH1Moved = 0;
        if (r.pFlag) *r.pFlag = 1;
        if (r.nAttackerSquare >= 0) {
            Sprite& rook = aPieces[19];
            CentreIn(SquareRect(r.nAttackerSquare), rook.nWidth, rook.nHeight, rook.x, rook.y);
            abCaptured[19] = 0;
        }
        EXPECT_EQ(IsMoveLegal(kSlotWhiteKing, 48), r.bShort);
        EXPECT_EQ(IsMoveLegal(kSlotWhiteKing, 16), r.bLong);
    }
}

TEST_F(LegalMoves, FirstLegalMoveBySlotThenDestination) {
    PlaceDiagram(kInitialPosition);
    LegalMove move;
    ASSERT_TRUE(FindFirstLegalMove(true, move));
    EXPECT_EQ(move.nSlot, 0);
    EXPECT_EQ(move.nFrom, 1);
    EXPECT_EQ(move.nTo, 2);
    ASSERT_TRUE(FindFirstLegalMove(false, move));
    EXPECT_EQ(move.nSlot, 8);
    EXPECT_EQ(move.nTo, 4);

    // In check, the first move that answers it: 24 is still on the rook's line.
    PlaceDiagram(kRookCheck);
    ASSERT_TRUE(FindFirstLegalMove(true, move));
    EXPECT_EQ(move.nSlot, kSlotWhiteKing);
    EXPECT_EQ(move.nTo, 25);
}

TEST_F(LegalMoves, MateAndStalemateHaveNoLegalMove) {
    PlaceDiagram(
        "r......."
        "........"
        "........"
        ".P......"
        "KP.....k"
        ".P......"
        "........"
        "........");
    LegalMove move;
    EXPECT_FALSE(FindFirstLegalMove(true, move));
    EXPECT_EQ(move.nSlot, -1);
    EXPECT_TRUE(HasLegalMove(false));
    PlaceDiagram(kWhiteStalemated);
    EXPECT_FALSE(HasLegalMove(true));
}

TEST_F(LegalMoves, TrayPiecesAndReservesAreNotOnTheBoard) {
    // The rook that would block the check has been taken, its sprite still over square 16.
    PlaceDiagram(
        "r......."
        "........"
        "R......."
        ".P......"
        "KP.....k"
        ".P......"
        "........"
        "........");
    EXPECT_TRUE(HasLegalMove(true));
    abCaptured[SlotOn(16)] = 1;
    EXPECT_FALSE(HasLegalMove(true));
}

TEST_F(LegalMoves, AskingChangesNothing) {
    PlaceDiagram(kPinnedRook);
    ComputeWhiteAttacks();
    ComputeBlackAttacks();
    ProbeSquare(34);
    const SquareMap aAttack = aWhiteAttackMap, aTakes = aBlackTakesMap, aLine = aCheckLineMap;
    const int32_t nSlot = nProbeSlot;
    const Sprite& rook = aPieces[SlotOn(34)];
    const int32_t x = rook.x, y = rook.y;
    ProbeSquare(34);
    IsMoveLegal(nSlot, 36);
    HasLegalMove(true);
    HasLegalMove(false);
    EXPECT_EQ(aWhiteAttackMap, aAttack);
    EXPECT_EQ(aBlackTakesMap, aTakes);
    EXPECT_EQ(aCheckLineMap, aLine);
    EXPECT_EQ(nProbeSlot, nSlot);
    EXPECT_EQ(rook.x, x);
    EXPECT_EQ(rook.y, y);
}

// Where the pin walk alone sees no way out or no move (see support/positions.h).
TEST_F(LegalMoves, WalkSeesAMateThatIsNone) {
    PlaceDiagram(kWalkFalseMate);
    Shift(18, 17);  // the pawn checks
    ASSERT_TRUE(IsWhiteKingAttacked());
    EXPECT_TRUE(IsWhitePiecePinned(SlotOn(0)));
    EXPECT_TRUE(FindWhiteEscapes());
    LegalMove move;
    ASSERT_TRUE(FindFirstLegalMove(true, move));
    EXPECT_EQ(move.nSlot, SlotOn(0));
    EXPECT_EQ(move.nTo, 17);
}

TEST_F(LegalMoves, WalkSeesAStalemateThatIsNone) {
    PlaceDiagram(kWalkFalseStalemate);
    ASSERT_FALSE(IsWhiteKingAttacked());
    EXPECT_TRUE(IsWhitePiecePinned(SlotOn(16)));
    bStalemateTest = 1;
    EXPECT_TRUE(FindWhiteEscapes());
    bStalemateTest = 0;
    EXPECT_TRUE(HasLegalMove(true));
    EXPECT_FALSE(IsMoveLegal(kSlotWhiteKing, 1));
}

}  // namespace
}  // namespace talvenor
