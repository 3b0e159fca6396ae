// SPDX-License-Identifier: GPL-3.0-or-later
// The move typed on the board: its text on the plaque under the board and read to a screen
// reader, Backspace and Escape, and Enter, which plays it as a drop would be played or says why
// it cannot.
#ifndef APP_TYPED_ENTRY_H
#define APP_TYPED_ENTRY_H

#include <cstdint>

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// The most characters a typed move holds.
constexpr size_t kTypedMoveLength = 8;

// Adds a typed character (a Unicode code point) to the move; control characters are ignored,
// and a character past the longest move beeps.
void TypeCharacter(Hwnd hwnd, Menu* pMenu, uint32_t nChar);
// Takes the last character back.
void EraseTypedCharacter(Hwnd hwnd, Menu* pMenu);
// Forgets the typed move; the plaque shows the mode again.
void ClearTypedMove(Hwnd hwnd, Menu* pMenu);
// Plays the typed move: picked up, carried and dropped through the mouse protocol, a promotion
// it names chosen without the box. A text that is no move, names no move the game offers, or
// names more than one says so in a message box, and the board stays as it was.
void PlayTypedMove(Hwnd hwnd, Menu* pMenu);
// The promotion box a drop asks: the typed move's choice when it named one, else the box itself.
void AskPromotion(Hwnd hwnd, bool bWhite);

}  // namespace talvenor

#endif  // APP_TYPED_ENTRY_H
