// SPDX-License-Identifier: GPL-3.0-or-later
// The four ways out of check, each its own test: a piece blocks the attack, the king takes a
// piece next to it, the king steps to an empty square, a piece takes the attacking piece.
#ifndef ENGINE_ESCAPES_H
#define ENGINE_ESCAPES_H

namespace talvenor {

// Runs the four white tests into abWhiteEscape and the shown escape flags; true when none
// succeeded (the white king has no way out).
bool FindWhiteEscapes();
// Runs the four black tests into abBlackEscape and the shown escape flags; true when none
// succeeded.
bool FindBlackEscapes();

// True when an unpinned white piece can move onto the line of the one piece checking the king.
bool CanWhiteBlock();
// True when a black piece next to the white king is not defended by Black.
bool CanWhiteKingTake();
// True when a square next to the white king (or, unless bStalemateTest, its own) is empty and
// not attacked by Black.
bool CanWhiteKingStep();
// True when an unpinned white piece other than the king can take the one checking piece.
bool CanWhiteTakeAttacker();

// The black tests mirror the white ones. When true, CanBlackBlock and CanBlackTakeAttacker leave
// the move found in nEscapeSlot and nChosenSquare; the two king tests do so only with bPickEscape.
bool CanBlackBlock();
bool CanBlackKingTake();
bool CanBlackKingStep();
bool CanBlackTakeAttacker();

// Counts the black pieces next to the white king (and those Black defends) and marks the empty
// neighbours in aWhiteKingFreeMap.
void SurveyWhiteKing();
// The same for the black king, which also marks in aBlackKingSafeMap the neighbours it may go to.
void SurveyBlackKing();

}  // namespace talvenor

#endif  // ENGINE_ESCAPES_H
