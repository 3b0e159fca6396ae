// SPDX-License-Identifier: GPL-3.0-or-later
// The drag-and-drop protocol through the main window: which press picks what, the wrong side's
// beep, the grip point, the turn cursor, the capture of the mouse and the overlap counters.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "app/main_window.h"
#include "board/slots.h"
#include "rules/move_checks.h"
#include "support/fixed_draws.h"

namespace talvenor {
namespace {

// Tests play White against the computer unless they call HumanVsHuman(). Squares are numbered file
// * 8 + rank, both from 0, so 35 is e4; ranks run along x and files along y. Even groups of slots
// matter too: 0 to 7 are White's pawns, 8 to 15 Black's, 30 and 31 the two kings.
class MouseDrag : public MoveFixture {};

TEST_F(MouseDrag, BlackKingBeepsWhiteKingLifts) {
    const auto [bx, by] = CentreOf(31);
    // A reference, so the later checks read the sprite's current place, while x and y keep the old
    // one.
    const Sprite& black = aPieces[31];
    const int32_t x = black.x, y = black.y;
    Press(bx, by);
    EXPECT_EQ(nDragSlot, -1);
    EXPECT_EQ(headless::BeepCount(), 1);
    EXPECT_FALSE(headless::IsCaptured());
    // After a refused press the rest of the gesture still arrives, and it must not move anything.
    MoveMouse(bx + 50, by);
    Release(bx + 50, by);
    EXPECT_EQ(black.x, x);
    EXPECT_EQ(black.y, y);
    EXPECT_TRUE(AllOverlapsZero());

    Hold(30);
    EXPECT_EQ(nDragSlot, 30);
    EXPECT_EQ(bTargetsShown, 1);
    // Still the one beep from the Black King: a lift is silent.
    EXPECT_EQ(headless::BeepCount(), 1);
    EXPECT_TRUE(TileShown(32, true));
    EXPECT_TRUE(Drawn(30));
    // The held piece carries -1 instead of a count, and the release has to bring it back to 0.
    EXPECT_EQ(aPieces[30].nOverlap, -1);
    EXPECT_TRUE(headless::IsCaptured());
    EXPECT_TRUE(headless::IsPointerConfined());
    Release(CentreOf(30).first, CentreOf(30).second);
    EXPECT_FALSE(headless::IsCaptured());
    EXPECT_FALSE(headless::IsPointerConfined());
    EXPECT_TRUE(TileShown(32, false));
    EXPECT_TRUE(AllOverlapsZero());
}

TEST_F(MouseDrag, GripPointIsKeptWhileDragging) {
    ASSERT_EQ(aPieces[0].x, 265);
    ASSERT_EQ(aPieces[0].y, 37);
    Press(270, 50);
    // The grip is the press point less the sprite's corner: 270 - 265 = 5 and 50 - 37 = 13. Each
    // move subtracts it again, so 370, 60 puts the corner at 365, 47.
    EXPECT_EQ(nDragOffsetX, 5);
    EXPECT_EQ(nDragOffsetY, 13);
    MoveMouse(370, 60);
    EXPECT_EQ(aPieces[0].x, 365);
    EXPECT_EQ(aPieces[0].y, 47);
    EXPECT_TRUE(Drawn(0));
    EXPECT_TRUE(TileShown(1, true));  // what lay under it came back
    Release(370, 60);                 // its centre is over square 3: the double step
    // The drop need not be exact: the corner was let go at 365, 47 and the pawn is centred on its
    // square, two squares of 48 from 265, at 361, 37.
    EXPECT_TRUE(CentredOnSquare(0, 3));
}

TEST_F(MouseDrag, PawnTwoForwardCompletesThreeForwardGoesBack) {
    HumanVsHuman();
    // Square 4 is three ahead of square 1. The refusal leaves the turn with White and is silent,
    // unlike a press on the wrong side's piece.
    DragSlotTo(0, 4);
    EXPECT_TRUE(CentredOnSquare(0, 1));
    EXPECT_EQ(bBlackToMove, 0);
    EXPECT_EQ(headless::BeepCount(), 0);
    DragSlotTo(0, 3);
    EXPECT_TRUE(CentredOnSquare(0, 3));
    EXPECT_EQ(bBlackToMove, 1);
    EXPECT_EQ(nLastMovedSlot, 0);
    EXPECT_EQ(nLastFromSquare, 1);
    EXPECT_TRUE(AllOverlapsZero());
}

TEST_F(MouseDrag, TurnCursorAndWrongSideInHumanVsHuman) {
    HumanVsHuman();
    // The cursor is read after a mouse move each time, here to a point well off the board.
    MoveMouse(10, 10);
    EXPECT_EQ(headless::CurrentCursorName(), "WhCursor");
    DragSlotTo(3, 27);
    MoveMouse(10, 10);
    EXPECT_EQ(headless::CurrentCursorName(), "BKCursor");
    // Slot 4 is a white pawn and Black is to move, so this is the wrong side now.
    Hold(4);
    EXPECT_EQ(nDragSlot, -1);
    EXPECT_EQ(headless::BeepCount(), 1);
    DragSlotTo(11, 28);
    EXPECT_TRUE(CentredOnSquare(11, 28));
    MoveMouse(10, 10);
    EXPECT_EQ(headless::CurrentCursorName(), "WhCursor");
}

TEST_F(MouseDrag, PressOnTwoSpritesPicksTheLowerSlot) {
    PlaceOnly({{20, 27}, {30, 7}, {31, 62}});
    Sprite& other = aPieces[1];  // a white pawn whose rectangle overlaps the knight's corner
    other.x = aPieces[20].x + 4;
    other.y = aPieces[20].y + 4;
    // PlaceOnly leaves the unlisted pieces captured, so the pawn has to be put back in play by
    // hand.
    abCaptured[1] = 0;
    // This point lies 6 pixels inside the knight's corner and 2 inside the pawn's, so both
    // rectangles contain it.
    Press(aPieces[20].x + 6, aPieces[20].y + 6);
    EXPECT_EQ(nDragSlot, 1);
}

TEST_F(MouseDrag, SpriteWithAnOverlapCannotBePicked) {
    aPieces[0].nOverlap = 1;
    Hold(0);
    EXPECT_EQ(nDragSlot, -1);
    EXPECT_EQ(headless::BeepCount(), 0);
}

TEST_F(MouseDrag, PressOnEmptySquareOrTrayPieceDoesNothing) {
    Position({{16, 0}, {22, 3}, {30, 7}, {31, 62}});
    DragSlotTo(16, 3);
    ASSERT_EQ(abInTray[22], 1);
    // With White to move, a press that reached the black piece in the tray would beep as the wrong
    // side. No beep below shows that the tray piece is not considered at all.
    bBlackToMove = 0;
    const auto [tx, ty] = CentreOf(22);
    Press(tx, ty);
    EXPECT_EQ(nDragSlot, -1);
    const Rect r = SquareRect(40);
    Press(r.left + 24, r.top + 24);
    EXPECT_EQ(nDragSlot, -1);
    EXPECT_EQ(headless::BeepCount(), 0);
    EXPECT_FALSE(headless::IsCaptured());
}

TEST_F(MouseDrag, PieceLyingBesideTheBoardIsNotLifted) {
    PlaceOnly({{30, 7}, {31, 62}, {20, 27}});
    aPieces[20].x = 150;  // on the screen, not captured, but its centre is off the board
    aPieces[20].y = 450;
    // The point is inside the sprite's rectangle, 10 pixels from its corner, so only the place of
    // its centre can rule the lift out.
    Press(160, 460);
    EXPECT_EQ(nDragSlot, -1);
    EXPECT_FALSE(headless::IsCaptured());
    EXPECT_EQ(aPieces[20].nOverlap, 0);
}

// The window loses the mouse while a piece is held over somewhere it could go: the piece goes
// home as after a refused drop and can be lifted again.
TEST_F(MouseDrag, LosingTheMouseMidDragPutsThePieceBack) {
    struct Case {
        const char* pszName;
        int nSlot, nOverSquare;
    };
    const Case cases[] = {
        {"queen over a lit square", 28, 16},
        {"king over its castling square", 30, 48},
        {"knight over an enemy it could take", 20, 18},
        {"pawn still on its square", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Position(
            {{c.nSlot, aStartSquare[c.nSlot]}, {kSlotRookH1, 56}, {30, 32}, {31, 39}, {12, 18}});
        // Castling needs a king that has not moved; without this, square 48 might not be legal in
        // the king's row.
        bWhiteKingMoved = 0;
        const int nFrom = aStartSquare[c.nSlot];
        Hold(c.nSlot);
        ASSERT_EQ(nDragSlot, c.nSlot);
        const auto [x, y] = SquareCentre(c.nOverSquare);
        MoveMouse(x, y);
        // A piece's own square is not in the legal map, so the pawn's row expects 0 here and the
        // others 1.
        ASSERT_EQ(aLegalMap[c.nOverSquare], c.nOverSquare != nFrom);
        // Sent while the piece is over a legal square: handling it like a button release would
        // play the move, take the pawn on 18 or castle.
        MainWndProc(hwnd, kWmCancelMode, 0, 0);

        EXPECT_EQ(nDragSlot, -1);
        EXPECT_TRUE(CentredOnSquare(c.nSlot, nFrom));
        EXPECT_EQ(bBlackToMove, 0);
        EXPECT_EQ(abCaptured[12], 0) << "nothing was taken";
        EXPECT_TRUE(CentredOnSquare(12, 18));
        EXPECT_TRUE(CentredOnSquare(kSlotRookH1, 56)) << "no castling rook moved";
        EXPECT_EQ(bCastlingWhiteShort, 0);
        EXPECT_TRUE(SetSquares(aTargetMap).empty());
        EXPECT_TRUE(SetSquares(aLegalMap).empty());
        for (int s = 0; s < kSquareCount; ++s) EXPECT_TRUE(TileShown(s, false)) << s;
        EXPECT_TRUE(AllOverlapsZero());
        EXPECT_FALSE(headless::IsCaptured());
        EXPECT_FALSE(headless::IsPointerConfined());

        MainWndProc(hwnd, kWmCancelMode, 0, 0);  // nothing held: nothing happens
        // Lifting it again shows that no state of the drag was left over, and the release on its
        // own square leaves nothing held for the next row.
        Hold(c.nSlot);
        EXPECT_EQ(nDragSlot, c.nSlot) << "it can be lifted again";
        Release(CentreOf(c.nSlot).first, CentreOf(c.nSlot).second);
    }
}

TEST_F(MouseDrag, ReleaseWithoutHoldingDoesNothing) {
    Release(300, 300);
    EXPECT_EQ(nDragSlot, -1);
    EXPECT_EQ(nLastMovedSlot, -1);
}

// A second drag that waits in the queue while a move is handled: made during the computer's
// pause and turn (its glide included) it is dropped (it was aimed at a board not yet shown); made
// once the computer has answered, or while Human vs Human's move is handled, it is played.
struct QueuedDragCase {
    const char* pszName;
    bool bVersusComputer;
    enum { kWhileHandled, kDuringPause, kDuringGlide, kAfterAnswer } when;
    int nFrom, nTo;
    bool bPlayed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace;
// without it a failure would print raw bytes.
void PrintTo(const QueuedDragCase& c, std::ostream* os) {
    *os << c.pszName;
}

class QueuedDrag : public MoveFixture, public testing::WithParamInterface<QueuedDragCase> {};

TEST_P(QueuedDrag, PlayedOnlyWhenMadeOnTheBoardShown) {
    const QueuedDragCase& c = GetParam();
    FixedDraws draws;
    // Fixed draws make the computer's answer the same on each run.
    FixedDraws::Always(0);
    if (!c.bVersusComputer) HumanVsHuman();
    // Looked up before any move, so the slot still names the piece if it leaves nFrom.
    const int nSlot = SlotOn(c.nFrom);
    auto queueDrag = [&] {
        const auto [fx, fy] = CentreOf(nSlot);
        const auto [tx, ty] = SquareCentre(c.nTo);
        headless::QueueMouseInput(hwnd, kWmLButtonDown, fx, fy);
        headless::QueueMouseInput(hwnd, kWmMouseMove, tx, ty);
        headless::QueueMouseInput(hwnd, kWmLButtonUp, tx, ty);
    };
    bool bQueued = false;
    headless::SetWaitHook([&] {
        // The pause comes before the glide has made any window wait, so an empty list tells the
        // two apart.
        const bool bGliding = !headless::WindowWaits().empty();
        const bool bNow = c.when == QueuedDragCase::kDuringPause ||
                          (c.when == QueuedDragCase::kDuringGlide && bGliding);
        // The hook may run many times. The exchange lets only the first suitable call queue the
        // drag, and an unsuitable one leaves bQueued alone.
        if (bNow && !std::exchange(bQueued, true)) queueDrag();
    });
    Hold(SlotOn(33));
    if (c.when == QueuedDragCase::kWhileHandled) queueDrag();
    DropOn(35);  // e2-e4
    // The hook refers to locals of this test and must not outlive them.
    headless::SetWaitHook(nullptr);
    ASSERT_TRUE(CentredOnSquare(SlotOn(35), 35));
    ASSERT_EQ(bBlackToMove, c.bVersusComputer ? 0 : 1);
    if (c.when == QueuedDragCase::kAfterAnswer) queueDrag();
    // Handles the input still waiting. A drag that was dropped is no longer there, so nothing
    // moves.
    headless::DeliverPosted();
    EXPECT_TRUE(CentredOnSquare(nSlot, c.bPlayed ? c.nTo : c.nFrom));
    // White is to move in every row: the drag was dropped, or the computer answered it, or it was
    // Black's own reply in Human vs Human.
    EXPECT_EQ(bBlackToMove, 0);
    EXPECT_EQ(nDragSlot, -1);
    EXPECT_TRUE(AllOverlapsZero());
}

// 25 to 27 is d2-d4 for White; 30 to 28 is d7-d5, since Black is to move after e2-e4 in Human vs
// Human.
constexpr QueuedDragCase kQueuedDrags[] = {
    {"DuringTheComputersPause", true, QueuedDragCase::kDuringPause, 25, 27, false},
    {"DuringItsGlide", true, QueuedDragCase::kDuringGlide, 25, 27, false},
    {"OnceTheComputerAnswered", true, QueuedDragCase::kAfterAnswer, 25, 27, true},
    {"WaitingInHumanVsHuman", false, QueuedDragCase::kWhileHandled, 30, 28, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, QueuedDrag, testing::ValuesIn(kQueuedDrags),
                         [](const testing::TestParamInfo<QueuedDragCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, which is why the names above have no spaces.
                             return std::string(info.param.pszName);
                         });

}  // namespace
}  // namespace talvenor
