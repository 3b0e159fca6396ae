// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog boxes' static tables, the builder that turns one into an in-memory template, the
// modal runner and the centring routine every dialog procedure calls.
#ifndef ART_DIALOG_TEMPLATES_H
#define ART_DIALOG_TEMPLATES_H

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dialog.h"
#include "platform/window.h"

namespace talvenor {

// ---- dialog indices ---------------------------------------------------------------------------
constexpr int kDialogStartup = 0;
constexpr int kDialogAbout = 1;
constexpr int kDialogEscapeMoves = 3;
constexpr int kDialogWhitePromotion = 4;
constexpr int kDialogBlackPromotion = 5;
constexpr int kDialogCustomPieces = 6;
constexpr int kDialogTableCount = 8;
constexpr size_t kTemplateBlockSize = 4096;

// One item record of a table (template units).
struct DialogItemRecord {
    int32_t x, y, cx, cy;
    int32_t nId;
    uint32_t nStyle;
    const char16_t* pszClass;  // null ends the list
    const char16_t* pszText;
};

// A dialog's header record.
struct DialogHeaderRecord {
    uint32_t nStyle;
    int16_t x, y, cx, cy;
    const char16_t* pszMenu;
    const char16_t* pszClass;
    const char16_t* pszTitle;
    int16_t nPointSize;
    const char16_t* pszFace;
};

// The header of dialog index (null for the unused 2 and 7).
const DialogHeaderRecord* DialogHeader(int nIndex);
// The item records of dialog index, ending with the record without a class (null for 2 and 7).
const DialogItemRecord* DialogItems(int nIndex);

// Whether the next template allocation fails (lets tests see the "Insufficient memory." path).
extern int32_t bFailTemplateAllocation;

// The template of dialog index in a zero-filled 4096-byte block, laid out with the given base
// units (low word horizontal, high word vertical); null when it cannot be allocated.
std::unique_ptr<std::vector<uint8_t>> BuildDialogTemplate(int nIndex, uint32_t nBaseUnits);
// The same with the dialog manager's base units.
std::unique_ptr<std::vector<uint8_t>> BuildDialogTemplate(int nIndex);
// Runs dialog index modally; its EndDialog value, 0 when the template cannot be built and -1
// when the dialog cannot be created from it (both logged and told with "Insufficient memory.").
intptr_t RunDialog(Hwnd owner, int nIndex, DialogProc proc, intptr_t param);
// Centres the dialog on the 800 x 600 screen shifted down by nOffset; with an index other than
// -1 also gives each of that template's controls the dialog font.
void CenterDialog(Hwnd hdlg, int nIndex, int32_t nOffset);

}  // namespace talvenor

#endif  // ART_DIALOG_TEMPLATES_H
