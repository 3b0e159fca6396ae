// SPDX-License-Identifier: GPL-3.0-or-later
// The procedures of the start-up screen and the About box.
#ifndef DIALOGS_DIALOG_BOXES_H
#define DIALOGS_DIALOG_BOXES_H

#include <cstdint>

#include "platform/window.h"

namespace talvenor {

// What opening the start-up screen starts (the music); the caller hands it over as the dialog's
// parameter, since the dialogs do not reach up to the layer that owns it.
using StartupAction = void (*)();

// The start-up screen: two pictures, the first framed in black; only OK (or Enter) closes it. On
// opening it runs the StartupAction given as its parameter (none when 0).
intptr_t StartupDialogProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// The About box: closes with OK (1) or Escape (2).
intptr_t AboutDialogProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// What the About and Escape Moves boxes share: centred as dialog nIndex, painted by pPaint (null
// for nothing), closed with OK (1) or Escape (2) as their result.
intptr_t ClosableBoxProc(int nIndex, void (*pPaint)(Hwnd), Hwnd hdlg, uint32_t msg,
                         uintptr_t wParam);

}  // namespace talvenor

#endif  // DIALOGS_DIALOG_BOXES_H
