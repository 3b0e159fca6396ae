// SPDX-License-Identifier: GPL-3.0-or-later
// Keys pressed on the main window's client: the board's own keys become kWmKeyDown, typed text
// kWmChar, one message a character; keys with Ctrl, Alt or Meta are left to the shortcuts and
// the menu bar.
#include <QKeyEvent>

#include "platform/qt/host_state.h"

namespace talvenor::qt {

namespace {

struct BoardKey {
    int nQtKey;
    uint32_t nVirtualKey;
};
constexpr BoardKey kBoardKeys[] = {
    {Qt::Key_Left, kVkLeft},   {Qt::Key_Right, kVkRight},   {Qt::Key_Up, kVkUp},
    {Qt::Key_Down, kVkDown},   {Qt::Key_Return, kVkReturn}, {Qt::Key_Enter, kVkReturn},
    {Qt::Key_Space, kVkSpace}, {Qt::Key_Escape, kVkEscape}, {Qt::Key_Backspace, kVkBack},
};

}  // namespace

bool BoardKeyPress(Hwnd hwnd, QKeyEvent* e) {
    if (hwnd == nullptr || hwnd->bDestroyed) return false;
    // Shift is part of typing (capital letters, "+", "#"); the keypad's Enter comes with its own.
    const Qt::KeyboardModifiers others = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier) return false;
    for (const BoardKey& k : kBoardKeys) {
        if (e->key() != k.nQtKey) continue;
        Dispatch(hwnd, kWmKeyDown, k.nVirtualKey, 0);
        return true;
    }
    const QString text = e->text();
    if (text.isEmpty()) return false;
    bool bTaken = false;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || c == 0x7F) continue;
        Dispatch(hwnd, kWmChar, uintptr_t(c), 0);
        bTaken = true;
    }
    return bTaken;
}

}  // namespace talvenor::qt
