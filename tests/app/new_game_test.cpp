// SPDX-License-Identifier: GPL-3.0-or-later
// The full reset and the layout of the initial position.
#include <gtest/gtest.h>

#include "board/slots.h"
#include "support/game_fixture.h"

namespace talvenor {
namespace {

using NewGameTest = GameFixture;

// Recomputes each expected corner from the slot's start square and the sprite's own size, since
// sprites differ in size and only their centres line up with the square. The slot number in each
// message tells which piece strayed.
TEST_F(NewGameTest, FirstPaintLaysEverySlotOnItsStartSquare) {
    EXPECT_EQ(bBoardPlaced, 1);
    for (int nSlot = 0; nSlot < kGameSlotCount; ++nSlot) {
        const Sprite& s = aPieces[nSlot];
        int32_t x = 0, y = 0;
        CentreIn(SquareRect(aStartSquare[nSlot]), s.nWidth, s.nHeight, x, y);
        EXPECT_EQ(s.x, x) << "slot " << nSlot;
        EXPECT_EQ(s.y, y) << "slot " << nSlot;
        EXPECT_EQ(abCaptured[nSlot], 0) << "slot " << nSlot;
    }
    // The loop takes its expected values from CentreIn, so an error in that helper could pass
    // unseen. These fixed corners for slots 0 and 30 don't depend on it.
    EXPECT_EQ(aPieces[0].x, 265);
    EXPECT_EQ(aPieces[0].y, 37);
    EXPECT_EQ(aPieces[30].x, 214);
    EXPECT_EQ(aPieces[30].y, 221);
    for (int nSlot = kFirstReserveSlot; nSlot < kSlotCount; ++nSlot)
        EXPECT_EQ(abCaptured[nSlot], 1) << "slot " << nSlot << " is off the board";
}

TEST_F(NewGameTest, ResetReturnsTheStartState) {
    // Each value is set to something other than what the reset must leave, so a variable NewGame
    // misses shows up below. bBoardPlaced needs no such line: the first paint has already made it
    // 1.
    bBlackToMove = 1;
    bProbeOccupied = bProbeIsSelf = bProbeIsWhite = bProbeRookA1 = bProbeRookH8 = 1;
    nProbeSlot = 12;
    bInsideBoard = 1;
    nDragSlot = 3;
    nLastMovedSlot = 3;
    nLastFromSquare = 9;
    bPickedIsWhite = bTargetsShown = bFromOffBoard = 1;
    abCaptured[5] = abInTray[5] = 1;
    aPieces[7].nOverlap = -1;
    aPieces[7].x = 400;
    EnableMenuItem(ChessMenu(), kCmdUndoLastMove, true);
    EnableMenuPopup(ChessMenu(), kPopupCheck, true);
    // Read after the two menu calls above, so that a higher count later can only come from NewGame
    // itself.
    const int nRedraws = headless::MenuBarRedraws();

    NewGame(hwnd, ChessMenu());

    for (int32_t v :
         {bBlackToMove, bBoardPlaced, bInsideBoard, bProbeOccupied, bProbeIsSelf, bProbeIsWhite,
          bProbeRookA1, bProbeRookH8, bPickedIsWhite, bTargetsShown, bFromOffBoard})
        EXPECT_EQ(v, 0);
    // Slot 0 and square 0 are real ones, so "none" has to be -1 here, not 0.
    for (int32_t v : {nProbeSlot, nDragSlot, nLastMovedSlot, nLastFromSquare}) EXPECT_EQ(v, -1);
    EXPECT_EQ(abCaptured[5], 0);
    EXPECT_EQ(abInTray[5], 0);
    EXPECT_EQ(aPieces[7].nOverlap, 0);
    EXPECT_EQ(aPieces[7].x, 0) << "every sprite goes back to (0, 0)";
    // Slot 40 is a reserve: the reset leaves it marked captured, while slot 5, a piece of the
    // game, gets its flag cleared.
    EXPECT_EQ(abCaptured[40], 1);
    EXPECT_EQ(GetMenuState(ChessMenu(), kCmdUndoLastMove) & kMfGrayed, kMfGrayed);
    EXPECT_TRUE(ChessMenu()->popups[kPopupCheck].bGrayed);
    EXPECT_GT(headless::MenuBarRedraws(), nRedraws);
    EXPECT_FALSE(headless::PaintPending()) << "the reset draws nothing";
}

TEST_F(NewGameTest, EverySlotUpToTheDialogPicturesWearsItsArt) {
    for (int nSlot = 0; nSlot < kFirstSpareSlot; ++nSlot) {
        EXPECT_NE(aPieces[nSlot].hbmImage, nullptr) << nSlot;
        EXPECT_NE(aPieces[nSlot].hbmSave, nullptr) << nSlot;
    }
    EXPECT_EQ(aPieces[0].nWidth, 22);
    EXPECT_EQ(aPieces[30].nHeight, 46);
    // Slots 104 and 105 hold the same bitmap handles as the two kings, 31 and 30, not copies of
    // them.
    EXPECT_EQ(aPieces[104].hbmImage, aPieces[31].hbmImage);
    EXPECT_EQ(aPieces[105].hbmImage, aPieces[30].hbmImage);
    EXPECT_EQ(aPieces[106].hbmImage, nullptr) << "spare slots carry no picture";
}

}  // namespace
}  // namespace talvenor
