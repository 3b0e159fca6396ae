// SPDX-License-Identifier: GPL-3.0-or-later
// The accelerator table as Qt shortcuts on the main window, each acting as its menu item would.
#include <QKeySequence>
#include <QShortcut>

#include "platform/menu.h"
#include "platform/qt/qt_host.h"

namespace talvenor {

namespace qt {

// Turns the accelerator table into window shortcuts that send kWmCommand, and tells which keys
// belong to a command. Both uses go through KeySequenceOf, which knows F1 to F12 and A to Z, alone
// or with Ctrl; other keys or modifiers give an empty sequence.
QKeySequence KeySequenceOf(const Accelerator& a) {
    constexpr uint32_t kFunctionKeys = 12;
    int nKey = 0;
    if (a.nVirtualKey >= kVkF1 && a.nVirtualKey < kVkF1 + kFunctionKeys)
        nKey = Qt::Key_F1 + int(a.nVirtualKey - kVkF1);
    else if (a.nVirtualKey >= 'A' && a.nVirtualKey <= 'Z')
        nKey = Qt::Key_A + int(a.nVirtualKey - 'A');
    if (nKey == 0 || (a.nModifiers & ~kAccelControl) != 0) return {};
    if (a.nModifiers & kAccelControl) nKey |= Qt::CTRL;
    return QKeySequence(nKey);
}

QKeySequence CommandKeys(Hwnd hwnd, uint32_t nCommand) {
    if (hwnd == nullptr) return {};
    // The first entry for a command decides, even when its keys come out empty.
    for (const Accelerator& a : hwnd->accelerators)
        if (a.nCommand == nCommand) return KeySequenceOf(a);
    return {};
}

}  // namespace qt

void SetAccelerators(Hwnd hwnd, const Accelerator* pTable, size_t nCount) {
    if (hwnd == nullptr || hwnd->frame.isNull()) return;
    hwnd->accelerators.assign(pTable, pTable + nCount);
    for (const Accelerator& a : hwnd->accelerators) {
        const QKeySequence keys = qt::KeySequenceOf(a);
        // Such an entry stays in the window's table but gets no shortcut.
        if (keys.isEmpty()) continue;
        // The frame owns the shortcut and deletes it with itself.
        auto* shortcut = new QShortcut(keys, hwnd->frame);
        const uint32_t nCommand = a.nCommand;
        QObject::connect(shortcut, &QShortcut::activated, [hwnd, nCommand] {
            // Asked at each key press, since an item may be enabled or disabled after the table is
            // set.
            if (!IsMenuCommandEnabled(hwnd->pMenu, nCommand)) return;
            qt::LoseMouse();
            qt::Dispatch(hwnd, kWmCommand, nCommand, 0);
            DrawMenuBar(hwnd);
        });
    }
    DrawMenuBar(hwnd);  // the keys beside their items
}

}  // namespace talvenor
