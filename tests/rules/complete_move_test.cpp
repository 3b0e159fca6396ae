// SPDX-License-Identifier: GPL-3.0-or-later
// Completing a move: captures by every kind into their tray cells, drops that put the piece back,
// the last-move record, the Undo item, the pause after a move and the computer's answer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/attack_maps.h"
#include "rules/move_checks.h"

namespace talvenor {
namespace {

class CompleteMoveTest : public MoveFixture {};

struct CaptureCase {
    const char* pszName;
    int nAttacker, nFrom, nVictim, nTo;
    bool bBlack;
};

// Each kind of each colour takes a piece; kings stay on 7 (white) and 62 (black).
const CaptureCase kCaptures[] = {
    {"WhitePawn", 3, 26, 22, 35, false},   {"WhiteRook", 16, 0, 22, 3, false},
    {"WhiteKnight", 20, 8, 22, 18, false}, {"WhiteBishop", 24, 27, 8, 54, false},
    {"WhiteQueen", 28, 27, 29, 59, false}, {"WhiteKing", 30, 7, 22, 15, false},
    {"BlackPawn", 11, 29, 2, 36, true},    {"BlackRook", 18, 60, 20, 57, true},
    {"BlackKnight", 22, 42, 28, 32, true}, {"BlackBishop", 26, 27, 0, 9, true},
    {"BlackQueen", 29, 27, 21, 24, true},  {"BlackKing", 31, 62, 1, 54, true},
};

class CaptureTest : public MoveFixture, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureTest, VictimGoesToItsHomeCell) {
    const CaptureCase& c = GetParam();
    HumanVsHuman();
    std::vector<std::pair<int, int>> v = {{c.nAttacker, c.nFrom}, {c.nVictim, c.nTo}};
    if (c.nAttacker != 30) v.push_back({30, 7});
    if (c.nAttacker != 31) v.push_back({31, 62});
    Position(v);
    bBlackToMove = c.bBlack;

    DragSlotTo(c.nAttacker, c.nTo);
    EXPECT_TRUE(CentredOnSquare(c.nAttacker, c.nTo));
    EXPECT_EQ(abCaptured[c.nVictim], 1);
    EXPECT_EQ(abInTray[c.nVictim], 1);
    EXPECT_TRUE(CentredInCell(c.nVictim, aHomeCell[c.nVictim]));
    EXPECT_EQ(nHumanCaptureSlot, c.nVictim);
    EXPECT_EQ(nHumanCaptureSquare, c.nTo);
    EXPECT_EQ(nHumanMoveSlot, c.nAttacker);
    EXPECT_EQ(nHumanMoveFrom, c.nFrom);
    EXPECT_EQ(bBlackToMove, c.bBlack ? 0 : 1);
    EXPECT_TRUE(AllOverlapsZero());
    for (int s = 0; s < kSquareCount; ++s) EXPECT_TRUE(TileShown(s, false)) << "square " << s;

    // A move without a capture closes the record.
    if (c.bBlack)
        DragSlotTo(30, 6);
    else
        DragSlotTo(31, 61);
    EXPECT_EQ(nHumanCaptureSlot, -1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CaptureTest, ::testing::ValuesIn(kCaptures),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(CompleteMoveTest, BlackKnightTakenLandsInLeftTrayCellTwo) {
    Position({{16, 0}, {22, 3}, {30, 7}, {31, 62}});
    DragSlotTo(16, 3);
    EXPECT_TRUE(CentredInCell(22, 2));
}

// Drops that put the piece back on its square and change nothing.
struct RefusedDrop {
    const char* pszName;
    int32_t x, y;  // where the pawn of slot 0 (from square 1) is released, by its centre
};

TEST_F(CompleteMoveTest, RefusedDropsPutThePieceBackSilently) {
    const Rect r4 = SquareRect(4), r1 = SquareRect(1), r24 = SquareRect(24);
    const RefusedDrop kDrops[] = {
        {"NotATarget", r4.left + 24, r4.top + 24},   {"OwnSquare", r1.left + 24, r1.top + 24},
        {"RightOfTheBoard", 600, r1.top + 24},       {"LeftTray", 120, 60},
        {"OnOwnPiece", r24.left + 24, r24.top + 24},
    };
    for (const RefusedDrop& d : kDrops) {
        SCOPED_TRACE(d.pszName);
        const int nBeeps = headless::BeepCount();
        Hold(0);
        MoveMouse(d.x, d.y);
        Release(d.x, d.y);
        EXPECT_TRUE(CentredOnSquare(0, 1));
        EXPECT_TRUE(CentredOnSquare(28, 24));
        EXPECT_EQ(bBlackToMove, 0);
        EXPECT_EQ(nHumanMoveSlot, -1);
        EXPECT_EQ(bNothingToUndo, 1);
        EXPECT_NE(GetMenuState(ChessMenu(), kCmdUndoLastMove) & kMfGrayed, 0u);
        EXPECT_EQ(headless::BeepCount(), nBeeps);
        EXPECT_TRUE(headless::MessageBoxes().empty());
        EXPECT_TRUE(AllOverlapsZero());
        for (int s = 0; s < kSquareCount; ++s) ASSERT_TRUE(TileShown(s, false)) << "square " << s;
    }
}

// A sprite whose centre lies exactly on the board's right or bottom edge is still "inside" by the
// centre test, but stands on no square: the drop is refused, never read as a square of the next
// row (the rook's lit 8) or beyond the board.
TEST_F(CompleteMoveTest, CentreOnTheRightOrBottomEdgeIsRefused) {
    struct EdgeDrop {
        const char* pszName;
        int nSlot, nFrom;
        int32_t cx, cy;  // the centre the sprite is released with
    };
    const EdgeDrop kDrops[] = {
        {"rook on the right edge of row 0", 16, 0, 588, 52},
        {"knight on the bottom edge of column 2", 21, 48, 324, 412},
        {"king on the bottom edge of column 1", 30, 49, 276, 412},
    };
    for (const EdgeDrop& e : kDrops) {
        SCOPED_TRACE(e.pszName);
        Position({{e.nSlot, e.nFrom}, {31, 62}, {30, e.nSlot == 30 ? 49 : 34}});
        bBlackToMove = 0;
        Hold(e.nSlot);
        MoveMouse(e.cx, e.cy);
        const Sprite& s = aPieces[e.nSlot];
        ASSERT_EQ(s.x + s.nWidth / 2, e.cx);
        ASSERT_EQ(s.y + s.nHeight / 2, e.cy);
        Release(e.cx, e.cy);
        EXPECT_TRUE(CentredOnSquare(e.nSlot, e.nFrom));
        EXPECT_EQ(bBlackToMove, 0);
        EXPECT_EQ(nHumanMoveSlot, -1);
        EXPECT_TRUE(AllOverlapsZero());
    }
}

// Behind the first piece on a rook's line nothing is lit: a drop on the second enemy there is
// refused and takes nobody.
TEST_F(CompleteMoveTest, DropOnAnUnlitEnemyBehindABlockerTakesNothing) {
    Position({{16, 0}, {22, 2}, {23, 3}, {30, 34}, {31, 62}});
    Hold(16);
    EXPECT_EQ(aLegalMap[2], 1);
    EXPECT_EQ(aLegalMap[3], 0);
    DropOn(3);
    EXPECT_TRUE(CentredOnSquare(16, 0));
    EXPECT_TRUE(CentredOnSquare(22, 2));
    EXPECT_TRUE(CentredOnSquare(23, 3));
    EXPECT_EQ(abCaptured[22], 0);
    EXPECT_EQ(abCaptured[23], 0);
    EXPECT_EQ(nHumanCaptureSlot, -1);
    EXPECT_EQ(bBlackToMove, 0);
    for (int s = 0; s < kSquareCount; ++s) EXPECT_TRUE(TileShown(s, false)) << s;
}

TEST_F(CompleteMoveTest, LegalMoveRecordsItEnablesUndoAndPausesHalfASecond) {
    HumanVsHuman();
    DragSlotTo(0, 3);
    EXPECT_TRUE(CentredOnSquare(0, 3));
    EXPECT_TRUE(TileShown(1, false));
    EXPECT_EQ(nHumanMoveSlot, 0);
    EXPECT_EQ(nHumanMoveFrom, 1);
    EXPECT_EQ(nHumanCaptureSlot, -1);
    EXPECT_EQ(bNothingToUndo, 0);
    EXPECT_EQ(GetMenuState(ChessMenu(), kCmdUndoLastMove) & kMfGrayed, 0u);
    EXPECT_EQ(bBlackToMove, 1);
    EXPECT_EQ(headless::CurrentCursorName(), "BKCursor");
    EXPECT_EQ(headless::Sleeps(), (std::vector<uint32_t>{250, 250})) << "slept, not spun";
}

TEST_F(CompleteMoveTest, RefusedDropDoesNotPause) {
    DragSlotTo(0, 4);
    EXPECT_TRUE(headless::Sleeps().empty());
}

TEST_F(CompleteMoveTest, HumanVsComputerTheComputerAnswersAfterThePause) {
    const Bitmap before = Screen();
    DragSlotTo(1, 11);
    EXPECT_EQ(headless::Sleeps(), (std::vector<uint32_t>{250, 250}));
    EXPECT_EQ(bBlackToMove, 0) << "White is to move again";
    EXPECT_EQ(headless::CurrentCursorName(), "WhCursor");
    int nBlackMoved = 0;
    for (int nSlot = 8; nSlot < kGameSlotCount; ++nSlot)
        if (!IsWhiteSlot(nSlot) && !CentredOnSquare(nSlot, aStartSquare[nSlot])) ++nBlackMoved;
    EXPECT_EQ(nBlackMoved, 1);
    EXPECT_GE(nComputerMoveSlot, 8);
    EXPECT_TRUE(CentredOnSquare(nComputerMoveSlot, ScanSquareOfSlot(nComputerMoveSlot)));
    EXPECT_NE(Screen(), before);
    DragSlotTo(2, 19);  // White's next move
    EXPECT_TRUE(CentredOnSquare(2, 19));
}

}  // namespace
}  // namespace talvenor
