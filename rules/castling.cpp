// SPDX-License-Identifier: GPL-3.0-or-later
// The castling table.
#include "rules/castling.h"

#include "board/slots.h"
#include "engine/attack_maps.h"
#include "rules/rules_state.h"

namespace talvenor {

// Squares count up each file in turn, file * 8 + rank from 0, so e1 is 4 * 8 + 0 = 32, g1 is 48,
// and a black square is its white twin plus 7 (e8 = 39). The table is constant but points at live
// flags: MoveCastlingRooks finds an entry with pInProgress set, centres the rook on nRookTo, then
// sets pDone and clears pInProgress. Both entries of a side share the king-moved, castling-lost
// and permanent flags, while rook-moved, offer, progress and done are separate. Long castling
// needs three empty squares (d1, c1, b1 for White), hence nEmptyAfter. Entry order must match the
// k...Castling indices.
const Castling kCastlings[kCastlingCount] = {
    {
        .nKing = kSlotWhiteKing,
        .nKingSquare = 32,
        .nKingTo = 48,
        .nRook = kSlotRookH1,
        .nRookSquare = 56,
        .nRookTo = 40,
        .aEmptyBefore = {40, 48},
        .nEmptyAfter = -1,
        .pRookMoved = &bRookH1Moved,
        .pKingMoved = &bWhiteKingMoved,
        .pCastlingLost = &bWhiteCastlingLost,
        .pKingAttacked = IsWhiteKingAttacked,
        .pPathAttacked = IsWhiteShortPathAttacked,
        .pOffer = &bCastleOfferWhiteShort,
        .pInProgress = &bCastlingWhiteShort,
        .pDone = &bCastledWhiteShort,
        .pPermanent = &bWhiteCastled,
    },
    {
        .nKing = kSlotBlackKing,
        .nKingSquare = 39,
        .nKingTo = 55,
        .nRook = kSlotRookH8,
        .nRookSquare = 63,
        .nRookTo = 47,
        .aEmptyBefore = {47, 55},
        .nEmptyAfter = -1,
        .pRookMoved = &bRookH8Moved,
        .pKingMoved = &bBlackKingMoved,
        .pCastlingLost = &bBlackCastlingLost,
        .pKingAttacked = IsBlackKingAttacked,
        .pPathAttacked = IsBlackShortPathAttacked,
        .pOffer = &bCastleOfferBlackShort,
        .pInProgress = &bCastlingBlackShort,
        .pDone = &bCastledBlackShort,
        .pPermanent = &bBlackCastled,
    },
    {
        .nKing = kSlotWhiteKing,
        .nKingSquare = 32,
        .nKingTo = 16,
        .nRook = kSlotRookA1,
        .nRookSquare = 0,
        .nRookTo = 24,
        .aEmptyBefore = {16, 8},
        .nEmptyAfter = 24,
        .pRookMoved = &bRookA1Moved,
        .pKingMoved = &bWhiteKingMoved,
        .pCastlingLost = &bWhiteCastlingLost,
        .pKingAttacked = IsWhiteKingAttacked,
        .pPathAttacked = IsWhiteLongPathAttacked,
        .pOffer = &bCastleOfferWhiteLong,
        .pInProgress = &bCastlingWhiteLong,
        .pDone = &bCastledWhiteLong,
        .pPermanent = &bWhiteCastled,
    },
    {
        .nKing = kSlotBlackKing,
        .nKingSquare = 39,
        .nKingTo = 23,
        .nRook = kSlotRookA8,
        .nRookSquare = 7,
        .nRookTo = 31,
        .aEmptyBefore = {23, 15},
        .nEmptyAfter = 31,
        .pRookMoved = &bRookA8Moved,
        .pKingMoved = &bBlackKingMoved,
        .pCastlingLost = &bBlackCastlingLost,
        .pKingAttacked = IsBlackKingAttacked,
        .pPathAttacked = IsBlackLongPathAttacked,
        .pOffer = &bCastleOfferBlackLong,
        .pInProgress = &bCastlingBlackLong,
        .pDone = &bCastledBlackLong,
        .pPermanent = &bBlackCastled,
    },
};

}  // namespace talvenor
