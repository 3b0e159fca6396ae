// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu commands and the start of a new game in the checked mode.
#ifndef APP_COMMANDS_H
#define APP_COMMANDS_H

#include <cstdint>

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Handles one menu or program command; false for a command the game does not act on.
bool OnCommand(Hwnd hwnd, Menu* pMenu, uint32_t nCommand, intptr_t lParam);
// Starts a new game in the mode whose item is checked.
void StartGameForMode(Hwnd hwnd, Menu* pMenu);

}  // namespace talvenor

#endif  // APP_COMMANDS_H
