// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog tables and the writer of the standard in-memory template they become.
#include "art/dialog_templates.h"

#include <new>

#include "art/art_state.h"
#include "diag/log.h"
#include "platform/translation.h"

namespace talvenor {

// Turns constant tables of headers and controls into binary dialog templates and runs them as
// modal boxes. A dialog index selects one header and one item list; the builder scales both to the
// current base units and writes them into a single block, which RunDialog keeps alive while the
// box is open. The dialog's procedure then calls CenterDialog on opening, which walks the same
// item list again to set the fonts. An index without an item list counts as unused everywhere.
int32_t bFailTemplateAllocation = 0;

namespace {

// Part of each style below; kWsChild is left out because the builder adds it to every item.
constexpr uint32_t kV = kWsVisible;
constexpr uint32_t kDef = kBsDefPushButton | kWsTabStop | kV;
constexpr uint32_t kPush = kBsPushButton | kWsTabStop | kV;
constexpr uint32_t kCombo = kCbsDropDownList | kWsVScroll | kWsTabStop | kV;
constexpr uint32_t kLabel = kSsLeft | kV;
constexpr uint32_t kCentre = kSsCenter | kV;
constexpr uint32_t kGroup = kBsGroupBox | kV;

// Ends each item list with a 1 by 1 static, which is a real control and is counted, and then the
// record with a null class. The loops in BuildDialogTemplate and CenterDialog stop only at that
// null, so a list without it would be read past its end.
#define TALVENOR_LAST_ITEMS                                 \
    {0, 0, 1, 1, 845, kSsWhiteRect | kV, u"static", u""}, { \
        0, 0, 0, 0, 0, 0, nullptr, nullptr                  \
    }

// The layouts are fixed: every translation must fit its control at the dialog font (the tests in
// tests/i18n measure them all).
// clang-format off
constexpr DialogItemRecord kStartupItems[] = {
    {61, 132, 47, 14, 1, kDef, u"BUTTON", N_(u"&OK")},
    TALVENOR_LAST_ITEMS,
};

// The icon's text is a resource name, not words to show, so it carries no N_ mark.
constexpr DialogItemRecord kAboutItems[] = {
    {79, 9, 16, 16, 2500, kSsIcon | kV, u"STATIC", u"ChessIcon"},
    {41, 32, 94, 9, 2501, kCentre, u"STATIC", N_(u"TALVENOR")},
    {41, 42, 94, 9, 2502, kCentre, u"STATIC", N_(u"Version 3.01")},
    {23, 54, 130, 9, 2503, kCentre, u"STATIC", N_(u"\u00A9 2026 The Talvenor developers")},
    {4, 70, 167, 9, 2508, kCentre, u"STATIC", N_(u"Piece icons: game-icons.net (CC BY 3.0)")},
    {4, 80, 167, 9, 2509, kCentre, u"STATIC", N_(u"and Fluent Emoji High Contrast (MIT)")},
    {4, 96, 167, 9, 2504, kCentre, u"STATIC", N_(u"Full credits in the NOTICE file")},
    {41, 114, 94, 9, 2505, kCentre, u"STATIC", N_(u"The Talvenor developers")},
    {41, 124, 94, 9, 2506, kCentre, u"STATIC", N_(u"Built with Qt 6")},
    {41, 134, 94, 9, 2507, kCentre, u"STATIC", N_(u"and FluidSynth")},
    {67, 152, 42, 14, 1, kBsDefPushButton | kV, u"BUTTON", N_(u"&OK")},
    TALVENOR_LAST_ITEMS,
};

// Only the heading and the button are controls. At two pixels a unit the heading ends at pixel 40
// and the button starts at 166; the box's procedure paints its four lines between them, so moving
// either control can cover that text.
constexpr DialogItemRecord kEscapeItems[] = {
    {3, 11, 170, 9, 2501, kCentre, u"STATIC", N_(u"WAYS TO GET OUT OF THIS CHECK")},
    {72, 83, 31, 14, 1, kDef, u"BUTTON", N_(u"&OK")},
    TALVENOR_LAST_ITEMS,
};

constexpr DialogItemRecord kWhitePromotionItems[] = {
    // TRANSLATORS: two lines of 220 pixels; the four piece buttons below it hold 60 pixels each.
    {19, 7, 110, 18, 2501, kCentre, u"STATIC", N_(u"Select the piece you want your pawn to be promoted to:")},
    {6, 55, 31, 14, 101, kDef, u"BUTTON", N_(u"&Queen")},
    {41, 55, 31, 14, 102, kPush, u"BUTTON", N_(u"&Bishop")},
    {76, 55, 31, 14, 103, kPush, u"BUTTON", N_(u"&Knight")},
    {111, 55, 31, 14, 104, kPush, u"BUTTON", N_(u"&Rook")},
    TALVENOR_LAST_ITEMS,
};

// Same layout as White's box, but the ids go on from 105 to 108, so a button's id alone tells both
// side and piece.
constexpr DialogItemRecord kBlackPromotionItems[] = {
    {19, 7, 110, 18, 2501, kCentre, u"STATIC", N_(u"Select the piece you want your pawn to be promoted to:")},
    {6, 55, 31, 14, 105, kDef, u"BUTTON", N_(u"&Queen")},
    {41, 55, 31, 14, 106, kPush, u"BUTTON", N_(u"&Bishop")},
    {76, 55, 31, 14, 107, kPush, u"BUTTON", N_(u"&Knight")},
    {111, 55, 31, 14, 108, kPush, u"BUTTON", N_(u"&Rook")},
    TALVENOR_LAST_ITEMS,
};

// The list ids must run from 1024 to 1035 without a gap, White's six before Black's, each from
// king to pawn: FillCustomBoxes finds a list by adding the piece type to the first id. Type 8,
// Black's rook, is 1032.
constexpr DialogItemRecord kCustomItems[] = {
    {41, 19, 80, 95, 1024, kCombo, u"COMBOBOX", u""},
    {41, 34, 80, 95, 1025, kCombo, u"COMBOBOX", u""},
    {41, 49, 80, 95, 1026, kCombo, u"COMBOBOX", u""},
    {41, 64, 80, 95, 1027, kCombo, u"COMBOBOX", u""},
    {41, 79, 80, 95, 1028, kCombo, u"COMBOBOX", u""},
    {41, 94, 80, 95, 1029, kCombo, u"COMBOBOX", u""},
    // TRANSLATORS: the six piece labels of the Custom Pieces box hold 52 pixels each.
    {12, 21, 26, 9, 2500, kLabel, u"STATIC", N_(u"&King:")},
    {12, 36, 26, 9, 2501, kLabel, u"STATIC", N_(u"&Queen:")},
    {12, 51, 26, 9, 2502, kLabel, u"STATIC", N_(u"&Rook:")},
    {12, 66, 26, 9, 2503, kLabel, u"STATIC", N_(u"&Bishop:")},
    {12, 81, 26, 9, 2504, kLabel, u"STATIC", N_(u"K&night:")},
    {12, 96, 26, 9, 2505, kLabel, u"STATIC", N_(u"&Pawn:")},
    {7, 4, 120, 108, 2506, kGroup, u"button", N_(u"White Side")},
    {170, 19, 80, 95, 1030, kCombo, u"COMBOBOX", u""},
    {170, 34, 80, 95, 1031, kCombo, u"COMBOBOX", u""},
    {170, 49, 80, 95, 1032, kCombo, u"COMBOBOX", u""},
    {170, 64, 80, 95, 1033, kCombo, u"COMBOBOX", u""},
    {170, 79, 80, 95, 1034, kCombo, u"COMBOBOX", u""},
    {170, 94, 80, 95, 1035, kCombo, u"COMBOBOX", u""},
    {141, 21, 26, 9, 2507, kLabel, u"STATIC", N_(u"&King:")},
    {141, 36, 26, 9, 2508, kLabel, u"STATIC", N_(u"&Queen:")},
    {141, 51, 26, 9, 2509, kLabel, u"STATIC", N_(u"&Rook:")},
    {141, 66, 26, 9, 2510, kLabel, u"STATIC", N_(u"&Bishop:")},
    {141, 81, 26, 9, 2511, kLabel, u"STATIC", N_(u"K&night:")},
    {141, 96, 26, 9, 2512, kLabel, u"STATIC", N_(u"&Pawn:")},
    {136, 4, 120, 108, 2513, kGroup, u"button", N_(u"Black Side")},
    {96, 119, 32, 14, 1, kDef, u"BUTTON", N_(u"&OK")},
    {135, 119, 32, 14, 2, kDef, u"BUTTON", N_(u"&Cancel")},
    TALVENOR_LAST_ITEMS,
};

// The boxes that close with Cancel have a close button; the promotion boxes have none.
constexpr uint32_t kBoxed = kWsPopup | kWsCaption;
constexpr uint32_t kClosable = kBoxed | kWsSysMenu;
// Indexed by the dialog constants, so the empty entries must stay to keep later ones in place.
// Sizes assume two pixels a unit: 170 by 153 is meant as 340 by 306 pixels.
constexpr DialogHeaderRecord kHeaders[kDialogTableCount] = {
    {kWsPopup | kWsBorder, 0, 0, 170, 153, u"", u"", u"", 0, u""},
    {kClosable, 0, 0, 176, 175, u"", u"", N_(u"About"), 0, u""},
    {},
    {kClosable, 0, 0, 175, 104, u"", u"", N_(u"Hint"), 0, u""},
    {kBoxed, 0, 0, 148, 75, u"", u"", N_(u"Queening"), 0, u""},
    {kBoxed, 0, 0, 148, 75, u"", u"", N_(u"Queening"), 0, u""},
    {kClosable, 0, 0, 263, 139, u"", u"", N_(u"Custom Pieces"), 0, u""},
    {},
};
// clang-format on
#undef TALVENOR_LAST_ITEMS

// Must keep the same order as kHeaders; a null here is what marks an index as unused.
constexpr const DialogItemRecord* kItems[kDialogTableCount] = {
    kStartupItems,        kAboutItems,          nullptr,      kEscapeItems,
    kWhitePromotionItems, kBlackPromotionItems, kCustomItems, nullptr};

// Appends to the block, refusing to run past its end.
class BlockWriter {
  public:
    // Keeps a reference, so the block must outlive the writer and already have its full size:
    // writing never grows it.
    explicit BlockWriter(std::vector<uint8_t>& block) : block(block) {}
    size_t Offset() const { return nOffset; }
    // Stores the low byte first, as the template format wants: 0x1234 becomes 34 12. A word that
    // does not fit is dropped and the offset stays.
    void U16(uint16_t v) {
        if (nOffset + 2 > block.size()) return;
        block[nOffset++] = uint8_t(v & 0xFF);
        block[nOffset++] = uint8_t(v >> 8);
    }
    void U32(uint32_t v) {
        U16(uint16_t(v & 0xFFFF));
        U16(uint16_t(v >> 16));
    }
    // Null and empty text both become a single zero word, which in the header means no menu, the
    // standard dialog class or no title. "&OK" takes four words, 8 bytes.
    void Str(const char16_t* s) {
        for (; s && *s; ++s) U16(uint16_t(*s));
        U16(0);
    }
    // Rounds up to a multiple of four: 34 becomes 36, and 36 stays.
    void Align4() { nOffset = (nOffset + 3) & ~size_t(3); }

  private:
    std::vector<uint8_t>& block;
    size_t nOffset = 0;
};

}  // namespace

const DialogHeaderRecord* DialogHeader(int nIndex) {
    // The range is tested before the table is read, and kItems is consulted because kHeaders has a
    // blank record, not a null, for an unused index.
    return nIndex >= 0 && nIndex < kDialogTableCount && kItems[nIndex] ? &kHeaders[nIndex]
                                                                       : nullptr;
}

const DialogItemRecord* DialogItems(int nIndex) {
    return nIndex >= 0 && nIndex < kDialogTableCount ? kItems[nIndex] : nullptr;
}

std::unique_ptr<std::vector<uint8_t>> BuildDialogTemplate(int nIndex, uint32_t nBaseUnits) {
    const DialogHeaderRecord* pHeader = DialogHeader(nIndex);
    if (pHeader == nullptr || bFailTemplateAllocation) return nullptr;
    std::unique_ptr<std::vector<uint8_t>> pBlock(new (std::nothrow) std::vector<uint8_t>());
    if (!pBlock) return nullptr;
    // Bytes skipped by Align4 are never written, so they rely on this zero fill.
    pBlock->assign(kTemplateBlockSize, 0);
    // Both halves are divisors below and must not be zero.
    const int32_t nUnitX = int32_t(nBaseUnits & 0xFFFF), nUnitY = int32_t(nBaseUnits >> 16);
    // Cancels the manager's own scaling so that a box keeps its pixel size under any system font.
    // With a horizontal base of 10, 170 becomes 136, which the manager turns back into 136 * 10 /
    // 4 = 340 pixels. Division drops fractions, so some sizes come out a pixel or two short.
    auto ToX = [&](int32_t v) { return uint16_t(v * 8 / nUnitX); };
    auto ToY = [&](int32_t v) { return uint16_t(v * 16 / nUnitY); };

    BlockWriter w(*pBlock);
    w.U32(pHeader->nStyle);
    w.U32(0);
    // The count comes before the items in the format but is known only after them, so its place is
    // kept and filled in by the loop.
    const size_t nCountOffset = w.Offset();
    w.U16(0);
    w.U16(uint16_t(pHeader->x));
    w.U16(uint16_t(pHeader->y));
    w.U16(ToX(pHeader->cx));
    w.U16(ToY(pHeader->cy));
    w.Str(pHeader->pszMenu);
    w.Str(pHeader->pszClass);
    w.Str(pHeader->pszTitle);
    // A reader expects these two fields only when the style has this flag; written without it,
    // they would be taken for the first item.
    if (pHeader->nStyle & kDsSetFont) {
        w.U16(uint16_t(pHeader->nPointSize));
        w.Str(pHeader->pszFace);
    }
    uint16_t nCount = 0;
    for (const DialogItemRecord* p = DialogItems(nIndex); p->pszClass; ++p) {
        // Each item must start on a 4-byte boundary. The About header ends at offset 34, so its
        // first item starts at 36.
        w.Align4();
        w.U32(p->nStyle | kWsChild);
        w.U32(0);
        w.U16(ToX(p->x));
        w.U16(ToY(p->y));
        w.U16(ToX(p->cx));
        w.U16(ToY(p->cy));
        w.U16(uint16_t(p->nId));
        w.Str(p->pszClass);
        w.Str(p->pszText);
        // No creation data follows the item.
        w.U16(0);
        ++nCount;
        (*pBlock)[nCountOffset] = uint8_t(nCount & 0xFF);
        (*pBlock)[nCountOffset + 1] = uint8_t(nCount >> 8);
    }
    return pBlock;
}

std::unique_ptr<std::vector<uint8_t>> BuildDialogTemplate(int nIndex) {
    return BuildDialogTemplate(nIndex, GetDialogBaseUnits());
}

intptr_t RunDialog(Hwnd owner, int nIndex, DialogProc proc, intptr_t param) {
    std::unique_ptr<std::vector<uint8_t>> pBlock = BuildDialogTemplate(nIndex);
    if (!pBlock) {
        WriteLog("RunDialog: no memory for the template of dialog %i", nIndex);
        MessageBox(owner, N_("Insufficient memory."), N_("Talvenor"), kMbOk);
        return 0;
    }
    // The manager gets a bare pointer, so pBlock must live until this modal call returns. A
    // procedure should not end its dialog with -1, which is read below as a failure, nor with 0 if
    // its caller must tell that from a missing template.
    const intptr_t nResult =
        DialogBoxIndirectParam(pBlock->data(), pBlock->size(), owner, proc, param);
    // A dialog the manager could not make is told like one without memory, never passed over.
    if (nResult == -1) {
        WriteLog("RunDialog: dialog %i could not be created from its template", nIndex);
        MessageBox(owner, N_("Insufficient memory."), N_("Talvenor"), kMbOk);
    }
    return nResult;
}

void CenterDialog(Hwnd hdlg, int nIndex, int32_t nOffset) {
    const Rect r = GetWindowRect(hdlg);
    const int32_t w = r.Width(), h = r.Height();
    // Keeps the size and moves only the corner: on an 800 by 600 screen, a 340 by 306 window goes
    // to 230, 147 before the offset.
    MoveWindow(hdlg, (kScreenWidth - w) / 2, (kScreenHeight - h) / 2 + nOffset, w, h, false);
    if (nIndex == -1) return;
    // The controls must exist by now, hence the call from the procedures' opening message. The
    // font is passed by address and hDialogFont lasts for the whole run.
    if (const DialogItemRecord* p = DialogItems(nIndex))
        for (; p->pszClass; ++p) SetDlgItemFont(hdlg, p->nId, &hDialogFont);
}

}  // namespace talvenor
