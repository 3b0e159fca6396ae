// SPDX-License-Identifier: GPL-3.0-or-later
// One piece's contribution to its side's attack maps: slides, jumps, king steps and pawn rules.
#include "board/board_state.h"
#include "board/geometry.h"
#include "board/probes.h"
#include "board/slots.h"
#include "engine/attack_maps.h"
#include "engine/directions.h"
#include "engine/engine_state.h"
#include "rules/en_passant.h"

namespace talvenor {

namespace {

// The maps and counters of the scanned piece's side.
struct Side {
    bool bWhite;
    // The maps are references, so a scan writes straight into the global maps even through a const
    // Side.
    SquareMap& aAttack;
    SquareMap& aThreat;
    SquareMap& aDefended;
    SquareMap& aTakes;
    SquareMap& aPieceTakes;
    SlotFlags& abPinCandidate;
    int32_t& nChecksOnEnemy;
    // A copy, as the scans only compare against it.
    int32_t nSquareCheckingOwn;
    int nEnemyKing;
};

// Every slot that is not white gets Black's maps, so callers must pass a playable slot.
Side SideOf(int nSlot) {
    if (IsWhiteSlot(nSlot))
        return Side{.bWhite = true,
                    .aAttack = aWhiteAttackMap,
                    .aThreat = aWhiteThreatMap,
                    .aDefended = aWhiteDefendedMap,
                    .aTakes = aWhiteTakesMap,
                    .aPieceTakes = aWhitePieceTakesMap,
                    .abPinCandidate = abWhitePinCandidate,
                    .nChecksOnEnemy = nChecksOnBlack,
                    .nSquareCheckingOwn = nSquareCheckingWhite,
                    .nEnemyKing = kSlotBlackKing};
    return Side{.bWhite = false,
                .aAttack = aBlackAttackMap,
                .aThreat = aBlackThreatMap,
                .aDefended = aBlackDefendedMap,
                .aTakes = aBlackTakesMap,
                .aPieceTakes = aBlackPieceTakesMap,
                .abPinCandidate = abBlackPinCandidate,
                .nChecksOnEnemy = nChecksOnWhite,
                .nSquareCheckingOwn = nSquareCheckingBlack,
                .nEnemyKing = kSlotWhiteKing};
}

enum class Content { kEmpty, kOwn, kEnemy };

// The answer passes through the shared probe variables, and nProbeSlot stays valid only until the
// next probe.
Content Probe(const Side& side, int32_t nSquare) {
    ProbeSquare(nSquare);
    if (!bProbeOccupied) return Content::kEmpty;
    return (bProbeIsWhite != 0) == side.bWhite ? Content::kOwn : Content::kEnemy;
}

void SetHasMove(int nSlot) {
    // Must come before the colour test, or the white king would be flagged like any other white
    // piece.
    if (nSlot == kSlotWhiteKing) return;
    if (IsWhiteSlot(nSlot)) {
        abWhiteHasMove[nSlot] = 1;
    } else {
        if (nSlot != kSlotBlackKing) abBlackHasMove[nSlot] = 1;
        abBlackMovable[nSlot] = 1;
    }
}

// An entry in the slot's own target map, with its has-move flags.
void MarkTarget(int nSlot, int32_t t) {
    if (!HasSlotTargetMap(nSlot)) return;
    aSlotTargetMaps[nSlot][t] = 1;
    SetHasMove(nSlot);
}

// A move of nSlot reaches enemy piece nVictim on t; true when that is the enemy king.
bool Take(const Side& side, int nSlot, int32_t t, int nVictim, bool bKing) {
    const bool bCheck = nVictim == side.nEnemyKing;
    if (bCheck) {
        // With several checkers the last one scanned stays here, while the counter below counts
        // them all.
        nCheckingSlot = nSlot;
        ++side.nChecksOnEnemy;
    }
    side.aTakes[t] = 1;
    // A king's captures stay out of the piece-takes map, the candidate flags and the line, which
    // describe the other pieces only.
    if (!bKing) {
        side.aPieceTakes[t] = 1;
        if (t == side.nSquareCheckingOwn) side.abPinCandidate[nSlot] = 1;
    }
    side.aAttack[t] = 1;
    MarkTarget(nSlot, t);
    if (!bKing) aLineScratch[t] = 1;
    return bCheck;
}

// Keeps the line of a direction that reached the enemy king; forgets any other.
void EndDirection(bool bReachedKing) {
    // The kept line runs from the first square after the piece up to and including the king's: a
    // rook on 0 checking a king on 24 gives 8, 16 and 24.
    if (bReachedKing)
        aCheckLineMap = aLineScratch;
    else
        aLineScratch.fill(0);
}

void Slide(int nSlot, int32_t s, const Direction& d) {
    const Side side = SideOf(nSlot);
    // Bounding the steps keeps the offsets from running off the board or wrapping into the next
    // row.
    const int32_t n = StepsToEdge(s, d);
    bool bReachedKing = false;
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t t = s + k * d.nOffset;
        const Content c = Probe(side, t);
        if (c == Content::kEmpty) {
            side.aAttack[t] = side.aThreat[t] = 1;
            MarkTarget(nSlot, t);
            aLineScratch[t] = 1;
            continue;
        }
        if (c == Content::kOwn) {
            side.aDefended[t] = 1;
            break;
        }
        // Saved now because the probe behind the king overwrites nProbeSlot.
        const int nVictim = nProbeSlot;
        // The test k < n ensures that a square exists behind the king. With a rook on 0 and the
        // king on 24, square 32 is marked as attacked too, unless a piece of the king's colour
        // stands there.
        if (nVictim == side.nEnemyKing && k < n) {
            // The king cannot step back along the line that checks it.
            const int32_t b = t + d.nOffset;
            const Content cb = Probe(side, b);
            if (cb != Content::kEnemy) side.aAttack[b] = 1;
            if (cb == Content::kOwn) side.aDefended[b] = 1;
        }
        bReachedKing = Take(side, nSlot, t, nVictim, false);
        break;
    }
    EndDirection(bReachedKing);
}

void Jump(int nSlot, int32_t s, const Direction& d, bool bKing) {
    if (!StepsStayOnBoard(s, d)) return;
    const Side side = SideOf(nSlot);
    const int32_t t = s + d.nOffset;
    const Content c = Probe(side, t);
    // A piece of the same side is guarded but is no target, and as nothing was added to the line,
    // EndDirection is not needed.
    if (c == Content::kOwn) {
        side.aDefended[t] = 1;
        return;
    }
    bool bReachedKing = false;
    if (c == Content::kEmpty) {
        side.aAttack[t] = side.aThreat[t] = 1;
        MarkTarget(nSlot, t);  // the white king has no map, the black king's sets only movable
        if (!bKing) aLineScratch[t] = 1;
    } else {
        bReachedKing = Take(side, nSlot, t, nProbeSlot, bKing);
    }
    EndDirection(bReachedKing);
}

}  // namespace

int32_t ScanSquareOfSlot(int nSlot) {
    if (nSlot < 0 || nSlot >= kSlotCount) return -1;
    // Overwrites the shared rcWork, so a caller must not keep a rectangle there across a scan.
    aPieces[nSlot].GetRect(rcWork);
    return SquareAtPoint(rcWork.left, rcWork.top);
}

void AddRookAttacks(int nSlot) {
    const int32_t s = ScanSquareOfSlot(nSlot);
    if (s < 0) return;
    for (const Direction& d : kRookDirections) Slide(nSlot, s, d);
}

void AddBishopAttacks(int nSlot) {
    const int32_t s = ScanSquareOfSlot(nSlot);
    if (s < 0) return;
    for (const Direction& d : kBishopDirections) Slide(nSlot, s, d);
}

// A queen is the two slides together; each call finds the square again and stops by itself when
// the queen is off the board.
void AddQueenAttacks(int nSlot) {
    AddBishopAttacks(nSlot);
    AddRookAttacks(nSlot);
}

void AddKnightAttacks(int nSlot) {
    const int32_t s = ScanSquareOfSlot(nSlot);
    if (s < 0) return;
    for (const Direction& d : kKnightJumps) Jump(nSlot, s, d, false);
}

void AddKingAttacks(int nSlot) {
    const int32_t s = ScanSquareOfSlot(nSlot);
    if (s < 0) return;
    for (const Direction& d : kKingSteps) Jump(nSlot, s, d, true);
}

void AddPawnAttacks(int nSlot) {
    const int32_t s = ScanSquareOfSlot(nSlot);
    if (s < 0) return;
    const int32_t c = ColumnOf(s), r = RowOf(s);
    // A pawn on an end column has no valid step ahead: from 15, the last column of its row, +1
    // would give 16, the first column of the next row.
    if (c == 0 || c == kBoardFiles - 1) return;
    const Side side = SideOf(nSlot);
    const int32_t f = side.bWhite ? +1 : -1;
    const int32_t nStartColumn = side.bWhite ? 1 : 6;
    const int32_t nEpColumn = side.bWhite ? 4 : 3;

    // Straight steps go into the target map alone, since a pawn does not attack the square ahead.
    // The double step is probed only after the single one proved empty: 9 to 10, then 11.
    if (Probe(side, s + f) == Content::kEmpty) {
        MarkTarget(nSlot, s + f);
        if (c == nStartColumn && Probe(side, s + 2 * f) == Content::kEmpty)
            MarkTarget(nSlot, s + 2 * f);
    }

    struct Diagonal {
        bool bAllowed;
        int32_t nRowStep;
        int nRecord;
    };
    // The row tests keep both diagonals on the board; a pawn in row 7 has none above, and one in
    // row 0 none below.
    const Diagonal aDiagonals[] = {
        {r < kBoardFiles - 1, +1, side.bWhite ? kEpWhiteAbove : kEpBlackAbove},
        {r > 0, -1, side.bWhite ? kEpWhiteBelow : kEpBlackBelow},
    };
    bool bReachedKing = false;
    for (const Diagonal& g : aDiagonals) {
        if (!g.bAllowed) continue;
        // For a white pawn on 28 the diagonals are 28 + 1 + 8 = 37 and 28 + 1 - 8 = 21.
        const int32_t d = s + f + kBoardFiles * g.nRowStep;
        const Content cd = Probe(side, d);
        // An empty diagonal is attacked but is no target, as the pawn may go there only by
        // capturing.
        if (cd == Content::kEmpty) {
            side.aAttack[d] = side.aThreat[d] = 1;
        } else if (cd == Content::kOwn) {
            side.aDefended[d] = 1;
        } else {
            // Take stands first so that it runs for both diagonals; with the operands swapped, a
            // check on the first would skip the second one's marks.
            bReachedKing = Take(side, nSlot, d, nProbeSlot, false) || bReachedKing;
        }
        if (c != nEpColumn || !IsEnPassantOpen(g.nRecord, s)) continue;
        // The pawn to be taken stands beside this one, not on the landing square: from 28 with
        // step +1 it is on 36, while the move ends on 37.
        const int32_t v = s + kBoardFiles * g.nRowStep;
        if (Probe(side, v) != Content::kEnemy) continue;
        if (KindOfSlot(nProbeSlot) == kPawn) {
            side.aTakes[d] = side.aPieceTakes[d] = 1;
            // Compares v and not d, because the capture removes the piece on v.
            if (v == side.nSquareCheckingOwn) side.abPinCandidate[nSlot] = 1;
        }
        // Never in the target map: the analyses do not play en passant.
        side.aAttack[d] = 1;
        // Sets the flags without a target, so a piece can count as movable while its target map is
        // empty; ChooseWithoutSquare allows for that.
        SetHasMove(nSlot);
    }
    EndDirection(bReachedKing);
}

}  // namespace talvenor
