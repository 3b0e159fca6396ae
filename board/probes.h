// SPDX-License-Identifier: GPL-3.0-or-later
// The square probes: which piece stands on a square, reported through the probe variables.
#ifndef BOARD_PROBES_H
#define BOARD_PROBES_H

#include <cstdint>

namespace talvenor {

// Probe while a piece is moved: the held piece wins its square; rook flags set for slots 16-19.
void ProbeSquareForMove(int32_t nSquare);
// Probe for the analyses: the lowest on-board slot whose centre lies in the square.
void ProbeSquare(int32_t nSquare);
// True when a slot among 0-63 other than the held one has its centre in the square.
bool SquareHasOtherPiece(int32_t nSquare);

}  // namespace talvenor

#endif  // BOARD_PROBES_H
