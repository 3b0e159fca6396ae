// SPDX-License-Identifier: GPL-3.0-or-later
// The White and Black promotion boxes ("Queening"): four piece pictures and a button for each.
#ifndef DIALOGS_PROMOTION_BOXES_H
#define DIALOGS_PROMOTION_BOXES_H

#include <cstdint>

#include "platform/window.h"

namespace talvenor {

// Command ids of the boxes' buttons: queen, bishop, knight, rook.
constexpr int kIdWhiteQueen = 101;
constexpr int kIdWhiteRook = 104;
constexpr int kIdBlackQueen = 105;
constexpr int kIdBlackRook = 108;

// The White box: a button sets its bChooseWhite flag and closes with its id (101-104); nothing
// else closes it.
intptr_t WhitePromotionProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// The Black box: a button sets its bChooseBlack flag and closes with its id (105-108).
intptr_t BlackPromotionProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// Runs the White or the Black box modally over hwnd (the rules' PromotionBox).
void RunPromotionBox(Hwnd hwnd, bool bWhite);

}  // namespace talvenor

#endif  // DIALOGS_PROMOTION_BOXES_H
