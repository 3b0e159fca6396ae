// SPDX-License-Identifier: GPL-3.0-or-later
// The "Custom Pieces" box: twelve lists, one per piece type, each naming the character every art
// set draws for that type.
#ifndef DIALOGS_CUSTOM_PIECES_H
#define DIALOGS_CUSTOM_PIECES_H

#include <cstdint>

#include "platform/window.h"

namespace talvenor {

// The character set nSetId (1-10) draws for a colour and kind, e.g. "Lion" or "Tarancula".
const char* CustomCharacterName(int nSetId, int nColour, int nKind);
// Fills each of the twelve lists with its ten characters in set order and selects the one of the
// set its type is drawn from now (anPieceSet).
void FillCustomBoxes(Hwnd hdlg);
// The box's procedure. The lists are filled once, when it opens, and keep the user's choices
// until OK or Cancel; each label's underlined letter takes the focus to the list beside it. OK checks Custom in the owner's menu, reloads the art from the lists and
// closes with 1, after which the caller starts the new game; Cancel closes with 2.
intptr_t CustomPiecesProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t lParam);

}  // namespace talvenor

#endif  // DIALOGS_CUSTOM_PIECES_H
