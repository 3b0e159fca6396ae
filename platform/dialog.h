// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog manager: modal dialogs run from in-memory template bytes, their controls, and the
// template reader both backends share.
#ifndef PLATFORM_DIALOG_H
#define PLATFORM_DIALOG_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster.h"
#include "platform/window.h"

namespace talvenor {

// ---- window and control styles (the template's values) --------------------------------------
constexpr uint32_t kWsPopup = 0x80000000;
constexpr uint32_t kWsChild = 0x40000000;
constexpr uint32_t kWsVisible = 0x10000000;
constexpr uint32_t kWsCaption = 0x00C00000;
constexpr uint32_t kWsBorder = 0x00800000;
constexpr uint32_t kWsSysMenu = 0x00080000;  // a close button that sends Cancel
constexpr uint32_t kWsVScroll = 0x00200000;
constexpr uint32_t kWsTabStop = 0x00010000;
constexpr uint32_t kDsSetFont = 0x00000040;
constexpr uint32_t kBsPushButton = 0x0;
constexpr uint32_t kBsDefPushButton = 0x1;
constexpr uint32_t kBsGroupBox = 0x7;
constexpr uint32_t kSsLeft = 0x0;
constexpr uint32_t kSsCenter = 0x1;
constexpr uint32_t kSsIcon = 0x3;
constexpr uint32_t kSsWhiteRect = 0x6;
constexpr uint32_t kCbsDropDownList = 0x3;

// ---- the control classes both dialog managers make ------------------------------------------
enum class ControlClass { Unknown, Button, Static, ComboBox };
// The class a template item names ("BUTTON", "static", ... in any case of A-Z); Unknown for any
// other name, which no dialog manager can make.
ControlClass ControlClassOf(std::string_view className);

// ---- a template read back from its bytes ----------------------------------------------------
struct DialogItemLayout {
    uint32_t nStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t nId = 0;
    std::string className;  // as written (case kept)
    std::string text;
};

struct DialogLayout {
    uint32_t nStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string title;
    std::vector<DialogItemLayout> items;
};

// Reads a standard in-memory dialog template; false when the bytes run out or are malformed.
bool ParseDialogTemplate(const uint8_t* pBytes, size_t nSize, DialogLayout& out);

// Pixels per template unit: one template unit is two pixels on both axes.
constexpr int kDialogPixelsPerUnit = 2;

using DialogProc = intptr_t (*)(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t lParam);

// Low word horizontal, high word vertical dialog base unit (8 x 16).
uint32_t GetDialogBaseUnits();
// Runs a modal dialog from the template; returns the EndDialog value, -1 when it cannot be made.
// Its texts and those of its lists are English: the Qt backend shows them translated.
intptr_t DialogBoxIndirectParam(const uint8_t* pTemplate, size_t nSize, Hwnd owner, DialogProc proc,
                                intptr_t param);
// Ends the dialog's modal loop with this result once the procedure returns.
void EndDialog(Hwnd hdlg, intptr_t nResult);
// The window that owns the dialog (null when it has none).
Hwnd GetParent(Hwnd hdlg);
// The dialog's outer rectangle in screen pixels.
Rect GetWindowRect(Hwnd hdlg);
// Moves (and sizes) the dialog in screen pixels.
void MoveWindow(Hwnd hdlg, int32_t x, int32_t y, int32_t w, int32_t h, bool bRepaint);
// Gives one control the font.
void SetDlgItemFont(Hwnd hdlg, int nId, const Font* pFont);
// What assistive technology reads for text drawn on the dialog's paint surface: line nIndex,
// lying at rc (client pixels), reads text (already in the user's language).
void SetDialogAccessibleText(Hwnd hdlg, int nIndex, const Rect& rc, const std::string& text);
// Makes the underlined letter of static text nLabelId (Alt with it, or alone where the focus
// takes no letters) move the focus to control nControlId; labels that share a letter take it
// in turn.
void SetLabelFor(Hwnd hdlg, int nLabelId, int nControlId);

// Combo boxes (drop-down lists).
void ComboResetContent(Hwnd hdlg, int nId);
void ComboAddString(Hwnd hdlg, int nId, const std::string& text);
void ComboSetCurSel(Hwnd hdlg, int nId, int nIndex);
// Selected index, -1 when nothing is selected or there is no such box.
int ComboGetCurSel(Hwnd hdlg, int nId);

// A drawing context on the dialog's paint surface (shown under its controls).
class DialogPaintDc {
  public:
    explicit DialogPaintDc(Hwnd hdlg);
    ~DialogPaintDc();
    DialogPaintDc(const DialogPaintDc&) = delete;
    DialogPaintDc& operator=(const DialogPaintDc&) = delete;
    Dc& operator*() { return dc; }
    Dc* operator->() { return &dc; }

  private:
    Hwnd hdlg;
    Dc dc;
};

}  // namespace talvenor

#endif  // PLATFORM_DIALOG_H
