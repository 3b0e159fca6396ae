// SPDX-License-Identifier: GPL-3.0-or-later
// "C&ustom..." through the main window: the twelve lists and what they show, OK moving the check
// mark and restarting with the chosen characters, Cancel, and choices kept across a repaint.
#include "dialogs/custom_pieces.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "art/art_state.h"
#include "art/dialog_templates.h"
#include "art/piece_sets.h"
#include "board/slots.h"
#include "menu_ids/command_ids.h"
#include "platform/resources.h"
#include "support/game_fixture.h"

namespace talvenor {
namespace {

// Drives the custom pieces box through the main window and checks its lists, the menu's check
// mark, the set kept for each piece type and the pictures the slots wear. The box is modal, so
// Open queues a script first and then sends the command; the script reads the lists, makes the
// choices and presses a button before the command returns. List k serves piece type k, the six
// white kinds before the six black ones. A list index is one less than the set number stored in
// anPieceSet.
constexpr int kBoxCount = kPieceTypeCount;

// What the lists showed when the box opened: each one's entries and selected index.
struct Shown {
    std::array<std::vector<std::string>, kBoxCount> entries;
    // Zeroed at the start, so a script that never ran leaves index 0 and empty entry lists.
    std::array<int, kBoxCount> selection{};
};

class CustomPieces : public GameFixture {
  protected:
    // Opens "C&ustom...", records what the lists show, makes the choices (list id, index), repaints
    // the box when asked, then presses the button.
    Shown Open(const std::vector<std::pair<int, int>>& choices, int nButton,
               bool bRepaint = false) {
        Shown shown;
        // Capturing by reference works because the script runs inside Command below, while Open's
        // locals and arguments still exist.
        headless::QueueDialogScript([&](Hwnd hdlg) {
            // Read before any choice is made, so the record holds what the box opened with.
            for (int k = 0; k < kBoxCount; ++k) {
                shown.entries[k] = headless::ComboEntries(hdlg, kFirstCustomBox + k);
                shown.selection[k] = ComboGetCurSel(hdlg, kFirstCustomBox + k);
            }
            for (const auto& [nId, nIndex] : choices) ComboSetCurSel(hdlg, nId, nIndex);
            if (bRepaint) {
                // A repaint must neither reset the selections nor fill the lists a second time,
                // which would leave more than 10 entries.
                headless::PaintDialog(hdlg);
                for (const auto& [nId, nIndex] : choices)
                    EXPECT_EQ(ComboGetCurSel(hdlg, nId), nIndex) << "kept across a repaint";
                EXPECT_EQ(headless::ComboEntries(hdlg, kFirstCustomBox).size(), 10u);
            }
            headless::PressDialogButton(hdlg, nButton);
        });
        Command(kCmdCustom);
        return shown;
    }

    static std::vector<uint32_t> CheckedArtItems() {
        // Returning every checked id, not just the first, lets a test also catch an old check mark
        // left beside the new one.
        std::vector<uint32_t> v;
        for (const MenuItem& item : ChessMenu()->popups[kPopupPieces].items)
            if (item.bChecked) v.push_back(item.nId);
        return v;
    }

    // True when the slot wears the named set's picture of its colour and kind.
    static bool Wears(int nSlot, int nSetId) {
        // The type splits into colour and kind: the Black King in slot 31 is type 6, so 6 / 6 = 1
        // is the colour and 6 % 6 = 0 the kind.
        const int nType = ArtTypeOfSlot(nSlot);
        const BitmapPtr image = LoadBitmap(PieceImageName(nSetId, nType / 6, nType % 6));
        const BitmapPtr mask = LoadBitmap(PieceMaskName(nSetId, nType / 6, nType % 6));
        // Compares the pictures themselves with freshly loaded ones, not their addresses. A
        // picture that fails to load gives false.
        return image && mask && aPieces[nSlot].hbmImage && *aPieces[nSlot].hbmImage == *image &&
               *aPieces[nSlot].hbmMask == *mask;
    }
};

TEST_F(CustomPieces, ListsShowEveryCharacterAndTheCurrentSet) {
    struct Row {
        const char* pszName;
        uint32_t nSetCommand;  // chosen from the menu first; 0 for none
        int nSelected;
        const char* pszWhiteKing;
        const char* pszBlackPawn;
    };
    const Row rows[] = {
        {"right after start-up", 0, 9, "King Chess Piece", "Pawn Chess Piece"},
        {"after Dinosaurs", kCmdDinosaurs, 1, "Tyrannosaurus Rex", "Raptor"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszName);
        if (r.nSetCommand != 0) {
            // Choosing a set from the menu asks for confirmation, so the answer has to be queued
            // before the command.
            headless::QueueMessageBoxAnswer(kIdYes);
            Command(r.nSetCommand);
        }
        const Shown shown = Open({}, kIdCancel);
        for (int k = 0; k < kBoxCount; ++k) {
            // Must stop the test on a short list, as index 9 is read below.
            ASSERT_EQ(shown.entries[k].size(), 10u) << "list " << k;
            EXPECT_EQ(shown.selection[k], r.nSelected) << "list " << k;
        }
        EXPECT_EQ(shown.entries[kKing][r.nSelected], r.pszWhiteKing);
        EXPECT_EQ(shown.entries[kKindCount + kPawn][r.nSelected], r.pszBlackPawn);
    }
    const Shown shown = Open({}, kIdCancel);
    EXPECT_EQ(
        shown.entries[kKing],
        (std::vector<std::string>{"Lion", "Tyrannosaurus Rex", "Tarantula", "Dragon", "Phoenix",
                                  "Walrus", "Whale", "Human King", "Cobra", "King Chess Piece"}));
    EXPECT_EQ(shown.entries[kKindCount + kKing][2], "Tarancula") << "the Black King's own spelling";
    EXPECT_EQ(shown.entries[kKindCount + kQueen], shown.entries[kQueen]);
    EXPECT_EQ(shown.entries[kRook][7], "Archer on Tower");
    EXPECT_EQ(shown.entries[kKindCount + kKnight][6], "Sea Horse");
    EXPECT_EQ(shown.entries[kPawn][0], "Wolf");

    const headless::DialogCall& call = headless::Dialogs().back();
    EXPECT_EQ(call.layout.title, "Custom Pieces");
    EXPECT_EQ(call.nResult, kIdCancel);
}

// Each label's letter takes the focus to the list on its row, on its side of the box.
TEST_F(CustomPieces, EveryLabelNamesTheListBesideIt) {
    // The static texts with an underlined letter.
    auto isLabel = [](const DialogItemRecord* p) {
        const std::u16string cls(p->pszClass), text(p->pszText);
        return cls == u"STATIC" && text.find(u'&') != std::u16string::npos;
    };
    std::vector<std::pair<int, int>> labelled;
    // The labels are resolved inside the script because LabelFor needs the open box; the positions
    // are compared later from the template alone.
    headless::QueueDialogScript([&](Hwnd hdlg) {
        // The template's item table ends at the entry with a null class.
        for (const DialogItemRecord* p = DialogItems(kDialogCustomPieces); p->pszClass; ++p)
            if (isLabel(p)) labelled.emplace_back(p->nId, headless::LabelFor(hdlg, p->nId));
        headless::PressDialogButton(hdlg, kIdCancel);
    });
    Command(kCmdCustom);
    ASSERT_EQ(labelled.size(), size_t(kBoxCount));
    for (const auto& [nLabel, nList] : labelled) {
        const DialogItemRecord *pLabel = nullptr, *pList = nullptr;
        for (const DialogItemRecord* p = DialogItems(kDialogCustomPieces); p->pszClass; ++p) {
            if (p->nId == nLabel) pLabel = p;
            if (p->nId == nList) pList = p;
        }
        ASSERT_NE(pList, nullptr) << "label " << nLabel << " names no list";
        // A label sits 2 units below the top of its list. The limit of 40 on the distance across
        // keeps a label from passing with the list on the other side of the box.
        EXPECT_EQ(pList->y + 2, pLabel->y) << "label " << nLabel << " and list " << nList;
        EXPECT_GT(pList->x, pLabel->x);
        EXPECT_LT(pList->x - pLabel->x, 40) << "label " << nLabel << " and list " << nList;
    }
}

TEST_F(CustomPieces, OkChecksCustomAndRestartsWithTheChosenCharacters) {
    struct Row {
        const char* pszName;
        std::vector<std::pair<int, int>> choices;
        std::array<int32_t, kPieceTypeCount> aSets;
    };
    // Ids start at 1024, so {1030, 2} is list 6, the Black King, and index 2 gives set 3. Lists
    // left alone stay at index 9, set 10.
    const Row rows[] = {
        {"Tarancula for the Black King",
         {{1030, 2}},
         {10, 10, 10, 10, 10, 10, 3, 10, 10, 10, 10, 10}},
        {"nothing changed", {}, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
        {"a mix on both sides",
         {{1024, 0}, {1029, 9}, {1031, 5}, {1035, 8}, {1027, 7}},
         {1, 10, 10, 8, 10, 10, 10, 6, 10, 10, 10, 9}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszName);
        // Each row starts from the traditional set in Human vs Human, since the row before left
        // Custom checked. An item already checked is skipped, so no unused answer stays queued.
        for (uint32_t nId : {uint32_t(kCmdTraditional), uint32_t(kCmdHumanVsHuman)}) {
            if (IsMenuChecked(ChessMenu(), nId)) continue;
            headless::QueueMessageBoxAnswer(kIdYes);
            Command(nId);
        }
        DragSlotTo(3, 27);  // a game in progress
        // Counted after the set-up commands, whose own questions must not be included.
        const size_t nAsked = headless::MessageBoxes().size();

        Open(r.choices, kIdOk);

        EXPECT_EQ(headless::MessageBoxes().size(), nAsked) << "no question before the restart";
        EXPECT_EQ(CheckedArtItems(), (std::vector<uint32_t>{kCmdCustom}));
        EXPECT_EQ(anPieceSet, r.aSets);
        for (int nSlot = 0; nSlot < kFirstSpareSlot; ++nSlot)
            EXPECT_TRUE(Wears(nSlot, anPieceSet[ArtTypeOfSlot(nSlot)])) << "slot " << nSlot;
        // The drag took this pawn two squares along x, so being back at 265 with White to move
        // shows that the game restarted.
        EXPECT_EQ(aPieces[3].x, 265) << "a new game from the initial position";
        EXPECT_EQ(aPieces[3].y, 181);
        EXPECT_EQ(bBlackToMove, 0);
        EXPECT_TRUE(IsMenuChecked(ChessMenu(), kCmdHumanVsHuman)) << "in the same mode";

        // Re-opening shows the choices made.
        const Shown again = Open({}, kIdCancel);
        for (int k = 0; k < kBoxCount; ++k) EXPECT_EQ(again.selection[k], r.aSets[k] - 1) << k;
    }
    // The last row left list 6 alone, so the Black King is back in set 10 after wearing set 3 in
    // the first row.
    EXPECT_TRUE(Wears(31, 10));
    headless::QueueMessageBoxAnswer(kIdYes);
    Command(kCmdOcean2);
    EXPECT_EQ(CheckedArtItems(), (std::vector<uint32_t>{kCmdOcean2})) << "a set after Custom";
}

TEST_F(CustomPieces, CancelChangesNothing) {
    headless::QueueMessageBoxAnswer(kIdYes);
    // With no computer to reply, the drag below leaves Black to move, which is checked at the end.
    Command(kCmdHumanVsHuman);
    DragSlotTo(3, 27);
    // The address is kept, not a copy, because art loaded again would have equal pixels but could
    // be a different object.
    const Bitmap* pKing = aPieces[31].hbmImage;
    Open({{1030, 2}, {1024, 4}}, kIdCancel);
    EXPECT_EQ(CheckedArtItems(), (std::vector<uint32_t>{kCmdTraditional}));
    EXPECT_EQ(anPieceSet[6], 10);
    EXPECT_EQ(aPieces[31].hbmImage, pKing) << "no art reloaded";
    EXPECT_EQ(hbmPieceImage[kBlack][kKing].get(), pKing);
    EXPECT_EQ(bBlackToMove, 1) << "the game goes on";
    // Two squares of 48 from the start: 265 + 96 = 361, so the move made before the box opened
    // still stands.
    EXPECT_EQ(aPieces[3].x, 265 + 2 * 48);
}

TEST_F(CustomPieces, ChoicesSurviveARepaintOfTheBox) {
    Open({{1030, 2}, {1028, 3}}, kIdOk, true);
    // Index 2 in list 1030 - 1024 = 6 is stored as set 3, and index 3 in list 4 as set 4.
    EXPECT_EQ(anPieceSet[6], 3);
    EXPECT_EQ(anPieceSet[4], 4);
    EXPECT_TRUE(Wears(31, 3));
    EXPECT_TRUE(Wears(20, 4));
}

TEST_F(CustomPieces, InSetUpModeTheTraysAreLaidOutAgainInTheNewArt) {
    headless::QueueMessageBoxAnswer(kIdYes);
    Command(kCmdSetUpBoard);
    // Takes the White King out of its tray first, so finding it there again shows that the trays
    // were laid out anew.
    DragSlotTo(30, 27);
    Open({{1024, 5}}, kIdOk);
    EXPECT_TRUE(Wears(30, 6));
    int32_t x, y;
    // The expected corner is worked out from the slot's present width and height, so a position
    // left over from art of another size would not match.
    CentreIn(TrayCellRect(aHomeCell[30]), aPieces[30].nWidth, aPieces[30].nHeight, x, y);
    EXPECT_EQ(aPieces[30].x, x);
    EXPECT_EQ(aPieces[30].y, y);
    EXPECT_EQ(bSetupMode, 1);
}

}  // namespace
}  // namespace talvenor
