// SPDX-License-Identifier: GPL-3.0-or-later
// The pin walks. A walk does not stop at pieces: the line piece's own colour never interrupts it,
// and a third piece of the other colour met before the king ends it.
#include "engine/pins.h"

#include <span>

#include "board/board_state.h"
#include "board/probes.h"
#include "board/slots.h"
#include "engine/attack_maps.h"
#include "engine/directions.h"
#include "engine/engine_state.h"

namespace talvenor {

namespace {

// Finds pins by walking outward from each line piece instead of from the king. FindPins goes
// through one colour's slots, WalkLinePiece picks the directions for the piece's kind, and
// WalkPinRay judges a single line. Results come back two ways: the return value reports a pinned
// candidate and stops the search, while the target's flag and the recorded ray are left in shared
// state. The callers therefore reset that state before they start a walk.
struct LineGroup {
    int nFirst, nLast;
};

// Rooks, bishops, queens of each colour, in the order they are walked.
constexpr LineGroup kBlackLinePieces[] = {{18, 19}, {88, 95}, {26, 27},
                                          {56, 63}, {29, 29}, {40, 47}};
constexpr LineGroup kWhiteLinePieces[] = {{16, 17}, {80, 87}, {24, 25},
                                          {48, 55}, {28, 28}, {32, 39}};

// One colour's line pieces and what their walks read and write.
struct PinSide {
    std::span<const LineGroup> groups;
    bool bWhiteLine;  // the colour of the line pieces
    int nEnemyKing;
    // The candidate flags, the pinned flag and both maps are references to shared state, so a walk
    // through a const PinSide still changes them.
    SlotFlags& abEnemyCandidate;
    int32_t& bTargetPinned;
    SquareMap& aScratch;
    SquareMap& aRay;
};

const PinSide kBlackLines{
    kBlackLinePieces,    false,          kSlotWhiteKing, abWhitePinCandidate, bWhiteTargetPinned,
    aBlackPinnerScratch, aBlackPinnerRay};
const PinSide kWhiteLines{
    kWhiteLinePieces,    true,           kSlotBlackKing, abBlackPinCandidate, bBlackTargetPinned,
    aWhitePinnerScratch, aWhitePinnerRay};

// Example: a rook on square 0 walks offset 8, with the target on 24 and the enemy king on 40.
// Squares 8, 16, 32, 48 and 56 are marked, both pieces are seen, and the target counts as pinned.
bool WalkPinRay(const PinSide& side, int32_t s, int nLineSlot, int nTarget, const Direction& d) {
    int nEnemies = 0;
    bool bKingSeen = false, bTargetSeen = false, bCandidate = false;
    const int32_t n = StepsToEdge(s, d);
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t t = s + k * d.nOffset;
        ProbeSquare(t);
        if (!bProbeOccupied) {
            // Only empty squares are marked, so the ray holds neither the line piece's own square
            // nor any occupied one.
            side.aScratch[t] = 1;
            continue;
        }
        if ((bProbeIsWhite != 0) == side.bWhiteLine) continue;
        // The count rises before the king is checked, so a king met as the third enemy piece comes
        // too late.
        if (++nEnemies > 2 && !bKingSeen) {
            if (bRecordPinRay) side.aScratch.fill(0);
            return false;
        }
        if (nProbeSlot == side.nEnemyKing) bKingSeen = true;
        if (side.abEnemyCandidate[nProbeSlot]) bCandidate = true;
        if (nProbeSlot == nTarget) bTargetSeen = true;
    }
    if (bTargetSeen && bKingSeen) {
        side.bTargetPinned = 1;
        // A target that is not a candidate does not end the search, so a later line that also pins
        // it overwrites this record.
        if (bRecordPinRay) {
            nPinnerSquare = s;
            nPinnerSlot = nLineSlot;
            side.aRay = side.aScratch;
        }
    }
    if (bCandidate && bKingSeen) return true;
    // The scratch map is shared by all directions; without this, marks from a failed line would
    // leak into the next recorded ray.
    if (bRecordPinRay) side.aScratch.fill(0);
    return false;
}

template <size_t N>
bool WalkDirections(const PinSide& side, int32_t s, int nSlot, int nTarget,
                    const Direction (&aDirections)[N]) {
    for (const Direction& d : aDirections)
        if (WalkPinRay(side, s, nSlot, nTarget, d)) return true;
    return false;
}

// Walks one line piece's directions until one returns true; a piece of another kind walks none.
bool WalkLinePiece(const PinSide& side, int nSlot, int nTarget) {
    if (abCaptured[nSlot]) return false;
    const int32_t s = ScanSquareOfSlot(nSlot);
    if (s < 0) return false;
    switch (KindOfSlot(nSlot)) {
        case kRook:
            return WalkDirections(side, s, nSlot, nTarget, kRookDirections);
        case kBishop:
            return WalkDirections(side, s, nSlot, nTarget, kBishopDirections);
        case kQueen:
            return WalkDirections(side, s, nSlot, nTarget, kBishopDirections) ||
                   WalkDirections(side, s, nSlot, nTarget, kRookDirections);
        default:
            return false;
    }
}

bool FindPins(const PinSide& side, int nTarget) {
    // Both ends of a group are included, and captured or off-board slots drop out in
    // WalkLinePiece.
    for (const LineGroup& g : side.groups)
        for (int nSlot = g.nFirst; nSlot <= g.nLast; ++nSlot)
            if (WalkLinePiece(side, nSlot, nTarget)) return true;
    return false;
}

}  // namespace

bool FindBlackPins(int nTarget) {
    return FindPins(kBlackLines, nTarget);
}

bool FindWhitePins(int nTarget) {
    return FindPins(kWhiteLines, nTarget);
}

bool IsWhitePiecePinned(int nSlot) {
    bWhiteTargetPinned = 0;
    FindBlackPins(nSlot);
    return bWhiteTargetPinned != 0;
}

bool IsBlackPiecePinned(int nSlot) {
    bBlackTargetPinned = 0;
    FindWhitePins(nSlot);
    return bBlackTargetPinned != 0;
}

bool IsOnPinRay(int nPinner, int32_t nSquare, int nMoving) {
    if (!IsPlayableSlot(nPinner) || !IsPlayableSlot(nMoving)) return false;
    const PinSide& side = IsWhiteSlot(nPinner) ? kWhiteLines : kBlackLines;
    side.aScratch.fill(0);
    side.aRay.fill(0);
    SlotFlags& abMovingCandidate = IsWhiteSlot(nMoving) ? abWhitePinCandidate : abBlackPinCandidate;
    // With nMoving as the sole candidate, the walk stops at the first line that pins it, and no
    // other piece can end it early.
    abMovingCandidate.fill(0);
    abMovingCandidate[nMoving] = 1;
    bRecordPinRay = 1;
    WalkLinePiece(side, nPinner, nMoving);
    // The walk's result is not needed: aRay was cleared above and is filled only when a pin is
    // recorded, so without one every square gives false.
    return nSquare >= 0 && nSquare < kSquareCount && side.aRay[nSquare] != 0;
}

}  // namespace talvenor
