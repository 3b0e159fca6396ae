// SPDX-License-Identifier: GPL-3.0-or-later
// Colours and kinds of pieces: the indices the art store, the set names and the slots share.
#ifndef ART_PIECE_KINDS_H
#define ART_PIECE_KINDS_H

namespace talvenor {

// Colour and kind indices of the art (a piece type is colour * 6 + kind).
enum Colour : int { kWhite = 0, kBlack = 1 };
enum Kind : int { kKing = 0, kQueen = 1, kRook = 2, kBishop = 3, kKnight = 4, kPawn = 5 };
constexpr int kColourCount = 2;
constexpr int kKindCount = 6;
constexpr int kPieceTypeCount = 12;
constexpr int kNoKind = -1;

}  // namespace talvenor

#endif  // ART_PIECE_KINDS_H
