// SPDX-License-Identifier: GPL-3.0-or-later
// The menu "ChessMenu": every item with its command id, text and initial check and grayed state.
#ifndef APP_MAIN_MENU_H
#define APP_MAIN_MENU_H

#include "menu_ids/command_ids.h"
#include "platform/menu.h"

namespace talvenor {

// The program's menu, built with its initial state on first use.
Menu* ChessMenu();
// Puts the menu back to its initial state (a fresh start).
void ResetChessMenu();

}  // namespace talvenor

#endif  // APP_MAIN_MENU_H
