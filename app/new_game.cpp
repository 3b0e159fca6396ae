// SPDX-License-Identifier: GPL-3.0-or-later
// The reset every new game goes through: menu items grayed, every subsystem's state back to its
// reset value, and the slots given their pictures again.
#include "app/new_game.h"

#include "app/app_state.h"
#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/layout.h"
#include "engine/engine_state.h"
#include "menu_ids/command_ids.h"
#include "rules/rules_state.h"

namespace talvenor {

void NewGame(Hwnd hwnd, Menu* pMenu) {
    EnableMenuItem(pMenu, kCmdUndoLastMove, false);
    EnableMenuPopup(pMenu, kPopupCheck, false);
    DrawMenuBar(hwnd);
    ResetBoardState();
    ResetDragState();
    ResetMouseState();
    ResetRulesState();
    ResetEngineState();
    AssignPieceArt();
}

}  // namespace talvenor
