// SPDX-License-Identifier: GPL-3.0-or-later
// The two side scans in their fixed slot order, check counting and the king and path queries.
#include "engine/attack_maps.h"

#include "board/board_state.h"
#include "board/slots.h"
#include "engine/engine_state.h"

namespace talvenor {

namespace {

using AddAttacks = void (*)(int);

// Both ends of the slot range are included, so {29, 29} is a single slot.
struct ScanGroup {
    int nFirst, nLast;
    AddAttacks pAdd;
};

// clang-format off
constexpr ScanGroup kBlackScan[] = {
    {8, 15, AddPawnAttacks},
    {18, 19, AddRookAttacks},   {88, 95, AddRookAttacks},
    {22, 23, AddKnightAttacks}, {72, 79, AddKnightAttacks},
    {26, 27, AddBishopAttacks}, {56, 63, AddBishopAttacks},
    {29, 29, AddQueenAttacks},  {40, 47, AddQueenAttacks},
    {31, 31, AddKingAttacks},
};
// The order decides which checker is remembered: in a double check by rook 16 and queen 28, the
// queen is scanned later and overwrites nCheckingSlot and aCheckLineMap.
constexpr ScanGroup kWhiteScan[] = {
    {0, 7, AddPawnAttacks},
    {16, 17, AddRookAttacks},   {80, 87, AddRookAttacks},
    {20, 21, AddKnightAttacks}, {64, 71, AddKnightAttacks},
    {24, 25, AddBishopAttacks}, {48, 55, AddBishopAttacks},
    {28, 28, AddQueenAttacks},  {32, 39, AddQueenAttacks},
    {30, 30, AddKingAttacks},
};
// clang-format on

template <size_t N>
void Scan(const ScanGroup (&aGroups)[N]) {
    for (const ScanGroup& g : aGroups)
        for (int nSlot = g.nFirst; nSlot <= g.nLast; ++nSlot)
            if (!abCaptured[nSlot]) g.pAdd(nSlot);
}

// Whether square s is set in the map; a king off the board is never attacked.
bool KingSquareSet(int nKing, const SquareMap& aMap) {
    // The off-board result -1 must be ruled out before it is used as an index.
    const int32_t s = ScanSquareOfSlot(nKing);
    return s >= 0 && aMap[s] != 0;
}

template <size_t N>
bool AnySet(const SquareMap& aMap, const int32_t (&aSquares)[N]) {
    for (int32_t s : aSquares)
        if (aMap[s]) return true;
    return false;
}

// A square is file * 8 + rank, both from zero, so 40 and 48 are f1 and g1. The king's own square
// is not part of a path.
constexpr int32_t kWhiteShortPath[] = {40, 48};
constexpr int32_t kWhiteLongPath[] = {8, 16, 24};
constexpr int32_t kBlackShortPath[] = {47, 55};
constexpr int32_t kBlackLongPath[] = {15, 23, 31};

}  // namespace

// Only adds marks and checks: nothing is cleared here, so a caller that needs fresh results must
// zero the maps or the counter it reads first.
void ComputeBlackAttacks() {
    Scan(kBlackScan);
}
void ComputeWhiteAttacks() {
    Scan(kWhiteScan);
}

// Unlike Scan, this does not look at abCaptured; the caller has to leave captured slots out.
void AddPieceAttacks(int nSlot) {
    switch (KindOfSlot(nSlot)) {
        case kPawn:
            return AddPawnAttacks(nSlot);
        case kRook:
            return AddRookAttacks(nSlot);
        case kKnight:
            return AddKnightAttacks(nSlot);
        case kBishop:
            return AddBishopAttacks(nSlot);
        case kQueen:
            return AddQueenAttacks(nSlot);
        case kKing:
            return AddKingAttacks(nSlot);
        default:
            return;
    }
}

// The reset is needed because each check found increments the counter. A double check returns 2;
// the maps keep their earlier marks.
int32_t CountChecksOnWhite() {
    nChecksOnWhite = 0;
    ComputeBlackAttacks();
    return nChecksOnWhite;
}

int32_t CountChecksOnBlack() {
    nChecksOnBlack = 0;
    ComputeWhiteAttacks();
    return nChecksOnBlack;
}

// Reads the takes map because the threat map marks empty squares only, and the king's square is
// occupied.
bool IsWhiteKingAttacked() {
    aBlackTakesMap.fill(0);
    ComputeBlackAttacks();
    return KingSquareSet(kSlotWhiteKing, aBlackTakesMap);
}

bool IsBlackKingAttacked() {
    aWhiteTakesMap.fill(0);
    ComputeWhiteAttacks();
    return KingSquareSet(kSlotBlackKing, aWhiteTakesMap);
}

// A threat is marked only on an empty square, so false does not mean that the path is free of
// pieces.
bool IsWhiteShortPathAttacked() {
    aBlackThreatMap.fill(0);
    ComputeBlackAttacks();
    return AnySet(aBlackThreatMap, kWhiteShortPath);
}

bool IsWhiteLongPathAttacked() {
    aBlackThreatMap.fill(0);
    ComputeBlackAttacks();
    return AnySet(aBlackThreatMap, kWhiteLongPath);
}

bool IsBlackShortPathAttacked() {
    aWhiteThreatMap.fill(0);
    ComputeWhiteAttacks();
    return AnySet(aWhiteThreatMap, kBlackShortPath);
}

// Pawn pushes set no threat, so a white pawn straight in front of a path square does not count as
// attacking it.
bool IsBlackLongPathAttacked() {
    aWhiteThreatMap.fill(0);
    ComputeWhiteAttacks();
    return AnySet(aWhiteThreatMap, kBlackLongPath);
}

}  // namespace talvenor
