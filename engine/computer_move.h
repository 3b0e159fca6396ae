// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's choice of Black's move: no search, a fixed sequence of phases over the attack
// maps, which of them run and how often decided by the difficulty level and random draws.
#ifndef ENGINE_COMPUTER_MOVE_H
#define ENGINE_COMPUTER_MOVE_H

#include <cstdint>

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// The difficulty level 1-10 from the Difficulty menu's check marks; a menu with no mark plays
// as level 2.
int DifficultyLevel(const Menu* pMenu);

// Black's move when its king is not in check: the slot, with nChosenSquare its destination (-1:
// the lowest square of its target map). A move that would leave the black king attacked is never
// chosen. -1 after "Stalemate!" has been shown and the restart posted, when Black has no move.
int ChooseComputerMove(Hwnd hwnd, const Menu* pMenu);
// Runs the four black ways out of check in the level's order; true when one found a move that
// leaves the king unattacked, left in nEscapeSlot and nChosenSquare (both -1 otherwise).
bool ChooseCheckEscape(const Menu* pMenu);

// Whether the black slot may take the defended white piece on the square, by the two pieces'
// values.
bool MayTakeDefended(int nSlot, int32_t nSquare);
// Draws one of the four opening moves, each tried once a game; the slot with nChosenSquare, or
// -1.
int TryOpeningMove();
// Fills aCheckingSquares with the squares from which a piece of the black slot's kind would
// attack the white king, pieces between them left out of account.
void MarkCheckingSquares(int nSlot);
// Fills aBlackKingEscapeMap with the squares next to the black king it may go to safely.
void ComputeBlackKingEscapes();
// The lowest square of the black slot's target map; -1 when it has none (or is not black).
int32_t LowestBlackTarget(int nSlot);
// Black's first legal move by the exact test, castlings left out: its slot, with nChosenSquare
// its destination and the reason logged; -1 when Black has none.
int ChooseFirstLegalMove(const char* pszWhy);

}  // namespace talvenor

#endif  // ENGINE_COMPUTER_MOVE_H
