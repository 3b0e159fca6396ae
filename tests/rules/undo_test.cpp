// SPDX-License-Identifier: GPL-3.0-or-later
// Undo of the last move: one move in Human vs Human, the computer's reply with the human's move
// in Human vs Computer, captures, promotions, castling, the en passant window and the check
// announcements taken back.
#include "rules/undo.h"

#include <gtest/gtest.h>

#include "board/probes.h"
#include "engine/engine_state.h"
#include "rules/en_passant.h"
#include "rules/move_checks.h"
#include "support/fixed_draws.h"
#include "support/positions.h"

namespace talvenor {
namespace {

// Plays moves, sends the undo command and compares the result with what stood before. A
// table-driven test covers single moves between two humans; the tests after it cover reserve
// pieces, the en passant window, announced checks and games against the computer, where the reply
// and the human's move go back in one step. Several tests save the screen before the move and
// require an equal one afterwards, then check flags and counters that the picture can't show.
// Where a promotion box will open, its answer is queued before the move is played.
class Undo : public MoveFixture {
  protected:
    void UndoCommand() { Command(kCmdUndoLastMove); }

    static bool UndoEnabled() {
        return (GetMenuState(ChessMenu(), kCmdUndoLastMove) & kMfGrayed) == 0;
    }

    FixedDraws draws;  // every draw of the computer gives 0
};

// The white bishop on 27 and the black knight on 54 can take each other.
constexpr const char* kBishopAndKnight =
    "........"
    "........"
    "........"
    "...B...."
    "K......k"
    "........"
    "......n."
    "........";

// One move in Human vs Human, taken back: the screen shows exactly the position before it.
struct HumanUndo {
    const char* pszName;
    const char* pszDiagram;
    bool bBlack;
    int nFrom, nTo;
    int nButton;  // the promotion box's choice, 0 when none
};

// Squares count along the diagram strings, 8 * row + column from 0: the promoting pawn is on 8 + 6
// = 14 and the rook it takes on 16 + 7 = 23. Castling is played as a king move of 16, from 32 to
// 48 or from 39 to 23. The reserve test below picks the promotion by index 3, so reordering these
// rows breaks it.
const HumanUndo kHumanUndos[] = {
    {"PawnStep",
     "........"
     ".P......"
     "........"
     "........"
     "K......k"
     "........"
     "........"
     "........",
     false, 9, 11, 0},
    {"Capture", kBishopAndKnight, false, 27, 54, 0},
    {"BlackCapture", kBishopAndKnight, true, 54, 37, 0},
    {"PromotionWithCapture",
     "........"
     "......P."
     ".......r"
     "........"
     "K......k"
     "........"
     "........"
     "........",
     false, 14, 23, 103},
    {"CastlingShort",
     "........"
     "........"
     "........"
     "........"
     "K......k"
     "........"
     "........"
     "R.......",
     false, 32, 48, 0},
    {"CastlingLong",
     ".......r"
     "........"
     "........"
     "........"
     "K......k"
     "........"
     "........"
     "........",
     true, 39, 23, 0},
};

class HumanUndoTest : public Undo, public ::testing::WithParamInterface<HumanUndo> {};

TEST_P(HumanUndoTest, PutsThePositionBackExactly) {
    const HumanUndo& c = GetParam();
    HumanVsHuman();
    PlaceDiagram(c.pszDiagram);
    bBlackToMove = c.bBlack;
    const Bitmap before = Screen();
    // The mover's slot has to be found now, since nFrom is empty once the move is played.
    const int nMover = SlotOn(c.nFrom);
    if (c.nButton)
        headless::QueueDialogScript(
            [&c](Hwnd hdlg) { headless::PressDialogButton(hdlg, c.nButton); });
    Play(c.nFrom, c.nTo);
    // Without these two checks, a move that never happened would pass: undo would do nothing and
    // the screen would still equal the saved one.
    ASSERT_EQ(bBlackToMove, !c.bBlack);
    ASSERT_TRUE(UndoEnabled());

    UndoCommand();
    EXPECT_EQ(Screen(), before);
    EXPECT_TRUE(CentredOnSquare(nMover, c.nFrom));
    EXPECT_EQ(bBlackToMove, c.bBlack);
    EXPECT_EQ(bNothingToUndo, 1);
    EXPECT_FALSE(UndoEnabled());
    EXPECT_TRUE(AllOverlapsZero());
    // abCaptured is 1 for a reserve piece that is not in play. The promotion row brings one onto
    // the board, and undo must put it away again.
    for (int nSlot = kFirstReserveSlot; nSlot < kFirstDialogSlot; ++nSlot)
        EXPECT_EQ(abCaptured[nSlot], 1);
    EXPECT_EQ(nWhitePromotions + nBlackPromotions, 0);
    // The castling rows move a king, and a flag or count left behind would still record the
    // castling after the pieces are back.
    EXPECT_EQ(bCastledWhiteShort + bCastledBlackShort + bCastledWhiteLong + bCastledBlackLong, 0);
    EXPECT_EQ(nMovesWhiteKing + nMovesBlackKing, 0);

    // Nothing more to undo; the same side moves again.
    UndoCommand();
    EXPECT_EQ(Screen(), before);
    Hold(nMover);
    EXPECT_EQ(nDragSlot, nMover);
    Release(CentreOf(nMover).first, CentreOf(nMover).second);
}

INSTANTIATE_TEST_SUITE_P(Moves, HumanUndoTest, ::testing::ValuesIn(kHumanUndos),
                         [](const auto& info) { return std::string(info.param.pszName); });

// Slot 64 is the knight that button 103 brings in, and both passes must get that same slot. The
// second pass starts from whatever undo left, so a promotion count still at 1 or a reserve still
// marked as in play would carry over into it.
TEST_F(Undo, TheNextKnightPromotionTakesTheSameReserveAgain) {
    HumanVsHuman();
    PlaceDiagram(kHumanUndos[3].pszDiagram);
    for (int k = 0; k < 2; ++k) {
        headless::QueueDialogScript([](Hwnd hdlg) { headless::PressDialogButton(hdlg, 103); });
        Play(14, 23);
        EXPECT_TRUE(CentredOnSquare(64, 23)) << k;
        EXPECT_EQ(nWhitePromotions, 1);
        EXPECT_TRUE(CentredInCell(0, aHomeCell[0]));
        UndoCommand();
        EXPECT_EQ(abCaptured[64], 1);
        EXPECT_EQ(nWhitePromotions, 0);
        EXPECT_TRUE(CentredOnSquare(0, 14));
        EXPECT_EQ(abCaptured[0], 0);
    }
}

TEST_F(Undo, EnPassantChanceIsOfferedAgain) {
    // Black's pawn on 22 double-steps to 20 beside the white pawn on 12; White plays elsewhere.
    HumanVsHuman();
    PlaceDiagram(
        "........"
        "....P..."
        "......p."
        "........"
        "K......k"
        "........"
        "........"
        ".P......");
    bBlackToMove = 1;
    const int nWhitePawn = SlotOn(12), nBlackPawn = SlotOn(22);
    Play(22, 20);
    ASSERT_TRUE(IsEnPassantOpen(kEpWhiteAbove, 12));
    // The chance lasts for one move: White's step from 57 to 58 lets it lapse, and undo must
    // reopen it as well as move the pawn back.
    Play(57, 58);
    ASSERT_FALSE(IsEnPassantOpen(kEpWhiteAbove, 12));
    UndoCommand();
    EXPECT_TRUE(IsEnPassantOpen(kEpWhiteAbove, 12));
    EXPECT_EQ(bBlackToMove, 0);
    // The pawn lands on 21, the square Black's pawn passed over, while its victim stands on 20.
    // Undo therefore has to refill a square that the mover never touched.
    Play(12, 21);
    EXPECT_TRUE(CentredOnSquare(nWhitePawn, 21));
    EXPECT_TRUE(CentredInCell(nBlackPawn, aHomeCell[nBlackPawn]));
    UndoCommand();  // and the en passant capture itself comes back
    EXPECT_TRUE(CentredOnSquare(nBlackPawn, 20));
    EXPECT_TRUE(CentredOnSquare(nWhitePawn, 12));
    EXPECT_EQ(abInTray[nBlackPawn], 0);
}

TEST_F(Undo, TakesBackTheCheckTheMoveAnnounced) {
    HumanVsHuman();
    PlaceDiagram(kBeforeRookCheck);
    bBlackToMove = 1;
    Play(2, 0);
    ASSERT_EQ(bWhiteWasChecked, 1);
    // The count is already 1 straight after the check, before White has answered, so undo has to
    // reset it along with the flag.
    ASSERT_EQ(nWhiteMovesSinceCheck, 1);
    ASSERT_TRUE(CheckMenuEnabled());
    UndoCommand();
    EXPECT_EQ(bWhiteWasChecked, 0);
    EXPECT_EQ(nWhiteMovesSinceCheck, 0);
    EXPECT_FALSE(CheckMenuEnabled());
    EXPECT_EQ(bEscapeBlock + bEscapeKingTakes + bEscapeKingMoves + bEscapeTakeAttacker, 0);
    EXPECT_EQ(bBlackToMove, 1);
}

TEST_F(Undo, ShowsTheCheckOfThePositionItGoesBackTo) {
    HumanVsHuman();
    PlaceDiagram(kBeforeRookCheck);
    bBlackToMove = 1;
    Play(2, 0);
    Play(25, 24);  // the rook blocks
    ASSERT_FALSE(CheckMenuEnabled());
    UndoCommand();
    EXPECT_TRUE(CheckMenuEnabled());
    // Only the block goes back, so White is in check again and the escape flags must be restored,
    // not just cleared. The set reads block, king takes, king moves, take attacker: here a block
    // or a king move helps.
    EXPECT_EQ((EscapeSet{bEscapeBlock, bEscapeKingTakes, bEscapeKingMoves, bEscapeTakeAttacker}),
              (EscapeSet{1, 0, 1, 0}));
    EXPECT_EQ(bBlackToMove, 0);
}

TEST_F(Undo, AgainstTheComputerBothMovesGoBackWithTheirCaptures) {
    // White's bishop takes the knight on 54, the black rook on 55 takes the bishop there.
    SetLevel(10);
    PlaceDiagram(
        "........"
        "........"
        "........"
        "...B...."
        "K......k"
        "........"
        "......nr"
        "........");
    const Bitmap before = Screen();
    const int nBishop = SlotOn(27), nKnight = SlotOn(54), nRook = SlotOn(55);
    // The computer's reply is played before Play returns. Both captures fall on 54, first the
    // knight and then the bishop, so one undo has to bring two pieces home from the tray and send
    // the rook back to 55.
    Play(27, 54);
    ASSERT_TRUE(CentredInCell(nBishop, aHomeCell[nBishop]));
    ASSERT_TRUE(CentredInCell(nKnight, aHomeCell[nKnight]));
    ASSERT_EQ(bBlackToMove, 0);

    UndoCommand();
    EXPECT_EQ(Screen(), before);
    EXPECT_TRUE(CentredOnSquare(nRook, 55));
    EXPECT_TRUE(CentredOnSquare(nBishop, 27));
    EXPECT_TRUE(CentredOnSquare(nKnight, 54));
    for (int nSlot : {nBishop, nKnight, nRook}) {
        EXPECT_EQ(abCaptured[nSlot], 0);
        EXPECT_EQ(abInTray[nSlot], 0);
    }
    EXPECT_EQ(bBlackToMove, 0);
    EXPECT_FALSE(UndoEnabled());
    EXPECT_TRUE(AllOverlapsZero());
}

TEST_F(Undo, AgainstTheComputerPromotionsOfEitherSideGoBack) {
    // White's pawn on 14 promotes to a knight on 15; the computer's pawn on 49 promotes on 48.
    PlaceDiagram(
        "........"
        "......P."
        "........"
        "........"
        "K......k"
        "........"
        ".p......"
        "........");
    const Bitmap before = Screen();
    headless::QueueDialogScript([](Hwnd hdlg) { headless::PressDialogButton(hdlg, 103); });
    Play(14, 15);
    ASSERT_TRUE(CentredOnSquare(64, 15));
    // Slot 40 is the reserve piece the computer's pawn turns into. One dialog script was queued,
    // for White's choice; the reply needs none.
    ASSERT_TRUE(CentredOnSquare(40, 48));
    ASSERT_EQ(nWhitePromotions + nBlackPromotions, 2);

    UndoCommand();
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(abCaptured[64], 1);
    EXPECT_EQ(abCaptured[40], 1);
    EXPECT_EQ(nWhitePromotions + nBlackPromotions, 0);
    EXPECT_EQ(bHumanPromoted + bComputerPromoted, 0);
    EXPECT_TRUE(CentredOnSquare(SlotOn(14), 14));
    EXPECT_TRUE(CentredOnSquare(SlotOn(49), 49));
    EXPECT_EQ(aPieces[SlotOn(14)].nOverlap, 0);
}

TEST_F(Undo, AgainstTheComputerItsDoubleStepRecordIsEmptied) {
    SetLevel(10);
    PlaceDiagram(
        "........"
        "...P...."
        "......p."
        "........"
        "K......k"
        "........"
        "........"
        "........");
    Play(11, 12);
    ASSERT_TRUE(CentredOnSquare(SlotOn(20), 20)) << "the computer's double step";
    ASSERT_TRUE(IsEnPassantOpen(kEpWhiteAbove, 12));
    UndoCommand();
    // -1 marks an empty record. The computer's step from 22 to 20 had opened a capture for the
    // pawn on 12, and after undo neither pawn stands where that capture needs it.
    EXPECT_EQ(anEpSquare[kEpWhiteAbove], -1);
    EXPECT_TRUE(CentredOnSquare(SlotOn(11), 11));
    EXPECT_TRUE(CentredOnSquare(SlotOn(22), 22));
}

TEST_F(Undo, AgainstTheComputerARefusedMoveGoesBackAloneAndTheTurnWaitsForTheComputer) {
    HumanVsComputer();
    PlaceDiagram(kPinnedKnight);
    const Bitmap before = Screen();
    headless::QueueMessageBoxAnswer(kIdOk);
    Play(35, 52);
    EXPECT_EQ(headless::MessageBoxes().back().text,
              "Cannot make that move.  Your white king is in check!");
    EXPECT_EQ(Screen(), before) << "and the computer has not moved";
    EXPECT_EQ(bBlackToMove, 0) << "the computer's turn hands the move back";
    // The refused move was already taken back during Play, so the undo command has nothing left to
    // act on.
    EXPECT_EQ(bNothingToUndo, 1);
}

TEST_F(Undo, AgainstTheComputerAfterTheGameEndedOnlyTheHumansMoveGoesBack) {
    // The knight takes the last black pawn: king and knight against king end the game.
    PlaceDiagram(
        "........"
        "........"
        "........"
        "...N...."
        "K......k"
        "....p..."
        "........"
        "........");
    const Bitmap before = Screen();
    Play(27, 44);
    ASSERT_EQ(bGameOver, 1);
    // With no reply recorded, undo has one move to take back instead of the usual pair.
    ASSERT_EQ(nComputerMoveSlot, -1) << "no reply";
    // Delivering the restart would put the pieces on their starting squares, and the comparison
    // with the saved screen would then fail.
    MainWndProc(hwnd, kWmCommand, kCmdUndoLastMove, 0);  // before the restart is delivered
    EXPECT_EQ(bGameOver, 0);
    EXPECT_EQ(Screen(), before);
    EXPECT_TRUE(AllOverlapsZero());
}

}  // namespace
}  // namespace talvenor
