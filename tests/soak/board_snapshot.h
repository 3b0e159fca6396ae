// SPDX-License-Identifier: GPL-3.0-or-later
// The soak's reading of the board: square names in chess terms, the chess piece each slot plays,
// and the position the sprites show, written as the piece placement of a FEN.
#ifndef TESTS_SOAK_BOARD_SNAPSHOT_H
#define TESTS_SOAK_BOARD_SNAPSHOT_H

#include <string>

namespace talvenor::soak {

// "a1" for square 0: the board lies sideways, so square s is file 'a' + s / 8, rank 1 + s % 8.
std::string SquareName(int nSquare);
// The square of a name such as "e2"; -1 for anything else.
int SquareOfName(const std::string& name);
// The FEN letter of the piece a game slot (0-95) plays: "PNBRQK" for White, lower case for Black;
// 0 for the dialog pictures and spare slots.
char PieceLetter(int nSlot);
// The square holding the centre of the slot's sprite; -1 when the centre is off the board.
int SquareOfSlot(int nSlot);
// The slot standing on the square (the lowest when several do); -1 when none.
int SlotOnSquare(int nSquare);
// The piece placement of the position the on-board sprites show ("rnbqkbnr/.../RNBQKBNR"); a
// square holding two pieces shows '*', and a piece whose centre is off the board makes the
// string end in " off-board".
std::string BoardPlacement();

}  // namespace talvenor::soak

#endif  // TESTS_SOAK_BOARD_SNAPSHOT_H
