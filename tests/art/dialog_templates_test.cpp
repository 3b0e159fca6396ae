// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog templates: the bytes written, their conversion to dialog units, the runner and centring.
#include <gtest/gtest.h>

#include "art/dialog_templates.h"
#include "art/art_state.h"
#include "diag/diag_state.h"
#include "platform/headless/headless.h"
#include "support/scratch_cwd.h"

namespace talvenor {
namespace {

// Base units are packed with the character width in the low word and the height in the high word.
// The shift binds tighter than the bitwise or, so this is 8 | (16 << 16) = 0x00100008.
constexpr uint32_t kUnits8x16 = 8 | 16 << 16;
constexpr uint32_t kUnits7x14 = 7 | 14 << 16;

// Reads a little-endian word. The offset is not checked, so n + 1 must lie within the block.
uint16_t U16At(const std::vector<uint8_t>& b, size_t n) { return uint16_t(b[n] | b[n + 1] << 8); }

// Offsets of the items in a built block, found by walking its strings.
std::vector<size_t> ItemOffsets(const std::vector<uint8_t>& b) {
    // The fixed part of a DLGTEMPLATE takes 18 bytes, with the item count in the word at offset 8.
    size_t n = 18;
    for (int nString = 0; nString < 3; ++nString) {  // menu, class, title
        while (U16At(b, n) != 0) n += 2;
        n += 2;
    }
    std::vector<size_t> offsets;
    for (uint16_t i = 0, nCount = U16At(b, 8); i < nCount; ++i) {
        // Each item starts on a four-byte boundary: offset 50 is rounded up to 52, while 52 stays
        // as it is.
        n = (n + 3) & ~size_t(3);
        offsets.push_back(n);
        n += 18;
        for (int nString = 0; nString < 2; ++nString) {  // class, text
            while (U16At(b, n) != 0) n += 2;
            n += 2;
        }
        // Only the count word itself is stepped over, so the walk holds for items without creation
        // data.
        n += 2;  // creation data count
    }
    return offsets;
}

// nItems includes the closing 1 x 1 rectangle with id 845 that each template in the table ends
// with.
struct TemplateCase {
    const char* pszName;
    int nIndex;
    size_t nItems;
    std::string title;
};

TEST(DialogTemplates, BuiltBlocksReadBackAsTheirTables) {
    const TemplateCase cases[] = {
        {"start-up screen", kDialogStartup, 2, ""},     {"About", kDialogAbout, 12, "About"},
        {"Escape Moves", kDialogEscapeMoves, 3, "Hint"}, {"White promotion", kDialogWhitePromotion, 6, "Queening"},
        {"Black promotion", kDialogBlackPromotion, 6, "Queening"},
        {"Custom Pieces", kDialogCustomPieces, 29, "Custom Pieces"},
    };
    for (const TemplateCase& c : cases) {
        auto pBlock = BuildDialogTemplate(c.nIndex, kUnits8x16);
        ASSERT_TRUE(pBlock) << c.pszName;
        ASSERT_EQ(pBlock->size(), kTemplateBlockSize);
        EXPECT_EQ(U16At(*pBlock, 8), c.nItems) << c.pszName;
        for (size_t n : ItemOffsets(*pBlock)) EXPECT_EQ(n % 4, 0u) << c.pszName << " item at " << n;
        DialogLayout layout;
        ASSERT_TRUE(ParseDialogTemplate(pBlock->data(), pBlock->size(), layout)) << c.pszName;
        EXPECT_EQ(layout.title, c.title);
        ASSERT_EQ(layout.items.size(), c.nItems);
        const DialogItemLayout& last = layout.items.back();
        EXPECT_EQ(last.nId, 845) << c.pszName << " ends with the 1 x 1 white rectangle";
        EXPECT_EQ(last.cx, 1);
        for (const DialogItemLayout& item : layout.items)
            EXPECT_EQ(item.nStyle & (kWsChild | kWsVisible), kWsChild | kWsVisible) << item.nId;
    }
    // Numbers 2 and 7 have no template, and the builder answers with a null pointer instead of a
    // block.
    EXPECT_EQ(BuildDialogTemplate(2, kUnits8x16), nullptr);
    EXPECT_EQ(BuildDialogTemplate(7, kUnits8x16), nullptr);
}

struct UnitsCase {
    const char* pszName;
    uint32_t nUnits;
    int16_t x, y, cx, cy;
};

TEST(DialogTemplates, ConversionByBaseUnits) {
    // Pixels become dialog units as x * 4 / width and y * 8 / height. The box starts at pixel 82,
    // 38: with 8 x 16 units that is exactly 41, 19, and with 7 x 14 units 46.86 and 21.71 are cut
    // to 46 and 21.
    const UnitsCase cases[] = {{"8 x 16 is exact", kUnits8x16, 41, 19, 80, 95},
                               {"7 x 14 truncates", kUnits7x14, 46, 21, 91, 108}};
    for (const UnitsCase& c : cases) {
        auto pBlock = BuildDialogTemplate(kDialogCustomPieces, c.nUnits);
        DialogLayout layout;
        ASSERT_TRUE(ParseDialogTemplate(pBlock->data(), pBlock->size(), layout));
        const DialogItemLayout& box = layout.items.front();
        EXPECT_EQ(box.nId, 1024);
        EXPECT_EQ(box.className, "COMBOBOX");
        EXPECT_EQ(box.x, c.x) << c.pszName;
        EXPECT_EQ(box.y, c.y) << c.pszName;
        EXPECT_EQ(box.cx, c.cx) << c.pszName;
        EXPECT_EQ(box.cy, c.cy) << c.pszName;
    }
}

// Centres the dialog as it is set up and leaves every other message unhandled by returning 0.
// Closing it is up to the script.
intptr_t CentringProc(Hwnd hdlg, uint32_t msg, uintptr_t, intptr_t) {
    if (msg == kWmInitDialog) {
        CenterDialog(hdlg, kDialogCustomPieces, 0);
        return 1;
    }
    return 0;
}

TEST(DialogTemplates, CentringOnTheScreenAndTheDialogFont) {
    headless::Reset();
    Rect rc;
    const Font* pFont = nullptr;
    headless::QueueDialogScript([&](Hwnd hdlg) {
        // A known size makes the result predictable on the 800 x 600 screen: left is (800 - 350) /
        // 2 = 225 and top is (600 - 230) / 2 = 185.
        MoveWindow(hdlg, 0, 0, 350, 230, false);
        CenterDialog(hdlg, -1, 0);
        rc = headless::DialogRect(hdlg);
        pFont = headless::DialogItemFont(hdlg, 845);
        CenterDialog(hdlg, kDialogCustomPieces, 7);
        EndDialog(hdlg, 1);
    });
    RunDialog(nullptr, kDialogCustomPieces, CentringProc, 0);
    EXPECT_EQ(rc, (Rect{225, 185, 575, 415}));
    ASSERT_NE(pFont, nullptr) << "kWmInitDialog gave every control the font";
    EXPECT_EQ(pFont->face, "Arial Bold");
    EXPECT_EQ(pFont->nHeight, -13);
}

// fail is a plain function pointer, so the lambdas in the table cannot capture anything. They arm
// the failure through global state instead.
struct FailureCase {
    const char* pszName;
    void (*fail)();
    intptr_t nResult;
    const char* pszLogged;
};

// A dialog that cannot be made is never passed over in silence: the log says why and the user
// sees "Insufficient memory.".
TEST(DialogTemplates, DialogThatCannotBeMadeIsLoggedAndTold) {
    const FailureCase cases[] = {
        {"no memory for the template", [] { bFailTemplateAllocation = 1; }, 0,
         "RunDialog: no memory for the template of dialog 1\n"},
        {"the manager cannot create it", [] { headless::FailNextDialog(); }, -1,
         "RunDialog: dialog 1 could not be created from its template\n"},
    };
    for (const FailureCase& c : cases) {
        // Resetting for each case means the single message box counted below belongs to that case
        // alone.
        headless::Reset();
        ScratchCwd cwd;
        bLogEnabled = 1;
        c.fail();
        const intptr_t nResult = RunDialog(nullptr, kDialogAbout, CentringProc, 0);
        // Both flags are global and are cleared before the first check, because a failing ASSERT
        // leaves the function at once and would carry them into later tests.
        bFailTemplateAllocation = 0;
        bLogEnabled = 0;
        // The result tells the two failures apart: 0 when there was no template to show, -1 when
        // the dialog itself could not be created.
        EXPECT_EQ(nResult, c.nResult) << c.pszName;
        ASSERT_EQ(headless::MessageBoxes().size(), 1u) << c.pszName;
        EXPECT_EQ(headless::MessageBoxes()[0].text, "Insufficient memory.");
        EXPECT_EQ(headless::MessageBoxes()[0].caption, "Talvenor");
        EXPECT_EQ(headless::MessageBoxes()[0].nStyle, kMbOk);
        EXPECT_TRUE(headless::Dialogs().empty()) << c.pszName;
        const std::string log = cwd.LogText();
        // Only the end of the log is compared, so text written before this message does not
        // matter.
        EXPECT_TRUE(log.ends_with(c.pszLogged)) << c.pszName << ": " << log;
    }
}

}  // namespace
}  // namespace talvenor
