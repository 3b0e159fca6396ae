// SPDX-License-Identifier: GPL-3.0-or-later
// The menu model and the commands of the shell: questions, check marks and new games.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "platform/resources.h"
#include "support/game_fixture.h"

namespace talvenor {
namespace {

// Checks the menu's texts and first state, then sends commands to a headless window and looks at
// what they leave behind: message boxes, check marks, the quit code and the place of slot 0. A new
// game lays slot 0 at x = 265, so tests push it 48 to the right first and read from its x whether
// a new game was laid out. Answers to questions are queued before the command that asks, because
// the command runs to its end before returning.
TEST(ChessMenu, ItemsTextsAndInitialState) {
    ResetChessMenu();
    const Menu* m = ChessMenu();
    ASSERT_EQ(m->popups.size(), 6u);
    const char* aPopups[] = {"&Game", "&Pieces", "&Difficulty", "&Music", "&Check", "&About"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(m->popups[i].text, aPopups[i]);
    EXPECT_TRUE(m->popups[kPopupCheck].bGrayed);
    EXPECT_TRUE(m->popups[kPopupAbout].bRightJustify);
    struct Row {
        uint32_t nId;
        const char* pszText;
        uint32_t nState;
    };
    const Row rows[] = {
        {1003, "&Restart Game", 0},        {1005, "Human vs &Computer", kMfChecked},
        {1006, "&Human vs Human", 0},      {1002, "&Set Up Board", 0},
        {1007, "&Undo Last Move", kMfGrayed}, {1001, "E&xit", 0},
        {1022, "&Animals", 0},             {1009, "&Dinosaurs", 0},
        {1037, "&Insects", 0},             {1038, "&Mythical 1", 0},
        {1036, "M&ythical 2", 0},          {1039, "&Ocean 1", 0},
        {1040, "O&cean 2", 0},             {1021, "&Realistic", 0},
        {1041, "R&eptiles", 0},            {1008, "&Traditional", kMfChecked},
        {1023, "C&ustom...", 0},           {1010, "  &1  Easy", kMfChecked},
        {1011, "  &2", 0},                 {1018, "  &9", 0},
        {1019, "1&0  Hard", 0},            {1042, "Music &On", kMfChecked},
        {1043, "Music O&ff", 0},           {1020, "  &Escape Moves...", 0},
        {1000, "&About...", 0},
    };
    for (const Row& r : rows) {
        const MenuItem* pItem = m->Find(r.nId);
        ASSERT_NE(pItem, nullptr) << r.nId;
        EXPECT_EQ(pItem->text, r.pszText) << r.nId;
        // The whole state is compared, so an item expected to be checked fails if it is grayed as
        // well. Item 1020 is expected at 0 although its popup is grayed: the two states are kept
        // apart.
        EXPECT_EQ(GetMenuState(m, r.nId), r.nState) << r.nId;
    }
    // An id between used ones that belongs to no item.
    EXPECT_EQ(GetMenuState(m, 1004), kMfNotFound);
}

using Commands = GameFixture;

TEST_F(Commands, HelpKeyAndUnknownCommandsDoNothing) {
    aPieces[0].x += 48;  // a game in progress
    // The key is recognised as an accelerator although nothing comes of it; the next key code is
    // not recognised at all.
    EXPECT_TRUE(headless::PressAccelerator(hwnd, kVkF1));
    EXPECT_FALSE(headless::PressAccelerator(hwnd, kVkF1 + 1));
    for (uint32_t nId : {1100u, 1004u, 1024u, 1035u}) {
        // OnCommand reports the id as not handled, and sending it through the window as well must
        // not disturb the game.
        EXPECT_FALSE(OnCommand(hwnd, ChessMenu(), nId, 0)) << nId;
        Command(nId);
    }
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_EQ(aPieces[0].x, 265 + 48);
}

// One command that asks before acting, with the exact text and caption of its question.
struct QuestionCase {
    const char* pszName;
    uint32_t nCommand;
    const char* pszText;
    const char* pszCaption;
};

TEST_F(Commands, AnsweringNoChangesNothing) {
    // The level in a question follows from the command id: 1012 - 1009 gives 3 and 1019 - 1009
    // gives 10.
    const QuestionCase cases[] = {
        {"restart", kCmdRestartGame, "Restart game?", "Talvenor"},
        {"two players", kCmdHumanVsHuman, "Human vs Human?", "Talvenor"},
        {"set up", kCmdSetUpBoard, "Set Up Board?", "Talvenor"},
        {"level 3", 1012, "Difficulty 3?", "Talvenor"},
        {"level 10", 1019, "Difficulty 10?", "Talvenor"},
        {"Ocean 1", kCmdOcean1, "Ocean 1 Chess Pieces?", "Talvenor"},
        {"Reptiles", kCmdReptiles, "Reptiles Chess Pieces?", "Talvenor"},
        {"exit", kCmdExit, "Are you sure?", "Quit"},
    };
    aPieces[0].x += 48;
    for (const QuestionCase& c : cases) {
        // Boxes pile up over the loop, so each command is measured against the count just before
        // it; exactly one more is allowed.
        const size_t n = headless::MessageBoxes().size();
        headless::QueueMessageBoxAnswer(kIdNo);
        Command(c.nCommand);
        ASSERT_EQ(headless::MessageBoxes().size(), n + 1) << c.pszName;
        const headless::MessageBoxCall& box = headless::MessageBoxes().back();
        EXPECT_EQ(box.text, c.pszText);
        EXPECT_EQ(box.caption, c.pszCaption);
        EXPECT_EQ(box.nStyle, 36u) << c.pszName;
    }
    EXPECT_EQ(aPieces[0].x, 265 + 48) << "the game in progress is untouched";
    EXPECT_TRUE(IsMenuChecked(ChessMenu(), kCmdHumanVsComputer));
    EXPECT_TRUE(IsMenuChecked(ChessMenu(), kCmdLevel1));
    EXPECT_TRUE(IsMenuChecked(ChessMenu(), kCmdTraditional));
    // -1 means that no quit was requested, whereas a completed exit gives 0.
    EXPECT_EQ(headless::QuitCode(), -1);
}

TEST_F(Commands, AlreadyCheckedItemsAskNothing) {
    // No answer is queued, since choosing the mode, level or art set already in use must not ask.
    for (uint32_t nId : {uint32_t(kCmdHumanVsComputer), uint32_t(kCmdLevel1), uint32_t(kCmdTraditional)})
        Command(nId);
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(Commands, PostedRestartAsksNothing) {
    aPieces[0].x += 48;
    // The same message EndGame posts after a verdict. The final 1 sets it apart from the menu's
    // own restart, which asks first.
    PostMessage(hwnd, kWmCommand, kCmdRestartGame, 1);
    // Posting only queues the message; the restart happens when it is delivered here.
    headless::DeliverPosted();
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_EQ(aPieces[0].x, 265) << "new game laid out";
}

TEST_F(Commands, ModesGrayAndEnableTheDifficultyPopup) {
    headless::QueueMessageBoxAnswer(kIdYes);
    Command(kCmdHumanVsHuman);
    EXPECT_TRUE(IsMenuChecked(ChessMenu(), kCmdHumanVsHuman));
    EXPECT_FALSE(IsMenuChecked(ChessMenu(), kCmdHumanVsComputer));
    EXPECT_TRUE(ChessMenu()->popups[kPopupDifficulty].bGrayed);
    // Sent without a queued answer, so the count below must stay at the one box of the first
    // switch.
    Command(kCmdHumanVsHuman);
    EXPECT_EQ(headless::MessageBoxes().size(), 1u) << "already checked: no question";

    headless::QueueMessageBoxAnswer(kIdYes);
    Command(1013);  // grayed popup, but a command still arrives: it changes the level
    // Each question uses up one answer, so the mode change needs its own after the level change.
    headless::QueueMessageBoxAnswer(kIdYes);
    Command(kCmdHumanVsComputer);
    EXPECT_FALSE(ChessMenu()->popups[kPopupDifficulty].bGrayed);
    EXPECT_TRUE(IsMenuChecked(ChessMenu(), 1013)) << "the level survives the mode change";
    EXPECT_FALSE(IsMenuChecked(ChessMenu(), kCmdLevel1));
}

TEST_F(Commands, ArtSetSwitchMovesTheOnlyCheckMarkAndStartsANewGame) {
    aPieces[0].x += 48;
    headless::QueueMessageBoxAnswer(kIdYes);
    Command(kCmdOcean1);
    int nChecked = 0;
    // Adds 1 for each checked item, so a total of 1 proves that the mark of the former set was
    // removed, and the next check shows where it went.
    for (const MenuItem& item : ChessMenu()->popups[kPopupPieces].items) nChecked += item.bChecked;
    EXPECT_EQ(nChecked, 1);
    EXPECT_TRUE(IsMenuChecked(ChessMenu(), kCmdOcean1));
    EXPECT_EQ(aPieces[0].x, 265) << "new game laid out";
    // Every slot wears the new art, the reserves and dialog pictures off the board included.
    const BitmapPtr queen = LoadBitmap("Oce1Qu_wh"), king = LoadBitmap("Oce1Kg_bk");
    for (int nSlot : {28, 32, 39, 96}) {
        // Stops the test on a slot without a picture, which the next line would dereference.
        ASSERT_NE(aPieces[nSlot].hbmImage, nullptr);
        // Compares the bitmaps themselves and not the pointers, as the expected picture is loaded
        // separately.
        EXPECT_EQ(*aPieces[nSlot].hbmImage, *queen) << "slot " << nSlot;
    }
    EXPECT_EQ(*aPieces[104].hbmImage, *king);
}

TEST_F(Commands, ExitAsksThenClosesAndCloseAsksNothing) {
    headless::QueueMessageBoxAnswer(kIdYes);
    Command(kCmdExit);
    EXPECT_EQ(headless::QuitCode(), 0);

    // The first half leaves a question box and quit code 0 behind, and either would spoil the
    // checks below.
    headless::Reset();  // a fresh window, closed from the title bar
    ASSERT_TRUE(CreateMainWindow());
    // Sent straight to the window procedure, so it does not pass through the exit command and its
    // question.
    MainWndProc(hwndMain, kWmClose, 0, 0);
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_EQ(headless::QuitCode(), 0);
}

}  // namespace
}  // namespace talvenor
