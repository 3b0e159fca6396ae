// SPDX-License-Identifier: GPL-3.0-or-later
// The verdicts after a move: a move that left the mover's own king attacked is refused, a king
// in check is announced, and checkmate, stalemate and too little material end the game.
#ifndef RULES_VERDICTS_H
#define RULES_VERDICTS_H

#include "engine/engine_state.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Judges both kings, the mover's first: refuses and takes back a move that left the mover's king
// attacked (setting bMoveRefused), announces check, or checkmate with a posted restart. A king
// in check is checkmated exactly when its side has no legal move. "&Check" is left enabled
// exactly while a king is in check.
void JudgeChecks(Hwnd hwnd, Menu* pMenu);
// For the side to move, not in check: "Stalemate!" with a posted restart when it has no legal
// move, and again when too little material is left.
void JudgeMateAndStalemate(Hwnd hwnd, Menu* pMenu);
// True when both kings stand and only a starting knight, or one starting knight a side, is left.
bool InsufficientMaterial();

// Enables or grays the "&Check" popup and redraws the menu bar.
void ShowCheckMenu(Hwnd hwnd, Menu* pMenu, bool bEnabled);
// Copies a side's found ways out of check into the flags the Escape Moves box shows.
void ShowEscapes(const EscapeSet& abEscape);

}  // namespace talvenor

#endif  // RULES_VERDICTS_H
