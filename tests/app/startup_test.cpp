// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the first paint, the start-up screen and repainting, on the headless window.
#include <gtest/gtest.h>

#include "art/dialog_templates.h"
#include "platform/resources.h"
#include "support/game_fixture.h"

namespace talvenor {
namespace {

// Pixels of the square that differ from its plain tile.
int DifferingPixels(const Bitmap& screen, int nSquare) {
    // The plain tile depends on the square's shade, so an empty square gives 0 only when the right
    // one of the two tiles was painted there.
    const BitmapPtr tile = LoadBitmap(IsDarkSquare(nSquare) ? "BlackTile" : "WhiteTile");
    const Rect r = SquareRect(nSquare);
    int n = 0;
    for (int32_t y = 0; y < kSquareSize; ++y)
        for (int32_t x = 0; x < kSquareSize; ++x)
            n += screen.Pixel(r.left + x, r.top + y) != tile->Pixel(x, y);
    return n;
}

// The size of b sets the area compared, and the first differing pixel ends the search.
bool RegionEquals(const Bitmap& screen, int32_t x0, int32_t y0, const Bitmap& b) {
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            if (screen.Pixel(x0 + x, y0 + y) != b.Pixel(x, y)) return false;
    return true;
}

using Startup = GameFixture;

TEST_F(Startup, FirstPaintShowsTheInitialPositionOnPlainTiles) {
    for (int nSquare = 0; nSquare < kSquareCount; ++nSquare) {
        // Squares are numbered along rows of eight. One side starts in columns 0 and 1, the other
        // in columns 6 and 7, so square 33 (column 1) holds a piece and square 34 (column 2) is
        // empty.
        const int nColumn = nSquare % 8;
        const bool bStart = nColumn <= 1 || nColumn >= 6;
        if (bStart)
            EXPECT_GT(DifferingPixels(Screen(), nSquare), 200) << "square " << nSquare << " shows a piece";
        else
            EXPECT_EQ(DifferingPixels(Screen(), nSquare), 0) << "square " << nSquare << " is a plain tile";
    }
}

TEST_F(Startup, StartupScreenOpensOnceAfterTheFirstLayout) {
    ASSERT_EQ(headless::Dialogs().size(), 1u);
    const headless::DialogCall& d = headless::Dialogs()[0];
    // The mask also lets the caption bits through while the expected value has only popup and
    // border, so a dialog with a title bar fails here.
    EXPECT_EQ(d.layout.nStyle & (kWsPopup | kWsBorder | kWsCaption), kWsPopup | kWsBorder);
    EXPECT_EQ(d.layout.items[0].text, "&OK");
    EXPECT_EQ(d.nResult, 1);
    EXPECT_EQ(bShowIntro, 0);

    Repaint();  // the window was covered and uncovered
    EXPECT_EQ(headless::Dialogs().size(), 1u);
    EXPECT_GT(DifferingPixels(Screen(), 32), 200) << "the king is repainted where it stands";

    // The answer has to be waiting before the command is sent, because the message box is answered
    // while Command runs.
    headless::QueueMessageBoxAnswer(kIdYes);
    Command(kCmdRestartGame);
    EXPECT_EQ(headless::Dialogs().size(), 1u) << "a new game does not show it again";
    EXPECT_EQ(bBoardPlaced, 1);
}

TEST_F(Startup, ModeCaptionUnderTheBoard) {
    const BitmapPtr hvc = LoadBitmap("Txt_HVC"), hvh = LoadBitmap("Txt_HVH");
    EXPECT_TRUE(RegionEquals(Screen(), 342, 425, *hvc));
    headless::QueueMessageBoxAnswer(kIdYes);
    Command(kCmdHumanVsHuman);
    EXPECT_TRUE(RegionEquals(Screen(), 342, 425, *hvh));
}

TEST(StartupScreen, OnlyOkClosesItAndTheFirstPictureIsFramed) {
    headless::Reset();
    ResetChessMenu();
    // This test does without the fixture so that its script can be queued before the start-up
    // screen opens, which happens inside DeliverPosted.
    bShowIntro = 1;
    ASSERT_TRUE(CreateMainWindow());
    NewGame(hwndMain, ChessMenu());
    bool bOpenAfterEscape = false;
    Rect rc;
    // nFrame starts at 1, not the expected 0, so the frame check cannot pass if the script never
    // ran.
    uint32_t nFrame = 1, nInsideFrame = 0, nBelow = 0;
    BitmapPtr intro = LoadBitmap("IntroScr");
    headless::QueueDialogScript([&](Hwnd hdlg) {
        headless::PressDialogButton(hdlg, kIdCancel);
        bOpenAfterEscape = !headless::DialogEnded(hdlg);
        rc = headless::DialogRect(hdlg);
        const Bitmap& s = headless::DialogSurface(hdlg);
        // The first picture is 320 wide and centred, with its top at y = 10. Being 200 high, it
        // ends at 209, so y = 210 is the first row of the second picture.
        const int32_t x0 = (rc.Width() - 320) / 2;
        nFrame = s.Pixel(x0, 10);
        nInsideFrame = s.Pixel(x0 + 1, 11);
        nBelow = s.Pixel(x0, 210);
        headless::PressDialogButton(hdlg, kIdOk);
    });
    headless::DeliverPosted();
    EXPECT_TRUE(bOpenAfterEscape);
    EXPECT_EQ(rc.left, (800 - rc.Width()) / 2) << "centred on the screen";
    EXPECT_EQ(rc.top, (600 - rc.Height()) / 2);
    EXPECT_EQ(nFrame, 0u) << "black frame";
    EXPECT_EQ(nInsideFrame, intro->Pixel(1, 1));
    ASSERT_EQ(headless::Dialogs().size(), 1u);
    EXPECT_EQ(headless::Dialogs()[0].nResult, 1);
    EXPECT_EQ(nBelow, LoadBitmap("CopyrightScr")->Pixel(0, 0)) << "the second picture is not framed";
}

}  // namespace
}  // namespace talvenor
