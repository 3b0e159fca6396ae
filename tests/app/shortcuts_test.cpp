// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's keys: Ctrl+N, Ctrl+Z and Ctrl+Q reach the commands of their menu items through
// the accelerator table, ask what the items ask, and do nothing while their item is grayed.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "support/game_fixture.h"

namespace talvenor {
namespace {

// Numbered by file, eight squares each, from a1 = 0. The d file starts at 3 * 8 = 24, so d2 is 24
// + 1, d4 is 24 + 3 and d7 is 24 + 6.
constexpr int kWhitePawnD2 = 25, kWhitePawnD4 = 27, kBlackPawnD7 = 30;

class Shortcuts : public GameFixture {
  protected:
    // The result says that the table knows the key, not that a command ran: a key whose item is
    // grayed gives true as well and then does nothing. Without Ctrl the letter is not in the table
    // and the result is false.
    bool Key(char cLetter) {
        return headless::PressAccelerator(hwnd, uint32_t(cLetter), kAccelControl);
    }

    // Human vs Human, and White's pawn d2-d4: a move there is to undo.
    void PlayOneMove() {
        headless::QueueMessageBoxAnswer(kIdYes);
        Command(kCmdHumanVsHuman);
        // The slot is looked up by square, so the tests don't depend on how the pawns are
        // numbered. SlotOn gives -1 for an empty square.
        nPawn = SlotOn(kWhitePawnD2);
        ASSERT_GE(nPawn, 0);
        DragSlotTo(nPawn, kWhitePawnD4);
        ASSERT_EQ(SlotOn(kWhitePawnD4), nPawn);
        // Read last, so the question about the change of mode is already counted and the tests
        // compare only with boxes that come after it.
        nBoxes = headless::MessageBoxes().size();
    }

    int nPawn = -1;
    size_t nBoxes = 0;
};

struct QuestionKey {
    const char* pszName;
    char cLetter;
    const char* pszText;
    const char* pszCaption;
};

TEST_F(Shortcuts, AskWhatTheirItemsAskAndNoLeavesTheGame) {
    const QuestionKey keys[] = {
        {"restart", 'N', "Restart game?", "Talvenor"},
        {"exit", 'Q', "Are you sure?", "Quit"},
    };
    PlayOneMove();
    for (const QuestionKey& k : keys) {
        SCOPED_TRACE(k.pszName);
        headless::QueueMessageBoxAnswer(kIdNo);
        ASSERT_TRUE(Key(k.cLetter));
        // The questions of Ctrl+N and Ctrl+Q appear only once posted messages are delivered.
        // Ctrl+Z needs no such step: its effect is there when Key returns.
        headless::DeliverPosted();
        // The expected count grows by one with each key, so a second box for the same key would
        // fail here.
        ASSERT_EQ(headless::MessageBoxes().size(), ++nBoxes);
        const headless::MessageBoxCall& box = headless::MessageBoxes().back();
        EXPECT_EQ(box.text, k.pszText);
        EXPECT_EQ(box.caption, k.pszCaption);
        EXPECT_EQ(box.nStyle, kMbYesNo | kMbIconQuestion);
        EXPECT_EQ(SlotOn(kWhitePawnD4), nPawn) << "the game goes on";
        // -1 stands for no quit so far; after a Yes the code is 0.
        EXPECT_EQ(headless::QuitCode(), -1);
    }
}

TEST_F(Shortcuts, YesRestartsOrQuits) {
    PlayOneMove();
    headless::QueueMessageBoxAnswer(kIdYes);
    Key('N');
    headless::DeliverPosted();
    // The same slot is back on d2, where White's move had taken it away.
    EXPECT_EQ(SlotOn(kWhitePawnD2), nPawn) << "a new game laid out";
    EXPECT_TRUE(IsMenuChecked(ChessMenu(), kCmdHumanVsHuman)) << "in the same mode";

    headless::QueueMessageBoxAnswer(kIdYes);
    Key('Q');
    headless::DeliverPosted();
    EXPECT_EQ(headless::QuitCode(), 0);
}

TEST_F(Shortcuts, CtrlZUndoesTheMoveOnceAndZAloneIsNoKey) {
    PlayOneMove();
    EXPECT_FALSE(headless::PressAccelerator(hwnd, 'Z'));
    EXPECT_EQ(SlotOn(kWhitePawnD4), nPawn);

    ASSERT_TRUE(Key('Z'));
    EXPECT_EQ(SlotOn(kWhitePawnD2), nPawn);
    EXPECT_EQ(SlotOn(kWhitePawnD4), -1);
    EXPECT_EQ(bBlackToMove, 0);
    // The item is gray again after one undo, so only the last move can be taken back.
    EXPECT_EQ(GetMenuState(ChessMenu(), kCmdUndoLastMove), kMfGrayed);
    EXPECT_EQ(headless::MessageBoxes().size(), nBoxes) << "undo asks nothing";
}

// Each row grays something the key would otherwise act on: the key must then do nothing.
struct GrayedKey {
    const char* pszName;
    char cLetter;
    uint32_t nGrayedItem;  // 0: the popup below is grayed instead
    int nGrayedPopup;
};

TEST_F(Shortcuts, GrayedItemTakesNoKey) {
    // The first item would be live after a move, so its graying is what stops the key. In the last
    // row the item itself is not grayed, only the popup that holds it, and that must be enough.
    const GrayedKey rows[] = {
        {"undo item grayed after a move", 'Z', kCmdUndoLastMove, -1},
        {"restart item grayed", 'N', kCmdRestartGame, -1},
        {"exit in a grayed popup", 'Q', 0, kPopupGame},
    };
    PlayOneMove();
    for (const GrayedKey& r : rows) {
        SCOPED_TRACE(r.pszName);
        if (r.nGrayedItem != 0) EnableMenuItem(ChessMenu(), r.nGrayedItem, false);
        if (r.nGrayedPopup >= 0) EnableMenuPopup(ChessMenu(), r.nGrayedPopup, false);
        EXPECT_TRUE(Key(r.cLetter));
        headless::DeliverPosted();
        EXPECT_EQ(headless::MessageBoxes().size(), nBoxes) << "nothing asked";
        EXPECT_EQ(SlotOn(kWhitePawnD4), nPawn) << "the move stands";
        // Opened again so that the next row depends on its own graying alone.
        if (r.nGrayedItem != 0) EnableMenuItem(ChessMenu(), r.nGrayedItem, true);
        if (r.nGrayedPopup >= 0) EnableMenuPopup(ChessMenu(), r.nGrayedPopup, true);
    }
}

TEST_F(Shortcuts, AHeldPieceGoesBackBeforeTheUndo) {
    PlayOneMove();
    const int nBlackPawn = SlotOn(kBlackPawnD7);
    ASSERT_GE(nBlackPawn, 0);
    const auto [x, y] = CentreOf(nBlackPawn);
    Press(x, y);
    // Ranks run along x, so one square to the left takes the pawn from d7 over d6. It is Black's
    // turn after d2-d4, which is why this pawn can be lifted.
    MoveMouse(x - kSquareSize, y);
    ASSERT_EQ(nDragSlot, nBlackPawn);

    ASSERT_TRUE(Key('Z'));
    // The key arrives with the button still down. The drag has to be over and the mouse released
    // before the position changes, or the held piece would belong to neither the old position nor
    // the new one.
    EXPECT_EQ(nDragSlot, -1);
    EXPECT_FALSE(headless::IsCaptured());
    EXPECT_EQ(SlotOn(kBlackPawnD7), nBlackPawn) << "put back where it was lifted";
    EXPECT_EQ(SlotOn(kWhitePawnD2), nPawn) << "then the move undone";
}

}  // namespace
}  // namespace talvenor
