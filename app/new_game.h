// SPDX-License-Identifier: GPL-3.0-or-later
// The full game reset: the one place that knows every subsystem's state.
#ifndef APP_NEW_GAME_H
#define APP_NEW_GAME_H

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Returns the whole game to the state of a fresh start; draws nothing.
void NewGame(Hwnd hwnd, Menu* pMenu);

}  // namespace talvenor

#endif  // APP_NEW_GAME_H
