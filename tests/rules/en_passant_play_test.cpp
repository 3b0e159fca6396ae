// SPDX-License-Identifier: GPL-3.0-or-later
// En passant through the mouse: the record a double step makes, the one move it is open for, and
// that only a pawn uses it.
#include <gtest/gtest.h>

#include "board/slots.h"
#include "rules/en_passant.h"
#include "rules/move_checks.h"

namespace talvenor {
namespace {

class EnPassantPlay : public MoveFixture {
  protected:
    // White pawn (slot 1) on 12 beside the black pawn (slot 10) on 22, Black to move.
    void SetUp() override {
        MoveFixture::SetUp();
        HumanVsHuman();
        Position({{1, 12}, {10, 22}, {30, 32}, {31, 39}, {20, 8}});
        bBlackToMove = 1;
        DragSlotTo(10, 20);  // the double step lands beside the white pawn
    }
};

TEST_F(EnPassantPlay, DoubleStepOpensTheRecordForWhite) {
    EXPECT_TRUE(CentredOnSquare(10, 20));
    EXPECT_EQ(anEpSquare[2], 12);
    EXPECT_EQ(anEpAge[2], 1);
    EXPECT_TRUE(IsEnPassantOpen(2, 12));
}

TEST_F(EnPassantPlay, PawnTakesPassingPawn) {
    Hold(1);
    EXPECT_EQ(aLegalMap[21], 1);
    EXPECT_EQ(aLegalMap[13], 1);
    EXPECT_TRUE(TileShown(21, true));
    EXPECT_TRUE(TileShown(20, false));  // the victim's own square is not lit
    DropOn(21);
    EXPECT_TRUE(CentredOnSquare(1, 21));
    EXPECT_EQ(abCaptured[10], 1);
    EXPECT_TRUE(CentredInCell(10, aHomeCell[10]));
    EXPECT_EQ(nHumanCaptureSlot, 10);
    EXPECT_EQ(nHumanCaptureSquare, 20);
    EXPECT_TRUE(TileShown(20, false));
    EXPECT_TRUE(TileShown(12, false));
    EXPECT_TRUE(AllOverlapsZero());
}

TEST_F(EnPassantPlay, ChanceIsGoneAfterAnyOtherMove) {
    DragSlotTo(20, 18);  // White plays the knight instead
    DragSlotTo(31, 38);
    EXPECT_FALSE(IsEnPassantOpen(2, 12));
    Hold(1);
    EXPECT_EQ(aLegalMap[21], 0);
    EXPECT_EQ(aLegalMap[13], 1);
}

TEST_F(EnPassantPlay, AgedByEveryCompletedMove) {
    DragSlotTo(20, 18);
    EXPECT_EQ(anEpAge[2], 2);
}

// Every record in use: the capturer above or below the pawn that stepped twice, for both colours.
// White takes towards s + 9 (above) and s - 7 (below), Black towards s + 7 and s - 9.
struct EnPassantCase {
    const char* pszName;
    int nRecord;
    int nStepper, nStepFrom, nStepTo;
    int nCapturer, nCapturerOn, nTakesOn;
};

const EnPassantCase kEnPassants[] = {
    {"BlackFromAbove", kEpBlackAbove, 3, 25, 27, 11, 19, 26},
    {"BlackFromBelow", kEpBlackBelow, 3, 25, 27, 11, 35, 26},
    {"WhiteFromAbove", kEpWhiteAbove, 10, 22, 20, 1, 12, 21},
    {"WhiteFromBelow", kEpWhiteBelow, 10, 22, 20, 1, 28, 21},
};

class EnPassantDirection : public MoveFixture,
                           public ::testing::WithParamInterface<EnPassantCase> {};

TEST_P(EnPassantDirection, CapturerTakesThePawnBesideIt) {
    const EnPassantCase& c = GetParam();
    HumanVsHuman();
    Position({{c.nStepper, c.nStepFrom}, {c.nCapturer, c.nCapturerOn}, {30, 32}, {31, 39}});
    bBlackToMove = !IsWhiteSlot(c.nStepper);
    DragSlotTo(c.nStepper, c.nStepTo);
    ASSERT_TRUE(CentredOnSquare(c.nStepper, c.nStepTo));
    EXPECT_EQ(anEpSquare[c.nRecord], c.nCapturerOn);
    EXPECT_TRUE(IsEnPassantOpen(c.nRecord, c.nCapturerOn));
    Hold(c.nCapturer);
    EXPECT_EQ(aLegalMap[c.nTakesOn], 1);
    DropOn(c.nTakesOn);
    EXPECT_TRUE(CentredOnSquare(c.nCapturer, c.nTakesOn));
    EXPECT_EQ(abCaptured[c.nStepper], 1);
    EXPECT_TRUE(CentredInCell(c.nStepper, aHomeCell[c.nStepper]));
    EXPECT_EQ(nHumanCaptureSquare, c.nStepTo);
    EXPECT_TRUE(TileShown(c.nStepTo, false));
    EXPECT_TRUE(AllOverlapsZero());
}

INSTANTIATE_TEST_SUITE_P(Records, EnPassantDirection, ::testing::ValuesIn(kEnPassants),
                         [](const auto& info) { return std::string(info.param.pszName); });

class EnPassantBeside : public MoveFixture {};

TEST_F(EnPassantBeside, KnightBesideMakesTheRecordButCannotUseIt) {
    HumanVsHuman();
    Position({{20, 12}, {10, 22}, {30, 32}, {31, 39}});
    bBlackToMove = 1;
    DragSlotTo(10, 20);
    EXPECT_EQ(anEpSquare[2], 12);
    Hold(20);
    EXPECT_EQ(aLegalMap[21], 0);
}

TEST_F(EnPassantBeside, WhiteDoubleStepMakesBothBlackRecords) {
    HumanVsHuman();
    Position({{3, 25}, {9, 19}, {11, 35}, {30, 32}, {31, 39}});
    DragSlotTo(3, 27);  // lands between black pawns on 19 (row above) and 35 (row below)
    EXPECT_EQ(anEpSquare[1], 35);
    EXPECT_EQ(anEpSquare[0], 19);
    Hold(11);  // the black pawn on 35 (column 3) may take on 26
    EXPECT_EQ(aLegalMap[26], 1);
    DropOn(26);
    EXPECT_EQ(abCaptured[3], 1);
    EXPECT_TRUE(CentredInCell(3, aHomeCell[3]));
    EXPECT_EQ(nHumanCaptureSquare, 27);
}

}  // namespace
}  // namespace talvenor
