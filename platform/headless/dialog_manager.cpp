// SPDX-License-Identifier: GPL-3.0-or-later
// The headless dialog manager: runs a dialog's procedure from its template and a test's script.
#include <algorithm>
#include <utility>

#include "platform/headless/headless_host.h"

namespace talvenor {

namespace {

// Runs a modal dialog without a window system. The template is parsed into a WindowObject, the
// dialog's procedure gets kWmInitDialog and one kWmPaint, and then a queued script, or a press of
// kIdOk, stands in for the user. The setters the procedure calls store their values in that
// object, where the test queries look them up. The object lives only while DialogBoxIndirectParam
// runs, so a script must do its checks before it returns; what remains afterwards is the record
// added to the host's dialogs.
ComboState* Combo(Hwnd hdlg, int nId) {
    if (hdlg == nullptr) return nullptr;
    auto it = hdlg->combos.find(nId);
    return it == hdlg->combos.end() ? nullptr : &it->second;
}

}  // namespace

namespace headless {

void QueueDialogScript(DialogScript script) {
    Host().dialogScripts.push_back(std::move(script));
}

void FailNextDialog() {
    Host().bFailNextDialog = true;
}

void PressDialogButton(Hwnd hdlg, int nId) {
    // Presses after EndDialog are dropped, so a script that clicks twice does not run the
    // procedure's command handler on an ended dialog.
    if (hdlg && hdlg->dialogProc && !hdlg->bEnded)
        hdlg->dialogProc(hdlg, kWmCommand, uintptr_t(nId), 0);
}

void PaintDialog(Hwnd hdlg) {
    if (hdlg && hdlg->dialogProc) hdlg->dialogProc(hdlg, kWmPaint, 0, 0);
}

bool DialogEnded(Hwnd hdlg) {
    return hdlg && hdlg->bEnded;
}

Bitmap& DialogSurface(Hwnd hdlg) {
    return hdlg->surface;
}

std::vector<std::string> ComboEntries(Hwnd hdlg, int nId) {
    const ComboState* c = Combo(hdlg, nId);
    return c ? c->entries : std::vector<std::string>{};
}

Rect DialogRect(Hwnd hdlg) {
    return hdlg ? hdlg->rcWindow : Rect{};
}

const Font* DialogItemFont(Hwnd hdlg, int nId) {
    if (hdlg == nullptr) return nullptr;
    auto it = hdlg->fonts.find(nId);
    return it == hdlg->fonts.end() ? nullptr : it->second;
}

int LabelFor(Hwnd hdlg, int nLabelId) {
    if (hdlg == nullptr) return -1;
    auto it = hdlg->labelsFor.find(nLabelId);
    return it == hdlg->labelsFor.end() ? -1 : it->second;
}

}  // namespace headless

uint32_t GetDialogBaseUnits() {
    // The shift binds tighter than the or: 16 in the high word and 8 in the low give 0x00100008.
    return 8u | 16u << 16;
}

intptr_t DialogBoxIndirectParam(const uint8_t* pTemplate, size_t nSize, Hwnd owner, DialogProc proc,
                                intptr_t param) {
    headless::HostState& host = headless::Host();
    // Reading the flag also clears it, so one request fails one dialog. A script already queued is
    // not used up and goes to the next dialog that opens.
    if (std::exchange(host.bFailNextDialog, false)) return -1;
    auto dialog = std::make_unique<WindowObject>();
    if (proc == nullptr || !ParseDialogTemplate(pTemplate, nSize, dialog->layout)) return -1;
    // Like the real manager, a control of a class it cannot make fails the whole dialog.
    const auto& items = dialog->layout.items;
    if (std::any_of(items.begin(), items.end(), [](const DialogItemLayout& item) {
            return ControlClassOf(item.className) == ControlClass::Unknown;
        }))
        return -1;
    Hwnd hdlg = dialog.get();
    hdlg->bDialog = true;
    hdlg->owner = owner;
    hdlg->dialogProc = proc;
    const int32_t w = dialog->layout.cx * kDialogPixelsPerUnit;
    const int32_t h = dialog->layout.cy * kDialogPixelsPerUnit;
    hdlg->surface = Bitmap(w, h, 0xFFFFFF);
    hdlg->rcWindow = Rect{0, 0, w, h};
    // Combo finds only boxes that exist, so they are made before kWmInitDialog; otherwise the
    // strings the procedure adds there would be dropped.
    for (const DialogItemLayout& item : hdlg->layout.items)
        if (ControlClassOf(item.className) == ControlClass::ComboBox) hdlg->combos[item.nId];

    proc(hdlg, kWmInitDialog, 0, param);
    headless::PaintDialog(hdlg);
    if (!host.dialogScripts.empty()) {
        // Taken off the queue before it runs, so that a dialog opened from inside this script gets
        // the next script and not this one again.
        headless::DialogScript script = std::move(host.dialogScripts.front());
        host.dialogScripts.pop_front();
        script(hdlg);
    } else {
        headless::PressDialogButton(hdlg, kIdOk);
    }
    // A dialog the script left open would wait for the user forever; it ends with 0 here.
    const intptr_t nResult = hdlg->bEnded ? hdlg->nResult : 0;
    // Recorded once the script is done, so a dialog opened from within another comes before it in
    // the list.
    headless::Host().dialogs.push_back({hdlg->layout, nResult, hdlg->accessibleTexts});
    return nResult;
}

void EndDialog(Hwnd hdlg, intptr_t nResult) {
    // The first result stands; a second EndDialog changes nothing.
    if (hdlg == nullptr || hdlg->bEnded) return;
    hdlg->bEnded = true;
    hdlg->nResult = nResult;
}

Hwnd GetParent(Hwnd hdlg) {
    return hdlg ? hdlg->owner : nullptr;
}

Rect GetWindowRect(Hwnd hdlg) {
    return hdlg ? hdlg->rcWindow : Rect{};
}

void MoveWindow(Hwnd hdlg, int32_t x, int32_t y, int32_t w, int32_t h, bool) {
    // Stores the far edges, not the size: 10, 20, 300, 200 becomes {10, 20, 310, 220}. The surface
    // keeps the size the template gave it.
    if (hdlg) hdlg->rcWindow = Rect{x, y, x + w, y + h};
}

void SetDlgItemFont(Hwnd hdlg, int nId, const Font* pFont) {
    if (hdlg) hdlg->fonts[nId] = pFont;
}

void SetDialogAccessibleText(Hwnd hdlg, int nIndex, const Rect&, const std::string& text) {
    if (hdlg == nullptr || nIndex < 0) return;
    // Lines may arrive in any order: setting index 3 first makes four entries, with 0 to 2 empty
    // until they are set.
    if (hdlg->accessibleTexts.size() <= size_t(nIndex))
        hdlg->accessibleTexts.resize(size_t(nIndex) + 1);
    hdlg->accessibleTexts[size_t(nIndex)] = text;
}

void SetLabelFor(Hwnd hdlg, int nLabelId, int nControlId) {
    if (hdlg) hdlg->labelsFor[nLabelId] = nControlId;
}

void ComboResetContent(Hwnd hdlg, int nId) {
    if (ComboState* c = Combo(hdlg, nId)) *c = ComboState{};
}

void ComboAddString(Hwnd hdlg, int nId, const std::string& text) {
    if (ComboState* c = Combo(hdlg, nId)) c->entries.push_back(text);
}

void ComboSetCurSel(Hwnd hdlg, int nId, int nIndex) {
    // An index outside the entries clears the selection: with three entries 0 to 2 are kept, while
    // 3 or -1 gives -1. Entries must therefore be added before one is selected.
    if (ComboState* c = Combo(hdlg, nId))
        c->nSelection = nIndex >= 0 && size_t(nIndex) < c->entries.size() ? nIndex : -1;
}

int ComboGetCurSel(Hwnd hdlg, int nId) {
    const ComboState* c = Combo(hdlg, nId);
    return c ? c->nSelection : -1;
}

DialogPaintDc::DialogPaintDc(Hwnd hdlg) : hdlg(hdlg), dc(hdlg ? &hdlg->surface : nullptr) {}
DialogPaintDc::~DialogPaintDc() = default;

}  // namespace talvenor
