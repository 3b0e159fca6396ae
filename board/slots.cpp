// SPDX-License-Identifier: GPL-3.0-or-later
// Slot tables: colour and kind ranges, start squares and tray home cells.
#include "board/slots.h"

namespace talvenor {

namespace {

struct SlotRange {
    int nFirst, nLast, nColour, nKind;
};

// Every playable slot range with its colour and kind; dialog pictures follow separately.
constexpr SlotRange kRanges[] = {
    {0, 7, kWhite, kPawn},     {8, 15, kBlack, kPawn},    {16, 17, kWhite, kRook},
    {18, 19, kBlack, kRook},   {20, 21, kWhite, kKnight}, {22, 23, kBlack, kKnight},
    {24, 25, kWhite, kBishop}, {26, 27, kBlack, kBishop}, {28, 28, kWhite, kQueen},
    {29, 29, kBlack, kQueen},  {30, 30, kWhite, kKing},   {31, 31, kBlack, kKing},
    {32, 39, kWhite, kQueen},  {40, 47, kBlack, kQueen},  {48, 55, kWhite, kBishop},
    {56, 63, kBlack, kBishop}, {64, 71, kWhite, kKnight}, {72, 79, kBlack, kKnight},
    {80, 87, kWhite, kRook},   {88, 95, kBlack, kRook},
};

// Art of the dialog pictures 96-105.
constexpr int kDialogArt[] = {
    kWhite * kKindCount + kQueen, kWhite * kKindCount + kBishop, kWhite * kKindCount + kKnight,
    kWhite * kKindCount + kRook,  kBlack * kKindCount + kQueen,  kBlack * kKindCount + kBishop,
    kBlack * kKindCount + kKnight, kBlack * kKindCount + kRook,  kBlack * kKindCount + kKing,
    kWhite * kKindCount + kKing,
};

const SlotRange* RangeOf(int nSlot) {
    for (const SlotRange& r : kRanges)
        if (nSlot >= r.nFirst && nSlot <= r.nLast) return &r;
    return nullptr;
}

}  // namespace

// clang-format off
const std::array<int32_t, kGameSlotCount> aStartSquare = {
    1, 9, 17, 25, 33, 41, 49, 57,     // white pawns, column 1
    6, 14, 22, 30, 38, 46, 54, 62,    // black pawns, column 6
    0, 56, 7, 63,                     // rooks
    8, 48, 15, 55,                    // knights
    16, 40, 23, 47,                   // bishops
    24, 31,                           // queens
    32, 39,                           // kings
};

const std::array<int32_t, kPlayableSlotCount> aHomeCell = {
    16, 18, 20, 22, 24, 26, 28, 30,   // white pawns: right tray, inner column
    1, 3, 5, 7, 9, 11, 13, 15,        // black pawns: left tray, inner column
    17, 31, 0, 14,                    // rooks
    19, 29, 2, 12,                    // knights
    21, 27, 4, 10,                    // bishops
    23, 6,                            // queens
    25, 8,                            // kings
    23, 23, 23, 23, 23, 23, 23, 23,   // white queen reserves
    6, 6, 6, 6, 6, 6, 6, 6,           // black queen reserves
    21, 21, 21, 21, 21, 21, 21, 21,   // white bishop reserves
    4, 4, 4, 4, 4, 4, 4, 4,           // black bishop reserves
    19, 19, 19, 19, 19, 19, 19, 19,   // white knight reserves
    2, 2, 2, 2, 2, 2, 2, 2,           // black knight reserves
    17, 17, 17, 17, 17, 17, 17, 17,   // white rook reserves
    0, 0, 0, 0, 0, 0, 0, 0,           // black rook reserves
};
// clang-format on

bool IsPlayableSlot(int nSlot) {
    return nSlot >= 0 && nSlot < kPlayableSlotCount;
}

bool IsWhiteSlot(int nSlot) {
    const SlotRange* r = RangeOf(nSlot);
    return r != nullptr && r->nColour == kWhite;
}

int KindOfSlot(int nSlot) {
    const SlotRange* r = RangeOf(nSlot);
    return r ? r->nKind : kNoKind;
}

int ArtTypeOfSlot(int nSlot) {
    if (const SlotRange* r = RangeOf(nSlot)) return r->nColour * kKindCount + r->nKind;
    if (nSlot >= kFirstDialogSlot && nSlot < kFirstSpareSlot) return kDialogArt[nSlot - kFirstDialogSlot];
    return -1;
}

}  // namespace talvenor
