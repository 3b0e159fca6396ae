// SPDX-License-Identifier: GPL-3.0-or-later
// "&Undo Last Move" and "  &Escape Moves..." where there is nothing for them to do: at the start
// of a game, in set-up mode, and with no king in check.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "rules/rules_state.h"
#include "support/game_fixture.h"

namespace talvenor {
namespace {

class CheckCommands : public GameFixture {
  protected:
    // Nothing changed: the screen, the boxes shown, the dialogs run, the menu bar and the turn.
    void ExpectNothingHappens(uint32_t nCommand) {
        const Bitmap before = Screen();
        const size_t nBoxes = headless::MessageBoxes().size(),
                     nDialogs = headless::Dialogs().size();
        const int nRedraws = headless::MenuBarRedraws();
        const int32_t bBlack = bBlackToMove;
        Command(nCommand);
        EXPECT_EQ(Screen(), before);
        EXPECT_EQ(headless::MessageBoxes().size(), nBoxes);
        EXPECT_EQ(headless::Dialogs().size(), nDialogs);
        EXPECT_EQ(headless::MenuBarRedraws(), nRedraws);
        EXPECT_EQ(bBlackToMove, bBlack);
    }
};

TEST_F(CheckCommands, UndoAtTheStartOfAGameDoesNothing) {
    EXPECT_NE(GetMenuState(ChessMenu(), kCmdUndoLastMove) & kMfGrayed, 0u);
    ExpectNothingHappens(kCmdUndoLastMove);
}

TEST_F(CheckCommands, UndoInSetUpModeDoesNothing) {
    DragSlotTo(1, 11);
    ASSERT_EQ(bNothingToUndo, 0);
    bSetupMode = 1;
    ExpectNothingHappens(kCmdUndoLastMove);
    EXPECT_EQ(bNothingToUndo, 0);
    bSetupMode = 0;
}

TEST_F(CheckCommands, EscapeMovesWithoutACheckShowsNothing) {
    ExpectNothingHappens(kCmdEscapeMoves);
    DragSlotTo(1, 11);  // a move that checks nobody
    ExpectNothingHappens(kCmdEscapeMoves);
}

}  // namespace
}  // namespace talvenor
