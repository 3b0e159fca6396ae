// SPDX-License-Identifier: GPL-3.0-or-later
// The Escape Moves box ("Hint"): the two kings and the four ways out of check, each line black
// where that way exists and light grey where it does not.
#ifndef DIALOGS_ESCAPE_BOX_H
#define DIALOGS_ESCAPE_BOX_H

#include <cstdint>
#include <span>

#include "platform/window.h"

namespace talvenor {

// One of the four lines: where it is written (client pixels), its English text, and the flag
// that writes it black instead of grey.
struct EscapeLine {
    int32_t x, y;
    const char* pszText;
    const int32_t* pFlag;
};
// The four lines in the order they are written.
std::span<const EscapeLine> EscapeLines();

// The box's procedure: paints the kings and the lines from the shown escape flags; closes with
// OK (1) or Escape (2).
intptr_t EscapeMovesDialogProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// Runs the box modally over hwnd.
void RunEscapeMovesBox(Hwnd hwnd);

}  // namespace talvenor

#endif  // DIALOGS_ESCAPE_BOX_H
