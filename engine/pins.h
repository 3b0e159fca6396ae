// SPDX-License-Identifier: GPL-3.0-or-later
// Pins as the program sees them: the line pieces of one colour walked out to the board edge,
// noting whether a piece of the other colour and its king both stand on the line.
#ifndef ENGINE_PINS_H
#define ENGINE_PINS_H

#include <cstdint>

namespace talvenor {

// Walks Black's rooks, bishops and queens. Sets bWhiteTargetPinned (never clears it) when the
// white target slot (-1 for none) lies on a line that reaches the white king as its first or
// second white piece; in record mode also notes the pinner and its line. True when a walk found a
// white pin candidate so pinned, which ends all further walking.
bool FindBlackPins(int nTarget);
// The same for White's line pieces, Black's pieces and bBlackTargetPinned.
bool FindWhitePins(int nTarget);
// Clears bWhiteTargetPinned, walks Black's line pieces for the white slot and returns the flag.
bool IsWhitePiecePinned(int nSlot);
// Clears bBlackTargetPinned, walks White's line pieces for the black slot and returns the flag.
bool IsBlackPiecePinned(int nSlot);
// True when nSquare lies on the line along which nPinner pins nMoving, walked afresh in record
// mode (left on); false for a pinner that is no rook, bishop or queen on the board.
bool IsOnPinRay(int nPinner, int32_t nSquare, int nMoving);

}  // namespace talvenor

#endif  // ENGINE_PINS_H
