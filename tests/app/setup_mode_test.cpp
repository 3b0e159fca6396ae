// SPDX-License-Identifier: GPL-3.0-or-later
// Set Up Board through the main window: the trays laid out, any piece picked, drops on free and
// taken squares and off the board, captures, castling, repaints, and leaving the mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "board/slots.h"
#include "engine/engine_state.h"
#include "menu_ids/command_ids.h"
#include "platform/resources.h"
#include "rules/move_checks.h"

namespace talvenor {
namespace {

// A placement made by dragging a piece out of its tray onto a square.
struct Placement {
    int nSlot;
    int nSquare;
};

// Enters Set Up Board before each test body runs, so a test begins with an empty board and full
// trays. The helpers drive the program through mouse input and then read the screen back, with
// hbmBoard as the bare background to compare against.
class SetupMode : public MoveFixture {
  protected:
    void SetUp() override {
        MoveFixture::SetUp();
        hbmBoard = LoadBitmap("ChessBoard");
        ASSERT_TRUE(hbmBoard);
        // The answer has to be in the queue before the command is sent, because the question is
        // asked and answered inside Command.
        headless::QueueMessageBoxAnswer(kIdYes);
        Command(kCmdSetUpBoard);
        ASSERT_EQ(bSetupMode, 1);
    }

    // Restart Game, answered Yes: the trays are laid out again.
    void Restart() {
        headless::QueueMessageBoxAnswer(kIdYes);
        Command(kCmdRestartGame);
    }

    // Presses on the slot's centre, moves that centre to (x, y) and releases there.
    void DragCentreTo(int nSlot, int32_t x, int32_t y) {
        // Pressing exactly on the centre leaves no offset between mouse and piece, so (x, y) alone
        // decides where the piece counts as dropped. The rows that aim at an edge line depend on
        // this.
        const auto [cx, cy] = CentreOf(nSlot);
        Press(cx, cy);
        MoveMouse(x, y);
        Release(x, y);
    }

    // Places the pieces in list order, so no entry may aim at a square that an earlier one filled:
    // a tray piece dropped there goes home. A failed ASSERT leaves only this function, and the
    // calling test runs on with the pieces placed so far.
    void Place(const std::vector<Placement>& placements) {
        for (const Placement& p : placements) {
            DragSlotTo(p.nSlot, p.nSquare);
            ASSERT_TRUE(CentredOnSquare(p.nSlot, p.nSquare)) << "slot " << p.nSlot;
        }
    }

    // Steps half a square in from the cell's top left corner, so the result is the true centre
    // only while a cell is as large as a square.
    static std::pair<int32_t, int32_t> CellCentre(int nCell) {
        const Rect& r = TrayCellRect(nCell);
        return {r.left + kSquareSize / 2, r.top + kSquareSize / 2};
    }

    // True when the cell shows nothing but the background picture.
    bool CellEmpty(int nCell) {
        const Rect& r = TrayCellRect(nCell);
        // The same x and y index both pictures, which holds because the background is drawn from
        // the window's origin. Right and bottom are exclusive, and a single differing pixel makes
        // the cell count as occupied.
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                if (Screen().Pixel(x, y) != hbmBoard->Pixel(x, y)) return false;
        return true;
    }

    // Every square shows its plain tile where no piece covers it; the listed ones are not checked.
    void ExpectPlainExcept(std::initializer_list<int> occupied) {
        for (int s = 0; s < kSquareCount; ++s) {
            // A listed square is skipped, not expected to be covered, so a caller that lists one
            // has to check separately what stands there.
            if (std::find(occupied.begin(), occupied.end(), s) != occupied.end()) continue;
            EXPECT_TRUE(TileShown(s, false)) << "square " << s;
        }
    }

    // Every slot 0-31 stands in its home cell (and shows there).
    void ExpectAllInTrays() {
        for (int nSlot = 0; nSlot < kGameSlotCount; ++nSlot) {
            EXPECT_TRUE(CentredInCell(nSlot, aHomeCell[nSlot])) << "slot " << nSlot;
            // Standing in a cell is not enough: a taken piece stands there too, but with the flag
            // at 1 and no longer free to be picked up.
            EXPECT_EQ(abCaptured[nSlot], 0) << "slot " << nSlot;
        }
        ExpectPlainExcept({});
    }

    BitmapPtr hbmBoard;
};

TEST_F(SetupMode, EnteringEmptiesTheBoardAndFillsTheTrays) {
    ExpectAllInTrays();
    struct Row {
        const char* pszName;
        int nSlot;
        int32_t x, y;
    };
    // These coordinates are written out because ExpectAllInTrays compares with aHomeCell, the
    // program's own table, and would not notice a wrong entry in it.
    const Row rows[] = {
        {"white king, cell 25", 30, 665, 221},    {"black king, cell 8", 31, 100, 221},
        {"white pawn, inner column", 0, 619, 33}, {"white rook, top", 16, 667, 30},
        {"white rook, bottom", 17, 667, 373},     {"white queen", 28, 666, 175},
        {"black pawn, inner column", 8, 152, 33}, {"black rook, top", 18, 102, 30},
        {"black knight, row 1", 22, 102, 80},     {"black pawn, row 7", 15, 152, 376},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(aPieces[r.nSlot].x, r.x) << r.pszName;
        EXPECT_EQ(aPieces[r.nSlot].y, r.y) << r.pszName;
    }
    // The reserves are drawn over the piece of their cell but stay off the board.
    for (int nSlot = kFirstReserveSlot; nSlot < kPlayableSlotCount; ++nSlot) {
        EXPECT_TRUE(CentredInCell(nSlot, aHomeCell[nSlot])) << "slot " << nSlot;
        EXPECT_EQ(abCaptured[nSlot], 1) << "slot " << nSlot;
    }
    const BitmapPtr caption = LoadBitmap("Txt_SUB");
    ASSERT_TRUE(caption);
    // ASSERT stops at the first wrong pixel; EXPECT would print a failure for each one. The
    // caption's top left corner belongs at (342, 425).
    for (int32_t y = 0; y < caption->Height(); ++y)
        for (int32_t x = 0; x < caption->Width(); ++x)
            ASSERT_EQ(Screen().Pixel(342 + x, 425 + y), caption->Pixel(x, y)) << x << "," << y;

    const Menu* m = ChessMenu();
    EXPECT_TRUE(IsMenuChecked(m, kCmdSetUpBoard));
    EXPECT_FALSE(IsMenuChecked(m, kCmdHumanVsComputer));
    EXPECT_FALSE(IsMenuChecked(m, kCmdHumanVsHuman));
    EXPECT_TRUE(m->popups[kPopupDifficulty].bGrayed);
    EXPECT_TRUE(m->popups[kPopupCheck].bGrayed);
    EXPECT_EQ(bBoardPlaced, 1);
    EXPECT_EQ(bBlackToMove, 0);
}

TEST_F(SetupMode, AnyPieceLiftsAtOnceWithoutBeepOrTurnCursor) {
    // Black pieces come first although bBlackToMove is 0, which shows that the turn is ignored.
    // Each round ends over the piece's own cell, so the next one starts with full trays and the
    // check after the loop can expect all of them back.
    for (int nSlot : {31, 8, 19, 30, 0}) {
        SCOPED_TRACE(nSlot);
        Hold(nSlot);
        EXPECT_EQ(nDragSlot, nSlot);
        EXPECT_EQ(bFromOffBoard, 1);
        EXPECT_EQ(bTargetsShown, 0);
        MoveMouse(400, 200);
        EXPECT_TRUE(headless::IsCaptured());
        const auto [x, y] = CellCentre(aHomeCell[nSlot]);
        MoveMouse(x, y);
        Release(x, y);
    }
    EXPECT_EQ(headless::BeepCount(), 0);
    EXPECT_EQ(headless::CurrentCursorName(), "") << "no turn cursor in set-up mode";
    EXPECT_TRUE(AllOverlapsZero());
    ExpectAllInTrays();

    // A piece on the board lights its targets as in play, whichever side it is.
    Place({{22, 27}});
    Hold(22);
    EXPECT_EQ(bFromOffBoard, 0);
    EXPECT_EQ(bTargetsShown, 1);
    // Squares count up the ranks file by file, so a square is file * 8 + rank, both from 0, and 27
    // is d4. The knight's jumps are then fixed steps of 6, 10, 15 and 17 either way: 27 + 17 = 44
    // is f5, 27 - 17 = 10 is b3.
    EXPECT_EQ(SetSquares(aLegalMap), (std::vector<int>{10, 12, 17, 21, 33, 37, 42, 44}));
    Release(CentreOf(22).first, CentreOf(22).second);
}

TEST_F(SetupMode, WhereAReleasedPieceGoes) {
    enum Where { kSquare, kCell, kEdge };
    struct Row {
        const char* pszName;
        std::vector<Placement> before;
        int nSlot;
        Where where;
        int nAt;         // square or cell released over
        int nEndSquare;  // -1: back in its home cell
        int nVictim;     // -1: nothing taken
    };
    // A tray piece may only land on a free square; anywhere else it goes home. A board piece may
    // go to any free square, lit or not, but takes an enemy only by a legal move: the pawn on 25
    // (d2) cannot take straight ahead on 26, yet takes on 34 (e3). Dropped over either tray it
    // goes home, and on the edge line it returns to its square.
    const Row rows[] = {
        {"tray piece onto a free square", {}, 20, kSquare, 27, 27, -1},
        {"tray piece onto a taken square", {{22, 27}}, 20, kSquare, 27, -1, -1},
        {"tray piece onto its own colour", {{21, 27}}, 20, kSquare, 27, -1, -1},
        {"tray piece over the other tray", {}, 20, kCell, 4, -1, -1},
        {"tray piece on the board's far edge", {}, 20, kEdge, 63, -1, -1},
        {"board piece onto a free unlit square", {{20, 27}}, 20, kSquare, 28, 28, -1},
        {"board piece onto its own colour", {{20, 27}, {21, 44}}, 20, kSquare, 44, 27, -1},
        {"board piece onto an enemy it can take", {{20, 27}, {22, 44}}, 20, kSquare, 44, 44, 22},
        {"pawn straight onto an enemy", {{0, 25}, {8, 26}}, 0, kSquare, 26, 25, -1},
        {"pawn diagonally onto an enemy", {{0, 25}, {8, 34}}, 0, kSquare, 34, 34, 8},
        {"board piece over the far tray cell", {{20, 27}}, 20, kCell, 10, -1, -1},
        {"board piece over its own tray", {{20, 27}}, 20, kCell, 30, -1, -1},
        {"board piece on the board's far edge", {{20, 27}}, 20, kEdge, 63, 27, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszName);
        Restart();
        // Counted after Restart, whose own question would otherwise be taken for a box caused by
        // the drop.
        const size_t nAsked = headless::MessageBoxes().size();
        Place(r.before);
        int32_t x, y;
        if (r.where == kSquare) {
            std::tie(x, y) = SquareCentre(r.nAt);
        } else if (r.where == kCell) {
            std::tie(x, y) = CellCentre(r.nAt);
        } else {
            x = SquareRect(r.nAt).right;  // the centre on the right edge line: no square holds it
            y = SquareCentre(r.nAt).second;
        }
        DragCentreTo(r.nSlot, x, y);

        if (r.nEndSquare >= 0)
            EXPECT_TRUE(CentredOnSquare(r.nSlot, r.nEndSquare));
        else
            EXPECT_TRUE(CentredInCell(r.nSlot, aHomeCell[r.nSlot]));
        EXPECT_EQ(abCaptured[r.nSlot], 0) << "it can be picked again";
        for (const Placement& p : r.before) {
            if (p.nSlot == r.nSlot) continue;
            if (p.nSlot == r.nVictim) {
                EXPECT_TRUE(CentredInCell(p.nSlot, aHomeCell[p.nSlot])) << "victim in its cell";
                // The flag separates a taken piece from one put away by hand: both stand in their
                // home cell, but the second keeps 0 and can be placed again.
                EXPECT_EQ(abCaptured[p.nSlot], 1);
                EXPECT_EQ(abInTray[p.nSlot], 1);
                Hold(p.nSlot);
                EXPECT_EQ(nDragSlot, -1) << "a taken piece stays in its tray for good";
            } else {
                EXPECT_TRUE(CentredOnSquare(p.nSlot, p.nSquare)) << "slot " << p.nSlot;
                EXPECT_EQ(abCaptured[p.nSlot], 0);
            }
        }
        // The maps filled when a board piece was lifted must be empty again after any outcome, or
        // squares would still count as targets with nothing in hand.
        EXPECT_TRUE(SetSquares(aTargetMap).empty());
        EXPECT_TRUE(SetSquares(aLegalMap).empty());
        ExpectPlainExcept({});
        EXPECT_TRUE(AllOverlapsZero());
        EXPECT_EQ(bBlackToMove, 0) << "no turn in set-up mode";
        EXPECT_EQ(headless::BeepCount(), 0);
        EXPECT_EQ(headless::MessageBoxes().size(), nAsked) << "nothing shown";
    }
}

TEST_F(SetupMode, LiftingAPieceOutOfACellItSharesWithReservesLeavesItEmpty) {
    struct Row {
        const char* pszName;
        int nSlot;
    };
    const Row rows[] = {
        {"white rook and 80-87", 16},
        {"white queen and 32-39", 28},
        {"black knight and 72-79", 22},
        {"black bishop and 56-63", 26},
    };
    // There is no Restart between rows, so each one has to end with its piece back in its cell.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszName);
        const int nCell = aHomeCell[r.nSlot];
        // Makes sure the cell shows something at first; otherwise the checks for an empty cell
        // below would prove nothing.
        ASSERT_FALSE(CellEmpty(nCell));
        Hold(r.nSlot);
        // The point (400, 200) lies on square 28, so the piece is clear of the cell while it is
        // looked at, and the release below drops it on the board.
        MoveMouse(400, 200);
        EXPECT_TRUE(CellEmpty(nCell));
        Release(400, 200);
        ASSERT_TRUE(CentredOnSquare(r.nSlot, 28));
        EXPECT_TRUE(CellEmpty(nCell));
        // Put away again, it shows in its cell once more, over nothing but the cell.
        DragCentreTo(r.nSlot, CellCentre(nCell).first, CellCentre(nCell).second);
        EXPECT_TRUE(CentredInCell(r.nSlot, nCell));
        // Lifting it a second time shows what lies behind: had a reserve been drawn again when the
        // piece was put away, it would appear now.
        Hold(r.nSlot);
        MoveMouse(400, 200);
        EXPECT_TRUE(CellEmpty(nCell));
        MoveMouse(CellCentre(nCell).first, CellCentre(nCell).second);
        Release(CellCentre(nCell).first, CellCentre(nCell).second);
        EXPECT_TRUE(CentredInCell(r.nSlot, nCell));
    }
}

TEST_F(SetupMode, CastlingMovesTheRookAndTrayPiecesAttackNothing) {
    struct Row {
        const char* pszName;
        int nKing, nKingFrom, nRook, nRookFrom, nCastle, nRookTo;
        // Pointers, because the table is built before any move: the flag and the map have to be
        // read after the drag has changed them.
        int32_t* pDone;
        const SquareMap* pEnemyAttacks;
    };
    const Row rows[] = {
        {"white short", 30, 32, 17, 56, 48, 40, &bCastledWhiteShort, &aBlackAttackMap},
        {"white long", 30, 32, 16, 0, 16, 24, &bCastledWhiteLong, &aBlackAttackMap},
        {"black short", 31, 39, 19, 63, 55, 47, &bCastledBlackShort, &aWhiteAttackMap},
        {"black long", 31, 39, 18, 7, 23, 31, &bCastledBlackLong, &aWhiteAttackMap},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszName);
        Restart();
        Place({{r.nKing, r.nKingFrom}, {r.nRook, r.nRookFrom}});
        // Lifting the king is what fills the maps read next, so they must be checked before DropOn
        // lets go of it.
        Hold(r.nKing);
        EXPECT_EQ(aLegalMap[r.nCastle], 1) << "castling offered";
        // Every other piece waits in a tray: no scan found anything to attack with.
        EXPECT_TRUE(SetSquares(*r.pEnemyAttacks).empty());
        DropOn(r.nCastle);
        EXPECT_TRUE(CentredOnSquare(r.nKing, r.nCastle));
        EXPECT_TRUE(CentredOnSquare(r.nRook, r.nRookTo));
        EXPECT_EQ(*r.pDone, 1);
        // The four flags are joined with OR, so one check fails if any of them is still set once
        // the rook has moved.
        EXPECT_EQ(
            bCastlingWhiteShort | bCastlingWhiteLong | bCastlingBlackShort | bCastlingBlackLong, 0);
        EXPECT_TRUE(AllOverlapsZero());
        ExpectPlainExcept({r.nCastle, r.nRookTo});
    }

    // A rook from the tray that attacks the path: no castling, and the king goes where dropped.
    Restart();
    // The black rook on 45 (f6) covers its file, 40 to 47, and its rank, 5 to 61 in steps of 8.
    // That includes 40 (f1), which the king would have to cross on its way from 32 to 48.
    Place({{30, 32}, {17, 56}, {18, 45}});
    Hold(30);
    EXPECT_EQ(aLegalMap[48], 0);
    EXPECT_EQ(SetSquares(aBlackAttackMap),
              (std::vector<int>{5, 13, 21, 29, 37, 40, 41, 42, 43, 44, 46, 47, 53, 61}));
    // Square 48 is free, so the king may still be put there as an ordinary placement. It is not
    // castling, and so the rook on 56 must not follow.
    DropOn(48);
    EXPECT_TRUE(CentredOnSquare(30, 48));
    EXPECT_TRUE(CentredOnSquare(17, 56)) << "the rook stays";
}

TEST_F(SetupMode, UncoveringRepaintsEveryPieceWhereItStands) {
    Place({{30, 32}, {22, 44}, {20, 27}, {13, 9}});
    // From 27 (d4) to 44 (f5) is a knight's jump, so the capture is legal. It adds a taken piece
    // to what the repaint has to restore.
    DragSlotTo(20, 44);  // takes the black knight
    ASSERT_EQ(abInTray[22], 1);
    Dc cover(&Screen());
    // Wipes the whole client area with one colour, so whatever the checks below find on the screen
    // was drawn by Repaint.
    FillRect(cover, Rect{0, 0, kClientWidth, kClientHeight}, 0x123456);
    Repaint();

    for (int nSlot = 0; nSlot < kGameSlotCount; ++nSlot) {
        // These three stand on the board and are checked below. The taken knight, slot 22, is left
        // in the loop: it must show in its cell.
        if (nSlot == 30 || nSlot == 20 || nSlot == 13) continue;
        EXPECT_TRUE(CentredInCell(nSlot, aHomeCell[nSlot])) << "slot " << nSlot;
    }
    EXPECT_TRUE(CentredOnSquare(30, 32));
    EXPECT_TRUE(CentredOnSquare(20, 44));
    EXPECT_TRUE(CentredOnSquare(13, 9));
    // The cells whose piece is on the board show no reserve.
    for (int nCell : {aHomeCell[30], aHomeCell[20], aHomeCell[13]}) EXPECT_TRUE(CellEmpty(nCell));
    ExpectPlainExcept({32, 44, 9});
    // Everything still moves as before the repaint.
    DragCentreTo(13, CellCentre(3).first, CellCentre(3).second);
    EXPECT_TRUE(CentredInCell(13, aHomeCell[13]));
    EXPECT_TRUE(TileShown(9, false));
}

TEST_F(SetupMode, LosingTheMouseSendsAPieceBackWhereItCameFrom) {
    Place({{20, 27}});
    struct Row {
        const char* pszName;
        int nSlot;
        int nOver;  // square the piece is held over when the mouse is lost
        int nEndSquare;
    };
    // In the first and third rows a release at the same point would have placed the piece, so
    // going back shows that losing the mouse is not treated as a drop. Each row leaves the board
    // as it was, which lets them share one arrangement.
    const Row rows[] = {
        {"tray piece over a free square", 21, 36, -1},
        {"tray piece over a taken square", 22, 27, -1},
        {"board piece over a free square", 20, 44, 27},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszName);
        Hold(r.nSlot);
        const auto [x, y] = SquareCentre(r.nOver);
        MoveMouse(x, y);
        MainWndProc(hwnd, kWmCancelMode, 0, 0);
        EXPECT_EQ(nDragSlot, -1);
        if (r.nEndSquare >= 0)
            EXPECT_TRUE(CentredOnSquare(r.nSlot, r.nEndSquare));
        else
            EXPECT_TRUE(CentredInCell(r.nSlot, aHomeCell[r.nSlot]));
        EXPECT_TRUE(CentredOnSquare(20, 27));
        ExpectPlainExcept({27});
        EXPECT_TRUE(AllOverlapsZero());
        EXPECT_FALSE(headless::IsCaptured());
    }
}

TEST_F(SetupMode, CommandsInSetUpMode) {
    Place({{28, 27}, {31, 39}});
    const size_t nAsked = headless::MessageBoxes().size();
    // No answer is queued for these two commands, as neither may ask anything; the unchanged count
    // of boxes confirms it.
    Command(kCmdSetUpBoard);  // already checked
    Command(kCmdUndoLastMove);
    EXPECT_EQ(headless::MessageBoxes().size(), nAsked);
    EXPECT_TRUE(CentredOnSquare(28, 27));
    EXPECT_TRUE(CentredOnSquare(31, 39));

    headless::QueueMessageBoxAnswer(kIdNo);
    Command(kCmdRestartGame);
    EXPECT_TRUE(CentredOnSquare(28, 27)) << "No keeps the arrangement";
    Restart();
    ExpectAllInTrays();

    // Black to move in another mode: entering set-up mode gives the move back to White.
    headless::QueueMessageBoxAnswer(kIdYes);
    Command(kCmdHumanVsHuman);
    // One white pawn move in a game with turns is enough to pass the move to Black, which the
    // set-up command then has to undo.
    DragSlotTo(3, 27);
    ASSERT_EQ(bBlackToMove, 1);
    headless::QueueMessageBoxAnswer(kIdYes);
    Command(kCmdSetUpBoard);
    EXPECT_EQ(bBlackToMove, 0);
    ExpectAllInTrays();
}

TEST_F(SetupMode, LeavingStartsFromTheInitialPosition) {
    struct Row {
        const char* pszName;
        uint32_t nCommand;
        bool bDifficultyGrayed;
    };
    const Row rows[] = {
        {"Human vs Human", kCmdHumanVsHuman, true},
        {"Human vs Computer", kCmdHumanVsComputer, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszName);
        // The first row finds the mode already on, so its command asks nothing and this Yes stays
        // queued. That does no harm, since every answer queued here is Yes.
        headless::QueueMessageBoxAnswer(kIdYes);
        Command(kCmdSetUpBoard);
        Place({{30, 27}, {8, 20}, {16, 50}});
        // The king steps diagonally from 27 (d4) to 20 (c5). This leaves a taken piece as well as
        // moved ones, so the checks below also show that abCaptured is cleared.
        DragSlotTo(30, 20);  // takes the pawn
        headless::QueueMessageBoxAnswer(kIdYes);
        Command(r.nCommand);
        EXPECT_EQ(bSetupMode, 0);
        EXPECT_EQ(ChessMenu()->popups[kPopupDifficulty].bGrayed, r.bDifficultyGrayed);
        for (int nSlot = 0; nSlot < kGameSlotCount; ++nSlot) {
            EXPECT_TRUE(CentredOnSquare(nSlot, aStartSquare[nSlot])) << "slot " << nSlot;
            EXPECT_EQ(abCaptured[nSlot], 0);
        }
        for (int nCell = 0; nCell < kTrayCellCount; ++nCell) EXPECT_TRUE(CellEmpty(nCell)) << nCell;
        // The lift is judged by the increase, so beeps from earlier steps do not matter. Slot 8 is
        // a black pawn and White moves first, so it must be refused with one beep.
        const int nBeeps = headless::BeepCount();
        Hold(8);
        EXPECT_EQ(nDragSlot, -1) << "the turn is back";
        EXPECT_EQ(headless::BeepCount(), nBeeps + 1);
    }
}

}  // namespace
}  // namespace talvenor
