// SPDX-License-Identifier: GPL-3.0-or-later
// Castling by dragging the king: both sides for both colours, the rook moved after the king, the
// verdicts on the position with the rook moved, and each condition that withholds the offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/move_checks.h"
#include "support/fixed_draws.h"

namespace talvenor {
namespace {

struct CastlingCase {
    const char* pszName;
    int nKing, nKingFrom, nKingTo;
    int nRook, nRookFrom, nRookTo;
    int32_t* pDone;
    int32_t* pOffer;
    bool bBlack;
};

const CastlingCase kCastlings[] = {
    {"WhiteShort", 30, 32, 48, 17, 56, 40, &bCastledWhiteShort, &bCastleOfferWhiteShort, false},
    {"WhiteLong", 30, 32, 16, 16, 0, 24, &bCastledWhiteLong, &bCastleOfferWhiteLong, false},
    {"BlackShort", 31, 39, 55, 19, 63, 47, &bCastledBlackShort, &bCastleOfferBlackShort, true},
    {"BlackLong", 31, 39, 23, 18, 7, 31, &bCastledBlackLong, &bCastleOfferBlackLong, true},
};

class CastlingTest : public MoveFixture, public ::testing::WithParamInterface<CastlingCase> {
  protected:
    void SetUp() override {
        MoveFixture::SetUp();
        HumanVsHuman();
    }

    // Both kings and all four rooks on their start squares, nothing else.
    void KingsAndRooks(std::vector<std::pair<int, int>> extra = {}) {
        std::vector<std::pair<int, int>> v = {{30, 32}, {31, 39}, {16, 0},
                                              {17, 56}, {18, 7},  {19, 63}};
        v.insert(v.end(), extra.begin(), extra.end());
        Position(v);
        bBlackToMove = GetParam().bBlack;
    }
};

TEST_P(CastlingTest, KingThenRookMoveAndTheCastlingBecomesPermanentNextMove) {
    const CastlingCase& c = GetParam();
    KingsAndRooks();
    Hold(c.nKing);
    EXPECT_EQ(*c.pOffer, 1);
    EXPECT_EQ(aLegalMap[c.nKingTo], 1);
    EXPECT_EQ(aCaptureMap[c.nKingTo], 0);
    EXPECT_TRUE(TileShown(c.nKingTo, true));
    DropOn(c.nKingTo);

    EXPECT_TRUE(CentredOnSquare(c.nKing, c.nKingTo));
    EXPECT_TRUE(CentredOnSquare(c.nRook, c.nRookTo));
    EXPECT_TRUE(TileShown(c.nRookFrom, false));
    EXPECT_TRUE(TileShown(c.nKingFrom, false));
    EXPECT_EQ(*c.pDone, 1);
    EXPECT_EQ(*c.pOffer, 0);
    EXPECT_EQ(bCastlingWhiteShort + bCastlingWhiteLong + bCastlingBlackShort + bCastlingBlackLong,
              0);
    EXPECT_EQ(c.bBlack ? bBlackCastled : bWhiteCastled, 0);
    EXPECT_EQ(bBlackToMove, c.bBlack ? 0 : 1);
    EXPECT_TRUE(AllOverlapsZero());

    // The other side's move makes it permanent.
    DragSlotTo(c.bBlack ? 17 : 18, c.bBlack ? 57 : 6);
    EXPECT_EQ(c.bBlack ? bBlackCastled : bWhiteCastled, 1);
}

INSTANTIATE_TEST_SUITE_P(Sides, CastlingTest, ::testing::ValuesIn(kCastlings),
                         [](const auto& info) { return std::string(info.param.pszName); });

// A castling whose rook, once moved, checks, mates or stalemates the other king: the verdicts
// judge the position after the rook has moved, in both modes. (The computer plays Black against
// the human and never castles, so only White's castlings are made in Human vs Computer.)
struct CastlingVerdict {
    const char* pszName;
    int nCastling;  // the row of kCastlings
    bool bVersusComputer;
    const char* pszDiagram;
    std::vector<std::string> boxes;
    bool bEnds;       // the restart is posted
    bool bCheckMenu;  // "&Check" is enabled afterwards (until a restart grays it)
};

// White castles short onto g1: the rook on f1 mates the king on f8 boxed in by its own rooks and
// pawns, checks a lone king on f8, or takes f7 and f8 from a king on e8 the knights hold in.
constexpr const char* kWhiteShortMate =
    "........"
    "........"
    "........"
    "........"
    "K.....pr"
    ".......k"
    "......pr"
    "R.......";
constexpr const char* kWhiteShortCheck =
    "........"
    "........"
    "........"
    "........"
    "K......."
    ".......k"
    "........"
    "R.......";
constexpr const char* kWhiteShortStalemate =
    "........"
    "........"
    "....NN.."
    "........"
    "K......k"
    "........"
    "........"
    "R.......";
// White castles long onto c1: the rook on d1 mates the king on d8.
constexpr const char* kWhiteLongMate =
    "R......."
    "........"
    "......pr"
    ".......k"
    "K.....pr"
    "........"
    "........"
    "........";
// Black castles short onto g8 and long onto c8, mating the king on f1 and on d1.
constexpr const char* kBlackShortMate =
    "........"
    "........"
    "........"
    "........"
    "RP.....k"
    "K......."
    "RP......"
    ".......r";
constexpr const char* kBlackLongMate =
    ".......r"
    "........"
    "RP......"
    "K......."
    "RP.....k"
    "........"
    "........"
    "........";
constexpr const char* kBlackLongCheck =
    ".......r"
    "........"
    "........"
    "K......."
    ".......k"
    "........"
    "........"
    "........";

const std::string kBlackMated = "The black king is in checkmate!|GAME OVER!";
const std::string kWhiteMated = "The white king is in checkmate!|GAME OVER!";
const std::string kBlackChecked = "The black king is in check!|Check";
const std::string kWhiteChecked = "The white king is in check!|Check";
const std::string kStalemate = "Stalemate!|GAME OVER!";

const CastlingVerdict kCastlingVerdicts[] = {
    {"WhiteShortMates", 0, false, kWhiteShortMate, {kBlackMated}, true, true},
    {"WhiteShortMatesTheComputer", 0, true, kWhiteShortMate, {kBlackMated}, true, true},
    {"WhiteLongMates", 1, false, kWhiteLongMate, {kBlackMated}, true, true},
    {"WhiteLongMatesTheComputer", 1, true, kWhiteLongMate, {kBlackMated}, true, true},
    {"BlackShortMates", 2, false, kBlackShortMate, {kWhiteMated}, true, true},
    {"BlackLongMates", 3, false, kBlackLongMate, {kWhiteMated}, true, true},
    {"WhiteShortChecks", 0, false, kWhiteShortCheck, {kBlackChecked}, false, true},
    // The computer's turn says so, and its king steps out of the check.
    {"WhiteShortChecksTheComputer", 0, true, kWhiteShortCheck, {kBlackChecked}, false, false},
    {"BlackLongChecks", 3, false, kBlackLongCheck, {kWhiteChecked}, false, true},
    {"WhiteShortStalemates", 0, false, kWhiteShortStalemate, {kStalemate}, true, false},
    {"WhiteShortStalematesTheComputer", 0, true, kWhiteShortStalemate, {kStalemate}, true, false},
};

void PrintTo(const CastlingVerdict& v, std::ostream* os) {
    *os << v.pszName;
}

class CastlingVerdicts : public MoveFixture, public ::testing::WithParamInterface<CastlingVerdict> {
  protected:
    FixedDraws draws;
};

TEST_P(CastlingVerdicts, JudgeThePositionWithTheRookMoved) {
    const CastlingVerdict& v = GetParam();
    const CastlingCase& c = kCastlings[v.nCastling];
    if (!v.bVersusComputer) HumanVsHuman();
    PlaceDiagram(v.pszDiagram);
    bBlackToMove = c.bBlack;
    ForgetBoxes();
    Hold(c.nKing);
    ASSERT_EQ(*c.pOffer, 1);
    DropOn(c.nKingTo);

    EXPECT_EQ(NewBoxes(), v.boxes);
    EXPECT_EQ(RestartPosted(), v.bEnds);
    const bool bBlackEnds = v.bEnds && !c.bBlack;
    EXPECT_EQ(bGameOver, bBlackEnds);
    EXPECT_EQ(headless::Sleeps().empty(), bBlackEnds)
        << "no pause, no reply when Black's game ends";
    EXPECT_EQ(CheckMenuEnabled(), v.bCheckMenu);
    EXPECT_TRUE(CentredOnSquare(c.nKing, c.nKingTo));
    EXPECT_TRUE(CentredOnSquare(c.nRook, c.nRookTo));
    EXPECT_EQ(*c.pDone, 1);
    if (v.bVersusComputer && !v.bEnds) {
        EXPECT_EQ(bBlackToMove, 0) << "the computer has answered";
        EXPECT_NE(nComputerMoveSlot, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, CastlingVerdicts, ::testing::ValuesIn(kCastlingVerdicts),
                         [](const auto& info) { return std::string(info.param.pszName); });

// What withholds the castling, each on its own.
struct Forbid {
    const char* pszName;
    std::vector<std::pair<int, int>> extra;  // pieces added to kings and rooks
    int32_t* pFlag;                          // a flag set beforehand, or null
};

class CastlingForbidden : public CastlingTest {};

TEST_P(CastlingForbidden, WhiteShortNotOffered) {
    // Each row names why White may not castle short.
    static const Forbid kRows[] = {
        {"SquareBetweenOccupied", {{21, 40}}, nullptr},
        {"KingSquareOccupied", {{21, 48}}, nullptr},
        {"KingMoved", {}, &bWhiteKingMoved},
        {"RookMoved", {}, &bRookH1Moved},
        {"CastlingLost", {}, &bWhiteCastlingLost},
        {"KingInCheck", {{22, 26}}, nullptr},         // black knight on 26 attacks 32
        {"PathAttacked", {{26, 26}}, nullptr},        // black bishop attacks 40
        {"KingSquareAttacked", {{18, 52}}, nullptr},  // black rook on row 6 attacks 48
        {"PromotedRookInCorner", {{80, 56}}, nullptr},
    };
    for (const Forbid& f : kRows) {
        SCOPED_TRACE(f.pszName);
        std::vector<std::pair<int, int>> v = {{30, 32}, {31, 39}, {16, 0}, {18, 7}, {19, 63}};
        if (std::string(f.pszName) != "PromotedRookInCorner") v.push_back({17, 56});
        bool bMovedBlackRook = false;
        for (const auto& p : f.extra) {
            if (p.first == 18) bMovedBlackRook = true;
            v.push_back(p);
        }
        if (bMovedBlackRook) v.erase(std::find(v.begin(), v.end(), std::pair<int, int>{18, 7}));
        ResetRulesState();
        Position(v);
        bBlackToMove = 0;
        if (f.pFlag) *f.pFlag = 1;
        Hold(30);
        EXPECT_EQ(bCastleOfferWhiteShort, 0);
        EXPECT_EQ(aLegalMap[48], 0);
        Release(CentreOf(30).first, CentreOf(30).second);
        EXPECT_TRUE(CentredOnSquare(30, 32));
    }
}

// The king held with both castlings offered goes one step instead: the clear pass repaints the
// offered squares, leaves no target behind, and the old offer does not make a later ordinary
// step onto the castling square a castling.
TEST_P(CastlingForbidden, OfferNotTakenIsClearedAndForgotten) {
    KingsAndRooks();
    bBlackToMove = 0;
    Hold(30);
    ASSERT_EQ(bCastleOfferWhiteShort, 1);
    ASSERT_EQ(bCastleOfferWhiteLong, 1);
    ASSERT_TRUE(TileShown(48, true));
    DropOn(40);
    EXPECT_TRUE(CentredOnSquare(30, 40));
    EXPECT_TRUE(SetSquares(aTargetMap).empty());
    for (int s = 0; s < kSquareCount; ++s) EXPECT_TRUE(TileShown(s, false)) << s;
    DragSlotTo(31, 38);
    DragSlotTo(30, 48);
    EXPECT_TRUE(CentredOnSquare(30, 48));
    EXPECT_TRUE(CentredOnSquare(17, 56)) << "the rook stays";
    EXPECT_EQ(bCastledWhiteShort, 0);
}

TEST_P(CastlingForbidden, LongNeedsTheSquareBesideTheRookUnattacked) {
    // Black attacks 8 but neither 16 nor 24: the long castling is not offered, the short one is.
    Position({{30, 32}, {31, 39}, {16, 0}, {17, 56}, {18, 15}});  // the rook on 15 sweeps row 1
    bBlackToMove = 0;
    Hold(30);
    EXPECT_EQ(bCastleOfferWhiteLong, 0);
    EXPECT_EQ(bCastleOfferWhiteShort, 1);
    EXPECT_EQ(aLegalMap[16], 0);
    EXPECT_EQ(aLegalMap[48], 1);
}

TEST_P(CastlingForbidden, KingThatMovedAwayAndBackIsMarkedAtItsSecondMove) {
    KingsAndRooks();
    bBlackToMove = 0;
    DragSlotTo(30, 33);
    EXPECT_EQ(bWhiteKingMoved, 0);  // one move: off its square anyway
    DragSlotTo(31, 38);
    DragSlotTo(30, 32);
    EXPECT_EQ(bWhiteKingMoved, 1);
    DragSlotTo(31, 39);
    EXPECT_EQ(bBlackKingMoved, 1);
    Hold(30);
    EXPECT_EQ(aLegalMap[48], 0);
    EXPECT_EQ(aLegalMap[16], 0);
}

TEST_P(CastlingForbidden, LostTwoMovesAfterACheck) {
    KingsAndRooks();
    bBlackToMove = 1;
    bWhiteWasChecked = 1;  // as the check verdict leaves it
    DragSlotTo(18, 6);     // the checking move itself counts once
    EXPECT_EQ(bWhiteCastlingLost, 0);
    DragSlotTo(16, 1);  // White's answer
    EXPECT_EQ(bWhiteCastlingLost, 1);
    DragSlotTo(19, 62);
    Hold(30);
    EXPECT_EQ(aLegalMap[48], 0);
}

INSTANTIATE_TEST_SUITE_P(White, CastlingForbidden, ::testing::Values(kCastlings[0]),
                         [](const auto& info) { return std::string(info.param.pszName); });

}  // namespace
}  // namespace talvenor
