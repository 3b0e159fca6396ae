// SPDX-License-Identifier: GPL-3.0-or-later
// The exact legality test: a move is tried on a copy of the board and kept when it leaves the
// mover's own king unattacked by the rules of chess. The moves tried are those the program lets a
// player make: every kind's ordinary moves, en passant from an open record, castling as offered.
#ifndef ENGINE_LEGAL_MOVES_H
#define ENGINE_LEGAL_MOVES_H

#include <cstdint>

namespace talvenor {

// One piece's move.
struct LegalMove {
    int nSlot = -1;
    int32_t nFrom = -1;
    int32_t nTo = -1;
};

// True when nTo is one of the moves of the slot standing on the board and the move leaves the
// slot's own king unattacked. Nothing of the game's state is read but the pieces' places, the
// en passant records and the castling flags; nothing is written.
bool IsMoveLegal(int nSlot, int32_t nTo);
// True when nTo is one of the moves of the slot standing on the board, whatever it leaves its own
// king to: the squares lit when it is picked up.
bool IsMoveOffered(int nSlot, int32_t nTo);
// The side's first legal move, the slots in increasing order and each slot's destinations in
// increasing order, castlings left out unless bWithCastling; false, with move untouched, when
// there is none.
bool FindFirstLegalMove(bool bWhite, LegalMove& move, bool bWithCastling = true);
// True when the side has a legal move.
bool HasLegalMove(bool bWhite);

}  // namespace talvenor

#endif  // ENGINE_LEGAL_MOVES_H
