// SPDX-License-Identifier: GPL-3.0-or-later
// The board as a screen reader reads it through the main window: every cell named by its place
// and what stands there, the held piece and its legal moves said, the focus on the keyboard
// cursor's cell, each move of either side announced as it is made with the verdicts after it,
// and the Hint box's lines read with whether each way out is possible.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/board_cursor.h"
#include "art/piece_kinds.h"
#include "engine/engine_state.h"
#include "rules/move_checks.h"
#include "rules/spoken_words.h"

namespace talvenor {
namespace {

// Checks what a screen reader is told about the board, by driving the main window with keys and
// moves and then reading the accessible board and the list of announcements. The cells lie in one
// flat list, row after row, so a cursor cell is first turned into a row and column and then into
// an index. Tests of announcements note the length of the list, play, and read only what was
// added. The wording of moves is also checked directly, without a game.
class BoardAccess : public MoveFixture {
  protected:
    static const AccessibleBoard& Shown() { return headless::AccessibleBoardShown(); }
    static std::string NameOf(int32_t nCell) {
        int nRow, nColumn;
        // Rows follow the files and columns the ranks, with two tray columns on each side: e2
        // (cell 33) is row 4, column 3, so its index is 4 * 12 + 3 = 51. A bad index makes at()
        // throw, which fails the test.
        CursorGridOf(nCell, nRow, nColumn);
        return Shown().cells.at(size_t(nRow * Shown().nColumns + nColumn)).name;
    }
    static int IndexOf(int32_t nCell) {
        int nRow, nColumn;
        CursorGridOf(nCell, nRow, nColumn);
        return nRow * Shown().nColumns + nColumn;
    }
    static std::vector<std::string> AnnouncedSince(size_t n) {
        // n must be a length taken earlier from this same list; the result is a copy, empty when
        // nothing was added.
        const auto& all = headless::Announcements();
        return {all.begin() + long(n), all.end()};
    }
};

TEST_F(BoardAccess, EveryCellIsNamedByItsPlaceAndWhatStandsThere) {
    // These stop the test on a wrong size, because a cell is indexed without a bounds check
    // further down.
    ASSERT_EQ(Shown().nRows, 8);
    ASSERT_EQ(Shown().nColumns, 12);
    ASSERT_EQ(Shown().cells.size(), 96u);
    EXPECT_EQ(Shown().name, "Chess board");
    // Square numbers climb a file before going on to the next: e2 is 4 * 8 + 1 = 33.
    EXPECT_EQ(NameOf(33), "e2, white pawn");
    EXPECT_EQ(NameOf(35), "e4, empty");
    EXPECT_EQ(NameOf(39), "e8, black king");
    EXPECT_EQ(NameOf(24), "d1, white queen");
    EXPECT_EQ(NameOf(kFirstTrayCursorCell), "left tray 1, empty");
    // Each tray has 16 cells, the left one first, so offset 31 is cell 31 - 16 + 1 = 16 of the
    // right tray.
    EXPECT_EQ(NameOf(kFirstTrayCursorCell + 31), "right tray 16, empty");
    // The cells lie where the screen shows them.
    EXPECT_EQ(Shown().cells[size_t(IndexOf(33))].rc, SquareRect(33));
    EXPECT_EQ(Shown().nFocus, -1) << "no cell has the focus before a board key";
}

TEST_F(BoardAccess, TheHeldPieceAndItsMovesAreSaidAndTheFocusFollowsTheCursor) {
    // The first board key only shows the cursor where it is, so the focus lands on e2, not e3.
    headless::PressKey(hwnd, kVkRight);
    EXPECT_EQ(Shown().nFocus, IndexOf(33));
    headless::PressKey(hwnd, kVkSpace);
    EXPECT_EQ(NameOf(33), "e2, white pawn, held");
    EXPECT_TRUE(Shown().cells[size_t(IndexOf(33))].bSelected);
    EXPECT_EQ(NameOf(34), "e3, empty, legal move");
    EXPECT_EQ(NameOf(35), "e4, empty, legal move");
    EXPECT_EQ(NameOf(36), "e5, empty");
    headless::PressKey(hwnd, kVkRight);
    EXPECT_EQ(Shown().nFocus, IndexOf(34));
    EXPECT_EQ(NameOf(33), "e2, white pawn, held") << "named where it was picked up";
    headless::PressKey(hwnd, kVkEscape);
    EXPECT_EQ(NameOf(33), "e2, white pawn");
    EXPECT_FALSE(Shown().cells[size_t(IndexOf(33))].bSelected);
}

TEST_F(BoardAccess, BothSidesMovesAreAnnouncedAsTheyAreMade) {
    const size_t n = headless::Announcements().size();
    Play(33, 35);
    const std::vector<std::string> said = AnnouncedSince(n);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "White: pawn e2 to e4");
    // The computer's reply is not fixed here, so only its start is compared: rfind from position 0
    // can match nowhere else.
    EXPECT_EQ(said[1].rfind("Black: ", 0), 0u) << said[1];
    EXPECT_EQ(NameOf(35), "e4, white pawn") << "the names follow";
}

TEST_F(BoardAccess, AVerdictIsAnnouncedAfterTheMoveThatBroughtIt) {
    // The test plays both sides: f2-f3, e7-e5, g2-g4, then the queen mates on h4.
    HumanVsHuman();
    Play(41, 42);
    Play(38, 36);
    Play(49, 51);
    const size_t n = headless::Announcements().size();
    Play(31, 59);
    EXPECT_EQ(AnnouncedSince(n), (std::vector<std::string>{"Black: queen d8 to h4",
                                                           "The white king is in checkmate!"}));
    // While the verdict's box is up, the cells name the board it shows.
    const AccessibleBoard& during = headless::BoardWhenAnnounced(n + 1);
    // Entry n is the queen's move and entry n + 1 the verdict.
    EXPECT_EQ(during.cells.at(size_t(IndexOf(59))).name, "h4, black queen");
    EXPECT_EQ(during.cells.at(size_t(IndexOf(31))).name, "d8, empty");
}

struct Said {
    const char* pszName;
    SpokenMove move;
    const char* pszWords;
};

TEST(MoveWordsTest, EachKindOfMoveIsSaid) {
    // Castling rows give the king's own squares and -1 for no capture. En passant names the square
    // the pawn lands on, d6 (29), not the one the taken pawn stood on.
    const Said rows[] = {
        {"a move", {true, kKnight, 48, 42}, "White: knight g1 to f3"},
        {"a capture", {false, kBishop, 23, 52, kKnight}, "Black: bishop c8 takes knight on g5"},
        {"en passant",
         {true, kPawn, 36, 29, kPawn, true},
         "White: pawn e5 takes pawn on d6 en passant"},
        {"castling kingside", {true, kKing, 32, 48, -1, false, 1}, "White castles kingside"},
        {"castling queenside", {false, kKing, 39, 23, -1, false, 2}, "Black castles queenside"},
        {"a promotion taking",
         {true, kPawn, 54, 63, kRook, false, 0, kQueen},
         "White: pawn g7 takes rook on h8, promoted to queen"},
    };
    for (const Said& r : rows) {
        SCOPED_TRACE(r.pszName);
        EXPECT_EQ(MoveWords(r.move), r.pszWords);
    }
}

TEST_F(BoardAccess, TheHintBoxReadsEachWayOutWithWhetherItIsPossible) {
    // No check is played out; the flags are set by hand, and the single 1 must make only the third
    // line possible.
    bEscapeBlock = 0;
    bEscapeKingTakes = 0;
    bEscapeKingMoves = 1;
    bEscapeTakeAttacker = 0;
    EnableMenuPopup(ChessMenu(), kPopupCheck, true);
    Command(kCmdEscapeMoves);
    ASSERT_FALSE(headless::Dialogs().empty());
    EXPECT_EQ(headless::Dialogs().back().accessibleTexts,
              (std::vector<std::string>{"A piece can block attack. (not possible)",
                                        "The king can move by taking a piece. (not possible)",
                                        "The king can move on to an unoccupied space. (possible)",
                                        "A piece can take the attacking piece. (not possible)"}));
}

}  // namespace
}  // namespace talvenor
