// SPDX-License-Identifier: GPL-3.0-or-later
// The board by keyboard: the arrows move the cursor (carrying a held piece), Space or Enter picks
// up and drops through the mouse protocol's own press and release, Escape puts a held piece back,
// and other characters type a move.
#ifndef APP_KEYBOARD_H
#define APP_KEYBOARD_H

#include <cstdint>

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// A key the board takes (kVk...).
void OnKeyDown(Hwnd hwnd, Menu* pMenu, uint32_t nKey);
// A typed character (a Unicode code point).
void OnChar(Hwnd hwnd, Menu* pMenu, uint32_t nChar);
// Picks up the piece in a cursor cell with the mouse protocol's press, as the keyboard holds it;
// false when that picked nothing (an empty cell, the other side's piece).
bool PickCell(Hwnd hwnd, int32_t nCell);
// Carries the piece the keyboard holds to a cursor cell.
void CarryToCell(Hwnd hwnd, int32_t nCell);
// Drops the piece the keyboard holds where it is, with the mouse protocol's release.
void DropKeyHeld(Hwnd hwnd, Menu* pMenu);
// Puts a held piece back where it came from, whichever way it was picked up.
void PutHeldPieceBack(Hwnd hwnd, Menu* pMenu);

}  // namespace talvenor

#endif  // APP_KEYBOARD_H
