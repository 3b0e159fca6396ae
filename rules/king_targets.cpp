// The kings' targets: one step in each direction, and the castling offers made inside the +8
// (short) and -8 (long) walkers.
#include "board/board_state.h"
#include "board/probes.h"
#include "board/slots.h"
#include "engine/attack_maps.h"
#include "rules/rules_state.h"
#include "rules/targets.h"
#include "rules/walkers.h"

namespace talvenor {

namespace {

// One castling: the king's start, the squares that must be empty (those after the rook probe
// are tested after it), the rook and the preconditions.
struct Castling {
    int32_t nKingSquare;
    int32_t aEmptyBefore[2];
    int32_t nRookSquare;
    int nRookSlot;
    int32_t nEmptyAfter;  // -1 when none
    int32_t* pRookMoved;
    int32_t* pKingMoved;
    int32_t* pCastlingLost;
    bool (*pKingAttacked)();
    bool (*pPathAttacked)();
    int32_t nOffered;
    int32_t* pOffer;
};

const Castling kWhiteShort{
    .nKingSquare = 32,
    .aEmptyBefore = {40, 48},
    .nRookSquare = 56,
    .nRookSlot = kSlotRookH1,
    .nEmptyAfter = -1,
    .pRookMoved = &bRookH1Moved,
    .pKingMoved = &bWhiteKingMoved,
    .pCastlingLost = &bWhiteCastlingLost,
    .pKingAttacked = IsWhiteKingAttacked,
    .pPathAttacked = IsWhiteShortPathAttacked,
    .nOffered = 48,
    .pOffer = &bCastleOfferWhiteShort,
};
const Castling kWhiteLong{
    .nKingSquare = 32,
    .aEmptyBefore = {16, 8},
    .nRookSquare = 0,
    .nRookSlot = kSlotRookA1,
    .nEmptyAfter = 24,
    .pRookMoved = &bRookA1Moved,
    .pKingMoved = &bWhiteKingMoved,
    .pCastlingLost = &bWhiteCastlingLost,
    .pKingAttacked = IsWhiteKingAttacked,
    .pPathAttacked = IsWhiteLongPathAttacked,
    .nOffered = 16,
    .pOffer = &bCastleOfferWhiteLong,
};
const Castling kBlackShort{
    .nKingSquare = 39,
    .aEmptyBefore = {47, 55},
    .nRookSquare = 63,
    .nRookSlot = kSlotRookH8,
    .nEmptyAfter = -1,
    .pRookMoved = &bRookH8Moved,
    .pKingMoved = &bBlackKingMoved,
    .pCastlingLost = &bBlackCastlingLost,
    .pKingAttacked = IsBlackKingAttacked,
    .pPathAttacked = IsBlackShortPathAttacked,
    .nOffered = 55,
    .pOffer = &bCastleOfferBlackShort,
};
const Castling kBlackLong{
    .nKingSquare = 39,
    .aEmptyBefore = {23, 15},
    .nRookSquare = 7,
    .nRookSlot = kSlotRookA8,
    .nEmptyAfter = 31,
    .pRookMoved = &bRookA8Moved,
    .pKingMoved = &bBlackKingMoved,
    .pCastlingLost = &bBlackCastlingLost,
    .pKingAttacked = IsBlackKingAttacked,
    .pPathAttacked = IsBlackLongPathAttacked,
    .nOffered = 23,
    .pOffer = &bCastleOfferBlackLong,
};

bool ProbeEmpty(int32_t nSquare) {
    ProbeSquareForMove(nSquare);
    return !bProbeOccupied;
}

// Offers the castling when every condition holds; every probe and test is made regardless.
void OfferCastling(int32_t s, const Castling& c, Hwnd hwnd) {
    *c.pOffer = 0;
    if (s != c.nKingSquare) return;
    bool bAll = ProbeEmpty(c.aEmptyBefore[0]);
    bAll = ProbeEmpty(c.aEmptyBefore[1]) && bAll;
    ProbeSquareForMove(c.nRookSquare);
    bAll = bProbeOccupied && !bProbeIsSelf && nProbeSlot == c.nRookSlot && bAll;
    if (c.nEmptyAfter >= 0) bAll = ProbeEmpty(c.nEmptyAfter) && bAll;
    bAll = !*c.pRookMoved && !*c.pKingMoved && !*c.pCastlingLost && bAll;
    bAll = !c.pKingAttacked() && bAll;
    bAll = !c.pPathAttacked() && bAll;
    if (!bAll) return;
    LightTarget(c.nOffered, hwnd);
    *c.pOffer = 1;
}

// Repaints the castling square plain; the king dropped there is drawn when the move completes.
void ClearCastlingSquare(int32_t s, const Castling& c, Hwnd hwnd) {
    if (s != c.nKingSquare || !aTargetMap[c.nOffered]) return;
    DrawSquareTile(c.nOffered, hwnd);
    aTargetMap[c.nOffered] = 0;
}

// The +8 or -8 walker: its castling (offered or cleared) before its ordinary step.
void CastlingWalk(int32_t s, const Direction& d, const Castling& c, bool bWhite, Hwnd hwnd) {
    if (!StepsStayOnBoard(s, d)) return;
    if (bShowTargets)
        OfferCastling(s, c, hwnd);
    else
        ClearCastlingSquare(s, c, hwnd);
    StepWalk(s, d, bWhite, hwnd);
}

void King(bool bWhite, const Castling& cShort, const Castling& cLong, Hwnd hwnd) {
    const int32_t s = PassSquare();
    if (s < 0) return;
    constexpr int kOrdinarySteps = 6;  // the diagonals and -1, +1; then +8 and -8
    for (int k = 0; k < kOrdinarySteps; ++k) StepWalk(s, kKingSteps[k], bWhite, hwnd);
    CastlingWalk(s, kKingSteps[kOrdinarySteps], cShort, bWhite, hwnd);
    CastlingWalk(s, kKingSteps[kOrdinarySteps + 1], cLong, bWhite, hwnd);
}

}  // namespace

void WhiteKingTargets(Hwnd hwnd) {
    King(true, kWhiteShort, kWhiteLong, hwnd);
}
void BlackKingTargets(Hwnd hwnd) {
    King(false, kBlackShort, kBlackLong, hwnd);
}

}  // namespace talvenor
