// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a typed move: coordinates ("e2e4", "e7e8q", "e1g1") and standard algebraic notation
// ("e4", "Nf3", "exd5", "O-O", "e8=Q", "+" and "#" allowed), with the English piece letters and
// those of the user's language.
#ifndef APP_TYPED_MOVE_H
#define APP_TYPED_MOVE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvenor {

// One way of reading a text as a move. Files and ranks are 0-7, -1 where the text names none.
struct TypedMove {
    int nKind = -1;  // the piece that moves (art/piece_kinds.h); -1: a pawn unless bCoordinates
    bool bCoordinates = false;  // the text gives both squares
    int nCastling = 0;          // 1 kingside, 2 queenside
    int32_t nFromFile = -1, nFromRank = -1;
    int32_t nToFile = -1, nToRank = -1;
    int nPromotion = -1;  // the kind a pawn becomes, -1 when the text names none
};

// The piece letters of one language by kind (king, queen, rook, bishop, knight), each one or
// more characters, written in that order and separated by spaces ("K D T L S").
std::vector<std::string> PieceLetters(std::string_view spaced);

// Every reading of the text as a move (several where a letter means one piece in the user's
// language and another in English); none when it is not a move.
std::vector<TypedMove> ReadTypedMove(std::string_view text, const std::vector<std::string>& local);

}  // namespace talvenor

#endif  // APP_TYPED_MOVE_H
