// SPDX-License-Identifier: GPL-3.0-or-later
// The kings' targets: one step in each direction, and the castling offers made inside the +8
// (short) and -8 (long) walkers.
#include "board/board_state.h"
#include "board/probes.h"
#include "rules/castling.h"
#include "rules/rules_state.h"
#include "rules/targets.h"
#include "rules/walkers.h"

namespace talvenor {

namespace {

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
    bAll = bProbeOccupied && !bProbeIsSelf && nProbeSlot == c.nRook && bAll;
    if (c.nEmptyAfter >= 0) bAll = ProbeEmpty(c.nEmptyAfter) && bAll;
    bAll = !*c.pRookMoved && !*c.pKingMoved && !*c.pCastlingLost && bAll;
    bAll = !c.pKingAttacked() && bAll;
    bAll = !c.pPathAttacked() && bAll;
    if (!bAll) return;
    LightTarget(c.nKingTo, hwnd);
    *c.pOffer = 1;
}

// Repaints the castling square plain; the king dropped there is drawn when the move completes.
void ClearCastlingSquare(int32_t s, const Castling& c, Hwnd hwnd) {
    if (s != c.nKingSquare || !aTargetMap[c.nKingTo]) return;
    DrawSquareTile(c.nKingTo, hwnd);
    aTargetMap[c.nKingTo] = 0;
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
    King(true, kCastlings[kWhiteShortCastling], kCastlings[kWhiteLongCastling], hwnd);
}
void BlackKingTargets(Hwnd hwnd) {
    King(false, kCastlings[kBlackShortCastling], kCastlings[kBlackLongCastling], hwnd);
}

}  // namespace talvenor
