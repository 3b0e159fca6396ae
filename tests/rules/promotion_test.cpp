// SPDX-License-Identifier: GPL-3.0-or-later
// Promotion: every choice for both colours through the Queening boxes, the reserve slot taken,
// the counters, the pawn in its tray cell; the boxes ignore Escape; the computer takes a queen.
#include "rules/promotion.h"

#include <gtest/gtest.h>

#include "dialogs/promotion_boxes.h"
#include "engine/engine_state.h"
#include "rules/move_checks.h"

namespace talvenor {
namespace {

struct PromotionCase {
    const char* pszName;
    bool bBlack;
    int nButton;   // 101-104 White, 105-108 Black
    int nNewSlot;  // the first reserve of the chosen kind
};

const PromotionCase kPromotions[] = {
    {"WhiteQueen", false, 101, 32},  {"WhiteBishop", false, 102, 48},
    {"WhiteKnight", false, 103, 64}, {"WhiteRook", false, 104, 80},
    {"BlackQueen", true, 105, 40},   {"BlackBishop", true, 106, 56},
    {"BlackKnight", true, 107, 72},  {"BlackRook", true, 108, 88},
};

class PromotionTest : public MoveFixture, public ::testing::WithParamInterface<PromotionCase> {
  protected:
    // White pawn 0 on 14 (column 6) and black pawn 8 on 49 (column 1), one step from promotion.
    void Start(bool bBlack) {
        HumanVsHuman();
        Position({{0, 14}, {8, 49}, {30, 32}, {31, 39}});
        bBlackToMove = bBlack;
    }

    static void Choose(int nButton) {
        headless::QueueDialogScript([nButton](Hwnd hdlg) {
            headless::PressDialogButton(hdlg, kIdCancel);  // Escape does nothing
            EXPECT_FALSE(headless::DialogEnded(hdlg));
            headless::PressDialogButton(hdlg, nButton);
        });
    }
};

TEST_P(PromotionTest, PawnBecomesTheChosenPiece) {
    const PromotionCase& c = GetParam();
    Start(c.bBlack);
    const int nPawn = c.bBlack ? 8 : 0, nTo = c.bBlack ? 48 : 15;
    Choose(c.nButton);
    const size_t nDialogs = headless::Dialogs().size();
    DragSlotTo(nPawn, nTo);

    ASSERT_EQ(headless::Dialogs().size(), nDialogs + 1);
    EXPECT_EQ(headless::Dialogs().back().layout.title, "Queening");
    EXPECT_EQ(headless::Dialogs().back().nResult, c.nButton);
    int nDefault = -1;  // the button Enter presses
    for (const DialogItemLayout& item : headless::Dialogs().back().layout.items)
        if (item.className == "BUTTON" && (item.nStyle & 0xF) == kBsDefPushButton)
            nDefault = item.nId;
    EXPECT_EQ(nDefault, c.bBlack ? kIdBlackQueen : kIdWhiteQueen);
    EXPECT_EQ(abCaptured[c.nNewSlot], 0);
    EXPECT_TRUE(CentredOnSquare(c.nNewSlot, nTo));
    EXPECT_EQ(abCaptured[nPawn], 1);
    EXPECT_EQ(abInTray[nPawn], 1);
    EXPECT_TRUE(CentredInCell(nPawn, aHomeCell[nPawn]));
    EXPECT_EQ(c.bBlack ? nBlackPromotions : nWhitePromotions, 1);
    EXPECT_EQ(c.bBlack ? nWhitePromotions : nBlackPromotions, 0);
    EXPECT_EQ(nHumanPromotedSlot, c.nNewSlot);
    EXPECT_EQ(nPromotedPawnSlot, nPawn);
    EXPECT_EQ(nHumanMoveSlot, nPawn);
    EXPECT_EQ(bHumanPromoted, 1);
    EXPECT_EQ(bPromotionPending, 0);
    EXPECT_EQ(bChooseWhiteQueen + bChooseWhiteBishop + bChooseWhiteKnight + bChooseWhiteRook +
                  bChooseBlackQueen + bChooseBlackBishop + bChooseBlackKnight + bChooseBlackRook,
              0);
    EXPECT_EQ(aPieces[c.nNewSlot].nOverlap, 0);
    EXPECT_EQ(bBlackToMove, c.bBlack ? 0 : 1);
    EXPECT_TRUE(TileShown(c.bBlack ? 49 : 14, false));

    // The new piece moves as its kind: it is held by its own slot next time.
    bBlackToMove = c.bBlack;
    Hold(c.nNewSlot);
    EXPECT_EQ(nDragSlot, c.nNewSlot);
}

INSTANTIATE_TEST_SUITE_P(Choices, PromotionTest, ::testing::ValuesIn(kPromotions),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(PromotionTest, WhiteAgainstTheComputerChoosesToo) {
    PlaceOnly({{0, 14}, {30, 32}, {31, 39}});  // Human vs Computer is the mode
    Choose(kIdWhiteRook);
    DragSlotTo(0, 15);
    EXPECT_TRUE(CentredOnSquare(80, 15));
    EXPECT_TRUE(CentredInCell(0, aHomeCell[0]));
    EXPECT_EQ(nHumanPromotedSlot, 80);
    EXPECT_EQ(nPromotedPawnSlot, 0);
    EXPECT_EQ(nWhitePromotions, 1);
    EXPECT_EQ(aPieces[80].nOverlap, 0);
}

TEST_F(PromotionTest, TakingOntoTheLastColumnPromotesToo) {
    Start(false);
    Position({{0, 14}, {18, 23}, {30, 32}, {31, 39}});
    Choose(101);
    DragSlotTo(0, 23);
    EXPECT_EQ(abCaptured[18], 1);
    EXPECT_TRUE(CentredInCell(18, aHomeCell[18]));
    EXPECT_TRUE(CentredOnSquare(32, 23));
    EXPECT_EQ(nHumanCaptureSlot, 18);
}

TEST_F(PromotionTest, SecondPromotionTakesTheNextReserveIndex) {
    Start(false);
    Position({{0, 14}, {1, 22}, {30, 32}, {31, 39}, {29, 61}});
    Choose(103);
    DragSlotTo(0, 15);
    EXPECT_TRUE(CentredOnSquare(64, 15));
    DragSlotTo(29, 60);
    Choose(101);
    DragSlotTo(1, 23);
    EXPECT_TRUE(CentredOnSquare(33, 23));
    EXPECT_EQ(nWhitePromotions, 2);
    EXPECT_TRUE(CentredOnSquare(64, 15));
}

// The counters name the next reserve of every kind, so they stop at eight (a side has eight
// pawns): a ninth promotion, which only a fault could bring, leaves the pawn a pawn instead of
// taking a slot of the next kind's range.
TEST_F(PromotionTest, CounterAtEightTakesNoReserve) {
    const PromotionCase kFull[] = {{"White", false, 104, 80}, {"Black", true, 108, 88}};
    for (const PromotionCase& c : kFull) {
        SCOPED_TRACE(c.pszName);
        Start(c.bBlack);
        nWhitePromotions = nBlackPromotions = 8;
        Choose(c.nButton);
        const int nPawn = c.bBlack ? 8 : 0;
        DragSlotTo(nPawn, c.bBlack ? 48 : 15);
        EXPECT_TRUE(CentredOnSquare(nPawn, c.bBlack ? 48 : 15));
        EXPECT_EQ(abCaptured[nPawn], 0);
        for (int nSlot = kFirstReserveSlot; nSlot < kFirstDialogSlot; ++nSlot)
            EXPECT_EQ(abCaptured[nSlot], 1) << nSlot;
        EXPECT_EQ(c.bBlack ? nBlackPromotions : nWhitePromotions, 8);
        EXPECT_TRUE(AllOverlapsZero());
    }
}

TEST_F(PromotionTest, BoxPaintsTheFourChoices) {
    Start(false);
    headless::QueueDialogScript([](Hwnd hdlg) {
        const Bitmap& surface = headless::DialogSurface(hdlg);
        const int32_t aX[] = {30, 100, 170, 240}, aY[] = {60, 62, 65, 64};
        for (int k = 0; k < 4; ++k) {
            const Sprite& s = aPieces[96 + k];
            EXPECT_EQ(s.x, aX[k]);
            EXPECT_EQ(s.y, aY[k]);
            for (int32_t y = 0; y < s.nHeight; ++y) {
                for (int32_t x = 0; x < s.nWidth; ++x) {
                    if (s.hbmMask->Pixel(x, y) == 0) {
                        ASSERT_EQ(surface.Pixel(s.x + x, s.y + y), s.hbmImage->Pixel(x, y));
                    }
                }
            }
        }
        headless::PressDialogButton(hdlg, kIdWhiteQueen);
    });
    DragSlotTo(0, 15);
    EXPECT_TRUE(CentredOnSquare(32, 15));
}

TEST_F(PromotionTest, BoxLeftWithoutChoiceLeavesThePawnOnTheSquare) {
    Start(false);
    headless::QueueDialogScript([](Hwnd) {});  // the box ends without a choice flag set
    DragSlotTo(0, 15);
    EXPECT_EQ(abCaptured[0], 0);
    EXPECT_TRUE(CentredOnSquare(0, 15));
    EXPECT_EQ(nWhitePromotions, 0);
    EXPECT_EQ(bHumanPromoted, 0);
    EXPECT_EQ(nPromotedPawnSlot, -1);
    EXPECT_TRUE(AllOverlapsZero()) << "the pawn can be picked up again";
}

TEST_F(PromotionTest, ComputerPromotesToAQueenWithoutABox) {
    // Human vs Computer is the mode; the computer's pawns already stand on column 0.
    PlaceOnly({{9, 8}, {10, 16}, {30, 32}, {31, 39}});
    const int aPawns[] = {9, 10};
    const size_t nDialogs = headless::Dialogs().size();
    for (int k = 0; k < 2; ++k) {
        nComputerSlot = aPawns[k];
        PromotePawn(SquareOfCentre(aPieces[aPawns[k]].x, aPieces[aPawns[k]].y,
                                   aPieces[aPawns[k]].nWidth, aPieces[aPawns[k]].nHeight),
                    hwnd, ChessMenu(), RunPromotionBox);
        EXPECT_EQ(headless::Dialogs().size(), nDialogs);
        EXPECT_EQ(nComputerSlot, 40 + k);
        EXPECT_EQ(nComputerPromotedSlot, 40 + k);
        EXPECT_EQ(nPromotedPawnSlot, aPawns[k]);
        EXPECT_EQ(nBlackPromotions, k + 1);
        EXPECT_EQ(abCaptured[40 + k], 0);
        EXPECT_TRUE(CentredInCell(aPawns[k], aHomeCell[aPawns[k]]));
        EXPECT_TRUE(CentredOnSquare(40 + k, 8 * (k + 1)));
    }
}

}  // namespace
}  // namespace talvenor
