// SPDX-License-Identifier: GPL-3.0-or-later
// The paint handler after a game has moved on: whatever covered the window, every piece comes
// back where it stands, tray pieces in their cells, and no unused reserve anywhere.
#include <gtest/gtest.h>

#include "menu_ids/command_ids.h"
#include "platform/resources.h"
#include "rules/move_checks.h"

namespace talvenor {
namespace {

using Painting = MoveFixture;

TEST_F(Painting, UncoveringAfterCapturesAndAPromotionRedrawsEveryPieceWhereItStands) {
    HumanVsHuman();
    Position({{16, 0}, {22, 3}, {0, 14}, {13, 54}, {8, 49}, {30, 36}, {31, 39}});
    DragSlotTo(16, 3);  // the rook takes the knight
    headless::QueueDialogScript([](Hwnd hdlg) { headless::PressDialogButton(hdlg, 105); });
    DragSlotTo(8, 48);  // Black promotes to a queen (slot 40)
    headless::QueueDialogScript([](Hwnd hdlg) { headless::PressDialogButton(hdlg, 101); });
    DragSlotTo(0, 15);  // White promotes to a queen (slot 32)
    ASSERT_TRUE(CentredOnSquare(32, 15));
    ASSERT_TRUE(CentredOnSquare(40, 48));

    // Another window covered all of it.
    Dc cover(&Screen());
    FillRect(cover, Rect{0, 0, kClientWidth, kClientHeight}, 0x123456);
    Repaint();

    const BitmapPtr board = LoadBitmap("ChessBoard");
    ASSERT_TRUE(board);
    EXPECT_TRUE(CentredOnSquare(16, 3));
    EXPECT_TRUE(CentredOnSquare(32, 15));
    EXPECT_TRUE(CentredOnSquare(40, 48));
    EXPECT_TRUE(CentredOnSquare(13, 54));
    EXPECT_TRUE(CentredInCell(22, aHomeCell[22]));
    EXPECT_TRUE(CentredInCell(0, aHomeCell[0]));
    EXPECT_TRUE(CentredInCell(8, aHomeCell[8]));
    // The unused reserves all wait at (0, 0): nothing but the background is drawn there.
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 48; ++x)
            ASSERT_EQ(Screen().Pixel(x, y), board->Pixel(x, y)) << x << "," << y;
    for (int s = 0; s < kSquareCount; ++s) {
        if (s != 3 && s != 15 && s != 48 && s != 54 && s != 36 && s != 39) {
            EXPECT_TRUE(TileShown(s, false)) << s;
        }
    }
}

}  // namespace
}  // namespace talvenor
