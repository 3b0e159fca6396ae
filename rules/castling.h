// SPDX-License-Identifier: GPL-3.0-or-later
// The four castlings: where the king and the rook stand and go, the squares between them, the
// flags that forbid each, and the flags that follow it from offer to permanence.
#ifndef RULES_CASTLING_H
#define RULES_CASTLING_H

#include <cstdint>

namespace talvenor {

struct Castling {
    int nKing;
    int32_t nKingSquare;
    int32_t nKingTo;  // the square offered to the king
    int nRook;
    int32_t nRookSquare;
    int32_t nRookTo;
    int32_t aEmptyBefore[2];  // must be empty, probed before the rook
    int32_t nEmptyAfter;      // must be empty, probed after the rook; -1 when none
    int32_t* pRookMoved;
    int32_t* pKingMoved;
    int32_t* pCastlingLost;
    bool (*pKingAttacked)();
    bool (*pPathAttacked)();
    int32_t* pOffer;
    int32_t* pInProgress;  // the king was dropped on the offered square
    int32_t* pDone;        // the rook has moved
    int32_t* pPermanent;   // the side's castling can no longer be undone
};

constexpr int kCastlingCount = 4;
// White short, black short, white long, black long: the order the rooks are moved and put back.
extern const Castling kCastlings[kCastlingCount];
constexpr int kWhiteShortCastling = 0;
constexpr int kBlackShortCastling = 1;
constexpr int kWhiteLongCastling = 2;
constexpr int kBlackLongCastling = 3;

}  // namespace talvenor

#endif  // RULES_CASTLING_H
