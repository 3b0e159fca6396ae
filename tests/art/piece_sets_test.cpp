// SPDX-License-Identifier: GPL-3.0-or-later
// The art store loader: which set the menu's check marks and the Custom dialog's boxes select,
// and what is kept when a box has no selection.
#include "art/piece_sets.h"

#include <gtest/gtest.h>

#include <string>

#include "art/art_state.h"
#include "art/dialog_templates.h"
#include "platform/headless/headless.h"
#include "platform/resources.h"

namespace talvenor {
namespace {

constexpr uint32_t kCustom = 1023;

// nId must stay equal to the row's position plus one, because Stem finds a set's prefix at
// kSets[nSetId - 1] and the Custom boxes are filled in this order.
struct SetRow {
    const char* title;
    uint32_t nCommand;
    int nId;
    const char* prefix;
};
constexpr SetRow kSets[] = {
    {"Animals", 1022, 1, "Anim"},   {"Dinosaurs", 1009, 2, "Dino"}, {"Insects", 1037, 3, "Inse"},
    {"Mythical1", 1038, 4, "Myt1"}, {"Mythical2", 1036, 5, "Myt2"}, {"Ocean1", 1039, 6, "Oce1"},
    {"Ocean2", 1040, 7, "Oce2"},    {"Realistic", 1021, 8, "Real"}, {"Reptiles", 1041, 9, "Rept"},
    {"Traditional", 1008, 10, ""},
};
// Indexed by kind, so the order must follow the kind numbers, from king at 0 to pawn at 5. The
// traditional codes below need the same order.
constexpr const char* kCodes[kKindCount] = {"Kg", "Qu", "Rk", "Bi", "Kn", "Pn"};
constexpr const char* kTraditionalCodes[kKindCount] = {"Kg",   "Quee", "Rook",
                                                       "Bish", "Knig", "Pawn"};
constexpr const char* kColours[kColourCount] = {"wh", "bk"};

// Gives the part of the resource name that both colours share: set 7 and the queen give "Oce2Qu",
// set 10 has no prefix and gives "Quee".
std::string Stem(int nSetId, int nKind) {
    const char* prefix = kSets[nSetId - 1].prefix;
    return std::string(prefix) + (*prefix ? kCodes : kTraditionalCodes)[nKind];
}

// True when the store holds exactly the named resources for this colour and kind.
::testing::AssertionResult StoreHolds(int nColour, int nKind, int nSetId) {
    const std::string image = Stem(nSetId, nKind) + "_" + kColours[nColour];
    const std::string mask = Stem(nSetId, nKind) + kColours[nColour] + "_m";
    BitmapPtr wantImage = LoadBitmap(image), wantMask = LoadBitmap(mask);
    // A missing resource is reported on its own, so that a wrong name in these tables is not
    // mistaken for an empty store.
    if (!wantImage || !wantMask) return ::testing::AssertionFailure() << "no resource " << image;
    const Bitmap* haveImage = hbmPieceImage[nColour][nKind].get();
    const Bitmap* haveMask = hbmPieceMask[nColour][nKind].get();
    if (!haveImage || !haveMask)
        return ::testing::AssertionFailure() << "empty store for " << image;
    // Compares the pictures' contents, not their addresses, so the store may hold bitmap objects
    // of its own.
    if (*haveImage != *wantImage || *haveMask != *wantMask)
        return ::testing::AssertionFailure() << "store does not hold " << image << " / " << mask;
    return ::testing::AssertionSuccess();
}

// The art store and the set numbers are globals that outlive a test, so every test starts from the
// same freed and reloaded state and frees the art again at its end.
class PieceSetFixture : public ::testing::Test {
  protected:
    Menu menu;

    void SetUp() override {
        headless::Reset();
        // The Pieces popup is the menu's only one, and CheckOnly counts on finding it at index 0.
        MenuPopup pieces{"&Pieces", false, false, {}};
        for (const SetRow& row : kSets)
            pieces.items.push_back({row.nCommand, row.title, false, false});
        pieces.items.push_back({kCustom, "C&ustom...", false, false});
        menu.popups = {pieces};
        // The store is emptied and all twelve set numbers go back to Traditional before the
        // start-up art is loaded, so nothing chosen by an earlier test shows through.
        FreePieceArt();
        anPieceSet.fill(kTraditionalSet);
        LoadStartupArt();
    }
    void TearDown() override { FreePieceArt(); }

    // Clears every mark first, then sets the given ones, so marks do not add up over several calls
    // in one test.
    void CheckOnly(std::initializer_list<uint32_t> ids) {
        for (MenuItem& item : menu.popups[0].items) item.bChecked = false;
        for (uint32_t id : ids) CheckMenuItem(&menu, id, true);
    }
};

TEST_F(PieceSetFixture, StartupFillsTheStoreWithTraditionalAndTheHighlights) {
    for (int c = 0; c < kColourCount; ++c)
        for (int k = 0; k < kKindCount; ++k) EXPECT_TRUE(StoreHolds(c, k, kTraditionalSet));
    ASSERT_TRUE(hbmHiWh && hbmHiBk);
    EXPECT_EQ(*hbmHiWh, *LoadBitmap("HiWh"));
    EXPECT_EQ(*hbmHiBk, *LoadBitmap("HiBk"));
}

// PieceSetFixture already derives from Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class CheckedSetTest : public PieceSetFixture, public ::testing::WithParamInterface<SetRow> {};

TEST_P(CheckedSetTest, LoadsAllTwelveTypesOfTheCheckedSet) {
    const SetRow& row = GetParam();
    CheckOnly({row.nCommand});
    // No dialog is passed, as a named set is chosen by its check mark alone.
    LoadPieceSet(&menu, nullptr);
    // Types 0 to 5 are the white pieces and 6 to 11 the black ones, and one check mark must change
    // them all.
    for (int t = 0; t < kPieceTypeCount; ++t) EXPECT_EQ(anPieceSet[t], row.nId) << "type " << t;
    for (int c = 0; c < kColourCount; ++c)
        for (int k = 0; k < kKindCount; ++k) EXPECT_TRUE(StoreHolds(c, k, row.nId));
}

INSTANTIATE_TEST_SUITE_P(AllSets, CheckedSetTest, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.title); });

// With more than one check mark the first in the test order wins: Traditional, Dinosaurs,
// Realistic, Animals, Insects, Mythical 1, Mythical 2, Ocean 1, Ocean 2, Reptiles.
TEST_F(PieceSetFixture, TheFirstCheckMarkInTestOrderWins) {
    struct Row {
        uint32_t a, b;
        int nWinner;
    };
    // The pairs show that neither menu order nor the order of marking decides. Animals stands
    // above Dinosaurs in the menu, yet 1022 + 1009 gives set 2. The last pair shows that a named
    // set also wins over Custom.
    constexpr Row rows[] = {{1022, 1009, 2}, {1041, 1008, 10}, {1022, 1021, 8},
                            {1041, 1040, 7}, {1038, 1037, 3},  {1023, 1036, 5}};
    for (const Row& row : rows) {
        CheckOnly({row.a, row.b});
        LoadPieceSet(&menu, nullptr);
        EXPECT_EQ(anPieceSet[0], row.nWinner) << row.a << " + " << row.b;
        EXPECT_TRUE(StoreHolds(1, kPawn, row.nWinner)) << row.a << " + " << row.b;
    }
}

// Handles no message, so the boxes hold only what the script puts into them.
intptr_t SilentProc(Hwnd, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

// Runs the Custom Pieces dialog with boxes set to the given indices (-1: an empty box) and
// loads the store from it while it is open.
void LoadFromCustomBoxes(Menu* pMenu, const std::array<int, kPieceTypeCount>& anIndex) {
    // The script runs inside RunDialog below, so the arguments it captures by reference are still
    // alive when it uses them.
    headless::QueueDialogScript([&](Hwnd hdlg) {
        for (int t = 0; t < kPieceTypeCount; ++t) {
            // A box marked -1 gets neither strings nor a selection.
            if (anIndex[t] < 0) continue;
            // The boxes have ids 1024 to 1035, one per type. Strings go in by set order, so index
            // i stands for set i + 1.
            for (int i = 0; i < kArtSetCount; ++i) ComboAddString(hdlg, 1024 + t, kSets[i].title);
            ComboSetCurSel(hdlg, 1024 + t, anIndex[t]);
        }
        // The loader reads the boxes of the open dialog, so it has to run before EndDialog.
        LoadPieceSet(pMenu, hdlg);
        EndDialog(hdlg, kIdOk);
    });
    RunDialog(nullptr, kDialogCustomPieces, SilentProc, 0);
}

TEST_F(PieceSetFixture, CustomTakesEachTypeFromItsBox) {
    CheckOnly({kCustom});
    // White King ... White Pawn, Black King ... Black Pawn.
    const std::array<int, kPieceTypeCount> anIndex = {2, 3, 4, 5, 6, 9, 0, 1, 7, 8, 6, 3};
    LoadFromCustomBoxes(&menu, anIndex);
    ASSERT_EQ(headless::Dialogs().size(), 1u);
    for (int t = 0; t < kPieceTypeCount; ++t) {
        EXPECT_EQ(anPieceSet[t], anIndex[t] + 1) << "type " << t;
        // Splits the type into colour and kind: type 6 gives 6 / 6 = 1 and 6 % 6 = 0, the black
        // king.
        EXPECT_TRUE(StoreHolds(t / kKindCount, t % kKindCount, anIndex[t] + 1)) << "type " << t;
    }
    // The white pawns from "Pawn_wh", the black king from "AnimKg_bk".
    EXPECT_EQ(anPieceSet[5], 10);
    EXPECT_EQ(anPieceSet[6], 1);
}

TEST_F(PieceSetFixture, AnEmptyBoxKeepsThatTypesPictures) {
    CheckOnly({1040});
    // Set 7 differs both from the Traditional set of the set-up and from the Animals chosen next,
    // so a kept type can be told from a reset or a replaced one.
    LoadPieceSet(&menu, nullptr);  // everything Ocean 2 first
    CheckOnly({kCustom});
    std::array<int, kPieceTypeCount> anIndex;
    anIndex.fill(0);                   // Animals ...
    anIndex[kQueen] = -1;              // ... except the White Queen's box, which is empty
    anIndex[kKindCount + kPawn] = -1;  // and the Black Pawn's
    LoadFromCustomBoxes(&menu, anIndex);
    EXPECT_EQ(anPieceSet[kQueen], 7);
    EXPECT_TRUE(StoreHolds(0, kQueen, 7));
    EXPECT_EQ(anPieceSet[kKindCount + kPawn], 7);
    EXPECT_TRUE(StoreHolds(1, kPawn, 7));
    // A type whose box has a selection does change, which shows that the empty boxes hold back
    // only their own types.
    EXPECT_EQ(anPieceSet[kKing], 1);
    EXPECT_TRUE(StoreHolds(0, kKing, 1));
}

TEST_F(PieceSetFixture, CustomWithoutADialogKeepsEverything) {
    CheckOnly({1009});
    LoadPieceSet(&menu, nullptr);
    CheckOnly({kCustom});
    // With Custom marked and no dialog there are no boxes to read, so every type must keep the
    // Dinosaurs loaded above.
    LoadPieceSet(&menu, nullptr);
    for (int t = 0; t < kPieceTypeCount; ++t) {
        EXPECT_EQ(anPieceSet[t], 2) << "type " << t;
        EXPECT_TRUE(StoreHolds(t / kKindCount, t % kKindCount, 2)) << "type " << t;
    }
}

}  // namespace
}  // namespace talvenor
