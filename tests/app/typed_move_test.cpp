// SPDX-License-Identifier: GPL-3.0-or-later
// Typed moves: how texts are read (coordinates, the notation, castling, promotion, a language's
// own piece letters beside the English ones), and through the main window what each plays, or
// the message that says why the board stays as it was.
#include "app/typed_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/piece_kinds.h"
#include "dialogs/promotion_boxes.h"
#include "rules/move_checks.h"
#include "support/positions.h"

namespace talvenor {
namespace {

// One text and what must be read from it. Files and ranks count from 0, and -1 stands for what the
// text leaves open: "e2e4" gives 4, 1, 4, 3, while "e4" gives only 4, 3. nKind is -1 for pawn
// moves and for plain coordinates, which name no piece. nCastling is 1 for kingside and 2 for
// queenside.
struct Reading {
    const char* pszName;
    const char* pszText;
    std::vector<std::string> local;  // the language's letters, king to knight
    int nReadings;                   // 0: not a move
    int nKind, nFromFile, nFromRank, nToFile, nToRank, nPromotion, nCastling;
};

// The order is king, queen, rook, bishop, knight. Each letter is a string because it may take more
// than one character, as the Russian king does.
const std::vector<std::string> kGerman = {"K", "D", "T", "L", "S"};
const std::vector<std::string> kFrench = {"R", "D", "T", "F", "C"};
const std::vector<std::string> kRussian = {"Кр", "Ф", "Л", "С", "К"};

TEST(TypedMoveReading, TextsAreReadAsTheNotationMeansThem) {
    const Reading rows[] = {
        {"coordinates", "e2e4", {}, 1, -1, 4, 1, 4, 3, -1, 0},
        {"coordinates with a dash, in capitals", "E2-E4", {}, 1, -1, 4, 1, 4, 3, -1, 0},
        {"coordinates promoting", "e7e8q", {}, 1, -1, 4, 6, 4, 7, kQueen, 0},
        {"coordinates promoting to a bishop", "b7a8b", {}, 1, -1, 1, 6, 0, 7, kBishop, 0},
        {"a pawn by its square", "e4", {}, 1, -1, -1, -1, 4, 3, -1, 0},
        {"a pawn's capture", "exd5", {}, 1, -1, 4, -1, 3, 4, -1, 0},
        {"a knight with check", "Nf3+", {}, 1, kKnight, -1, -1, 5, 2, -1, 0},
        {"a knight typed in lower case", "nf3", {}, 1, kKnight, -1, -1, 5, 2, -1, 0},
        {"a bishop, not the b-file", "Bb5", {}, 1, kBishop, -1, -1, 1, 4, -1, 0},
        {"the b-file's pawn", "b5", {}, 1, -1, -1, -1, 1, 4, -1, 0},
        {"a rook named by its file, capturing, mate", "Rdxd8#", {}, 1, kRook, 3, -1, 3, 7, -1, 0},
        {"promotion with =", "e8=Q", {}, 1, -1, -1, -1, 4, 7, kQueen, 0},
        {"kingside castling", "O-O", {}, 1, kKing, -1, -1, -1, -1, -1, 1},
        {"queenside castling with zeros", "0-0-0", {}, 1, kKing, -1, -1, -1, -1, -1, 2},
        {"German knight", "Sf3", kGerman, 1, kKnight, -1, -1, 5, 2, -1, 0},
        {"German promotion to a queen", "e8=D", kGerman, 1, -1, -1, -1, 4, 7, kQueen, 0},
        {"Russian king, two letters", "Крe2", kRussian, 1, kKing, -1, -1, 4, 1, -1, 0},
        {"French R: the king there, the rook in English", "Rf1", kFrench, 2, -1, -1, -1, 5, 0, -1,
         0},
        {"not a move", "hello", {}, 0, -1, -1, -1, -1, -1, -1, 0},
        {"off the board", "e9", {}, 0, -1, -1, -1, -1, -1, -1, 0},
        {"a promotion to a king", "e8=K", {}, 0, -1, -1, -1, -1, -1, -1, 0},
        {"nothing but marks", "+#", {}, 0, -1, -1, -1, -1, -1, -1, 0},
    };
    for (const Reading& r : rows) {
        SCOPED_TRACE(r.pszName);
        const std::vector<TypedMove> got = ReadTypedMove(r.pszText, r.local);
        // Has to be an ASSERT: after a wrong count, got[0] below could reach into an empty vector.
        ASSERT_EQ(int(got.size()), r.nReadings);
        // The field checks need exactly one reading. Refused texts have none, and the French "Rf1"
        // has two, king and rook, of which only the number is checked.
        if (r.nReadings != 1) continue;
        const TypedMove& m = got[0];
        EXPECT_EQ(m.nKind, r.nKind);
        EXPECT_EQ(m.nFromFile, r.nFromFile);
        EXPECT_EQ(m.nFromRank, r.nFromRank);
        EXPECT_EQ(m.nToFile, r.nToFile);
        EXPECT_EQ(m.nToRank, r.nToRank);
        EXPECT_EQ(m.nPromotion, r.nPromotion);
        EXPECT_EQ(m.nCastling, r.nCastling);
    }
}

TEST(TypedMoveReading, PieceLettersAreSplitAtSpaces) {
    EXPECT_EQ(PieceLetters("Кр Ф Л С К"), kRussian);
    // Spaces at the ends and doubled ones must not produce empty letters, which would shift the
    // later ones to the wrong piece.
    EXPECT_EQ(PieceLetters(" K  D T L S "), kGerman);
}

class TypedMoves : public MoveFixture {
  protected:
    // Sends the characters first and Enter last, since Enter is what hands the collected text over
    // to be played.
    void Type(const std::string& text) {
        headless::TypeText(hwnd, text);
        headless::PressKey(hwnd, kVkReturn);
    }
};

struct Played {
    const char* pszName;
    const char* pszDiagram;  // null: the start position
    bool bBlack;             // Black to move
    const char* pszTyped;
    int nFrom, nTo;  // the piece that must have gone from one square to the other
    int nDialogs;    // promotion boxes shown
};

// Each string is a file, from a to h, and each character in it a rank, from 1 to 8. The P in the
// fifth string, seventh place, is therefore on e7: 4 * 8 + 6 = 38, the square the rows below start
// from.
constexpr const char* kPawnOnSeventh =
    "K......."
    "........"
    "........"
    "........"
    "......P."
    "........"
    "........"
    "k.......";

TEST_F(TypedMoves, EachFormPlaysThroughTheDrop) {
    const Played rows[] = {
        {"coordinates", nullptr, false, "e2e4", 33, 35, 0},
        {"a pawn by its square", nullptr, false, "d4", 25, 27, 0},
        {"a knight", nullptr, false, "Nf3", 48, 42, 0},
        {"a black knight", nullptr, true, "Nc6", 15, 21, 0},
        {"kingside castling", kCastlingReady, false, "O-O", 32, 48, 0},
        {"queenside castling by the king's squares", kCastlingReady, false, "e1c1", 32, 16, 0},
        {"a promotion named: no box", kPawnOnSeventh, false, "e8=N", 38, 39, 0},
        {"a promotion not named: the box asks", kPawnOnSeventh, false, "e8", 38, 39, 1},
    };
    for (const Played& r : rows) {
        SCOPED_TRACE(r.pszName);
        HumanVsHuman();
        // Brings back the start position for rows without a diagram, as the row before has moved
        // pieces. The diagram and the side to move come after it, or the restart would undo them.
        headless::QueueMessageBoxAnswer(kIdYes);
        Command(kCmdRestartGame);
        if (r.pszDiagram != nullptr) PlaceDiagram(r.pszDiagram);
        bBlackToMove = r.bBlack;
        const int nSlot = SlotOn(r.nFrom);
        ASSERT_GE(nSlot, 0);
        const size_t nDialogs = headless::Dialogs().size();
        // The script must be waiting before the move is typed, because the box opens and closes
        // inside Type.
        if (r.nDialogs)
            headless::QueueDialogScript(
                [](Hwnd hdlg) { headless::PressDialogButton(hdlg, kIdWhiteQueen); });
        // Drops the restart's question from the record, so that NewBoxes below reports only what
        // the typed move caused.
        ForgetBoxes();
        Type(r.pszTyped);
        EXPECT_EQ(SlotOn(r.nFrom), -1);
        EXPECT_NE(SlotOn(r.nTo), -1);
        // Pieces other than pawns must arrive as the same slot. For a pawn that promotes, the
        // check goes by the kind of whatever slot stands there. The remainder picks out the last
        // rank: 39 % 8 is 7, while e4, 35, gives 3.
        if (KindOfSlot(nSlot) != kPawn) {
            EXPECT_EQ(SlotOn(r.nTo), nSlot);
        } else if (r.nDialogs == 0 && r.nTo % 8 == 7) {
            EXPECT_EQ(KindOfSlot(SlotOn(r.nTo)), kKnight) << "the letter typed chose";
        }
        EXPECT_EQ(headless::Dialogs().size() - nDialogs, size_t(r.nDialogs));
        EXPECT_EQ(bBlackToMove, r.bBlack ? 0 : 1) << "the turn passed";
        EXPECT_TRUE(NewBoxes().empty());
        EXPECT_TRUE(sTypedMove.empty());
    }
    // Looks at the board the last row leaves behind, so the row in which the box asks has to stay
    // last in the table.
    EXPECT_EQ(KindOfSlot(SlotOn(39)), kQueen) << "the box's choice";
}

struct Refused {
    const char* pszName;
    const char* pszTyped;
    const char* pszMessage;
};

TEST_F(TypedMoves, WhatCannotBePlayedIsSaidAndChangesNothing) {
    const Refused rows[] = {
        {"not a move", "zz9", "\"zz9\" is not a move."},
        {"no such move", "e5", "\"e5\" is not a move that can be made now."},
        {"the other side's piece", "e7e5", "\"e7e5\" is not a move that can be made now."},
        {"a promotion letter on a plain move", "e4=Q",
         "\"e4=Q\" is not a move that can be made now."},
        {"two knights reach d2", "Nd2",
         "\"Nd2\" could be more than one move: add the square the "
         "piece comes from."},
    };
    HumanVsHuman();
    // The white knights stand on b1 (8) and f1 (40), and both can jump to d2 (25), which makes
    // "Nd2" ambiguous. The pawn on e2 can reach e4 but not e5.
    PlaceDiagram(
        "........"
        "N......."
        "........"
        "........"
        "KP.....k"
        "N......."
        "........"
        "........");
    for (const Refused& r : rows) {
        SCOPED_TRACE(r.pszName);
        const Bitmap before = Screen();
        ForgetBoxes();
        Type(r.pszTyped);
        // Each box is recorded as its text and its title joined by a bar. Comparing the whole list
        // also fails if a second box appears.
        EXPECT_EQ(NewBoxes(), Boxes{std::string(r.pszMessage) + "|Talvenor"});
        EXPECT_EQ(bBlackToMove, 0);
        // Compares the whole window, so the refused text must be gone from below the board as well
        // as the pieces unmoved.
        EXPECT_TRUE(Screen() == before);
    }
    // Named by its square, one of them goes.
    Type("Nb1d2");
    EXPECT_EQ(SlotOn(8), -1);
    EXPECT_EQ(bBlackToMove, 1);
}

TEST_F(TypedMoves, ThePlaqueShowsTheTextBackspaceEditsEscapeClears) {
    const Bitmap before = Screen();
    headless::TypeText(hwnd, "e2e5");
    EXPECT_EQ(sTypedMove, "e2e5");
    EXPECT_FALSE(Screen() == before) << "shown under the board";
    headless::PressKey(hwnd, kVkBack);
    headless::TypeText(hwnd, "4");
    EXPECT_EQ(sTypedMove, "e2e4");
    EXPECT_EQ(headless::Announcements().back(), "Move: e2e4");
    headless::PressKey(hwnd, kVkEscape);
    EXPECT_TRUE(sTypedMove.empty());
    EXPECT_TRUE(Screen() == before) << "the mode's caption is back";
    // Digits are taken although they form no move, since the text is only read on Enter. Eight
    // characters fit; the ninth is dropped.
    headless::TypeText(hwnd, "123456789");
    EXPECT_EQ(sTypedMove, "12345678");
    // The count covers the whole test, so it also shows that the earlier typing, Backspace and
    // Escape made no sound.
    EXPECT_EQ(headless::BeepCount(), 1) << "the ninth character";
}

}  // namespace
}  // namespace talvenor
