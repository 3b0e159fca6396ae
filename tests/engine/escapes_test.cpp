// SPDX-License-Identifier: GPL-3.0-or-later
// The four ways out of check on small positions: which tests succeed for the king in check, the
// move the black tests hand to the computer, and the stalemate form of the king tests.
#include "engine/escapes.h"

#include <gtest/gtest.h>

#include "board/probes.h"
#include "engine/attack_maps.h"
#include "engine/engine_state.h"
#include "support/game_fixture.h"
#include "support/positions.h"

namespace talvenor {
namespace {

class Escapes : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        ClearWhiteSlotTargets();
        ClearBlackSlotTargets();
    }
};

struct EscapeCase {
    const char* pszName;
    const char* pszDiagram;
    EscapeSet abExpected;  // block, king takes, king steps, take the attacker
};

// The white king on 32 behind its pawns, a black rook on 0 checking down column 0.
const EscapeCase kWhiteCases[] = {
    {"Checkmate",
     "r......."
     "........"
     "........"
     ".P......"
     "KP.....k"
     ".P......"
     "........"
     "........",
     {0, 0, 0, 0}},
    {"KingStepsWhereThePawnWas",
     "r......."
     "........"
     "........"
     ".P......"
     "KP.....k"
     "........"
     "........"
     "........",
     {0, 0, 1, 0}},
    {"BishopBlocksOrTakes",
     "r......."
     ".B......"
     "........"
     ".P......"
     "KP.....k"
     ".P......"
     "........"
     "........",
     {1, 0, 0, 1}},
    {"KnightBeyondTheKingOnTheLineIsDefended",
     "r......."
     "........"
     "........"
     ".P......"
     "KP.....k"
     "nP......"
     "........"
     "........",
     {0, 0, 0, 0}},
    {"UndefendedKnightBesideTheKingIsTaken",
     "r......."
     "........"
     "........"
     ".P......"
     "KP.....k"
     ".n......"
     "........"
     "........",
     {0, 1, 0, 0}},
    {"KnightDefendedByABishop",
     "r......."
     "........"
     "........"
     ".P......"
     "KP.....k"
     ".n......"
     "..b....."
     "........",
     {0, 0, 0, 0}},
    {"TwoCheckersLeaveOnlyTheKing",
     "r......."
     ".B......"
     "........"
     "..n....."
     "KP.....k"
     ".P......"
     "........"
     "........",
     {0, 0, 1, 0}},
    {"KnightCheckIsNotBlockedButTaken",
     ".......R"
     "........"
     "........"
     "..n....."
     "KP.....k"
     ".P......"
     "........"
     "........",
     {0, 0, 1, 1}},
    {"PawnCheckIsNotBlocked",  // the white bishop on the pawn's other diagonal is no block
     ".......R"
     "........"
     "B......."
     ".p......"
     "K......k"
     ".P......"
     "........"
     "........",
     {0, 1, 1, 1}},
    {"PinnedBishopDoesNotBlock",
     "r......."
     "........"
     "........"
     "........"
     "K.B.r..."
     ".P......"
     "........"
     ".......k",
     {0, 0, 1, 0}},
    {"UnpinnedBishopBlocks",
     "r......."
     "........"
     "........"
     "........"
     "K.B....."
     ".P......"
     "........"
     ".......k",
     {1, 0, 1, 0}},
    {"PinnedBishopDoesNotTakeTheAttacker",
     "........"
     "........"
     "........"
     "..n....."
     "K..B.r.."
     ".P......"
     "........"
     ".......k",
     {0, 0, 1, 0}},
    {"UnpinnedBishopTakesTheAttacker",
     "........"
     "........"
     "........"
     "..n....."
     "K..B...."
     ".P......"
     "........"
     ".......k",
     {0, 0, 1, 1}},
};

class WhiteEscapes : public Escapes, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(WhiteEscapes, FoundSetAndShownFlags) {
    const EscapeCase& c = GetParam();
    PlaceDiagram(c.pszDiagram);
    ASSERT_TRUE(IsWhiteKingAttacked());
    const bool bNone = c.abExpected == EscapeSet{};
    EXPECT_EQ(FindWhiteEscapes(), bNone);
    EXPECT_EQ(abWhiteEscape, c.abExpected);
    EXPECT_EQ((EscapeSet{bEscapeBlock, bEscapeKingTakes, bEscapeKingMoves, bEscapeTakeAttacker}),
              c.abExpected);
}

INSTANTIATE_TEST_SUITE_P(Positions, WhiteEscapes, ::testing::ValuesIn(kWhiteCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(Escapes, TwoCheckersAreCounted) {
    PlaceDiagram(kWhiteCases[6].pszDiagram);
    EXPECT_EQ(CountChecksOnWhite(), 2);
    EXPECT_FALSE(CanWhiteBlock());
    EXPECT_FALSE(CanWhiteTakeAttacker());
}

TEST_F(Escapes, ShownFlagsAreOnlySet) {
    // A later run that finds fewer ways leaves the earlier flags: the verdict clears them.
    PlaceDiagram(kWhiteCases[2].pszDiagram);
    FindWhiteEscapes();
    PlaceDiagram(kWhiteCases[0].pszDiagram);
    EXPECT_TRUE(FindWhiteEscapes());
    EXPECT_EQ(abWhiteEscape, EscapeSet{});
    EXPECT_EQ(bEscapeBlock, 1);
    EXPECT_EQ(bEscapeTakeAttacker, 1);
}

// The black king on 39 behind its pawns, a white rook on 7 checking down column 7.
constexpr const char* kBlackMate =
    ".......R"
    "........"
    "........"
    "......p."
    "K.....pk"
    "......p."
    "........"
    "........";
constexpr const char* kBlackKnightBlocks =
    ".......R"
    "......n."
    "........"
    "......p."
    "K.....pk"
    "......p."
    "........"
    "........";

TEST_F(Escapes, BlackCheckmateAndTheKnightThatBlocks) {
    PlaceDiagram(kBlackMate);
    EXPECT_TRUE(FindBlackEscapes());
    EXPECT_EQ(abBlackEscape, EscapeSet{});

    PlaceDiagram(kBlackKnightBlocks);
    ASSERT_EQ(SlotOn(14), 22);
    nEscapeSlot = nChosenSquare = -1;
    EXPECT_TRUE(CanBlackBlock());
    EXPECT_EQ(nEscapeSlot, 22);
    EXPECT_EQ(nChosenSquare, 31);
    EXPECT_FALSE(FindBlackEscapes());
    EXPECT_EQ(abBlackEscape, (EscapeSet{1, 0, 0, 0}));
}

TEST_F(Escapes, BlackTakesTheAttackerAndNamesItsSquare) {
    // The white rook on 30 checks the black king on 31 from beside it; the black knight on 45
    // takes it (and so could the king: nothing defends the rook).
    PlaceDiagram(
        "........"
        "........"
        "........"
        "......Rk"
        "K......."
        ".....n.."
        "........"
        "........");
    nEscapeSlot = nChosenSquare = -1;
    const bool bKingTakes = CanBlackKingTake();
    EXPECT_FALSE(CanBlackBlock());  // nothing between rook and king
    EXPECT_TRUE(CanBlackTakeAttacker());
    EXPECT_EQ(nEscapeSlot, SlotOn(45));
    EXPECT_EQ(nChosenSquare, 30);
    EXPECT_TRUE(bKingTakes);  // the rook beside the king is not defended either
}

TEST_F(Escapes, BlackKingTestsHandOverTheirMoveOnlyWhenPicking) {
    // A white queen beside the black king, undefended: the king takes it or steps to 46.
    PlaceDiagram(
        "........"
        "........"
        "........"
        ".......Q"
        "K......k"
        "........"
        "........"
        "........");
    nEscapeSlot = nChosenSquare = -1;
    bPickEscape = 0;
    EXPECT_TRUE(CanBlackKingTake());
    EXPECT_EQ(nEscapeSlot, -1);
    EXPECT_EQ(nChosenSquare, -1);
    bPickEscape = 1;
    EXPECT_TRUE(CanBlackKingTake());
    EXPECT_EQ(nEscapeSlot, 31);
    EXPECT_EQ(nChosenSquare, 31);  // the lowest square it may go to: the queen's
    EXPECT_TRUE(CanBlackKingStep());
    EXPECT_EQ(nChosenSquare, 31);
    EXPECT_EQ(aBlackKingSafeMap[46], 1);
    EXPECT_EQ(aBlackKingSafeMap[38], 0);  // the queen covers it
}

TEST_F(Escapes, StalemateTestLeavesOnlyTheKingTests) {
    PlaceDiagram(kWhiteStalemated);
    ASSERT_FALSE(IsWhiteKingAttacked());
    bStalemateTest = 1;
    EXPECT_TRUE(FindWhiteEscapes());
    EXPECT_EQ(abWhiteEscape, EscapeSet{});
    bStalemateTest = 0;
    EXPECT_FALSE(FindWhiteEscapes());  // the king's own square counts when not testing
    EXPECT_EQ(abWhiteEscape, (EscapeSet{0, 0, 1, 0}));

    // With a free square the stalemate form of the king tests passes too.
    PlaceDiagram(
        "K......."
        "...q...."
        "........"
        "........"
        "........"
        "........"
        "........"
        ".......k");
    bStalemateTest = 1;
    EXPECT_FALSE(FindWhiteEscapes());
    EXPECT_EQ(abWhiteEscape, (EscapeSet{0, 0, 1, 0}));
}

TEST_F(Escapes, SurveysCountFoesAndGuardedFoes) {
    PlaceDiagram(kWhiteCases[5].pszDiagram);  // knight on 41 defended by the bishop on 50
    aBlackDefendedMap.fill(0);
    ComputeBlackAttacks();
    aWhiteKingFreeMap.fill(0);
    SurveyWhiteKing();
    EXPECT_EQ(nWhiteKingFoes, 1);
    EXPECT_EQ(nWhiteKingGuardedFoes, 1);
    EXPECT_EQ(aWhiteKingFreeMap[24], 1);
    EXPECT_EQ(aWhiteKingFreeMap[40], 1);
    EXPECT_EQ(aWhiteKingFreeMap[33], 0);
}

}  // namespace
}  // namespace talvenor
