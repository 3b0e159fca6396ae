// SPDX-License-Identifier: GPL-3.0-or-later
// The rules the computer's phases ask: which defended piece may be taken, the opening moves, the
// squares that would check the white king, the black king's safe squares and the way out of check.
#include "board/board_state.h"
#include "board/probes.h"
#include "board/slots.h"
#include "engine/attack_maps.h"
#include "engine/computer_move.h"
#include "engine/directions.h"
#include "engine/engine_state.h"
#include "engine/escapes.h"
#include "engine/legal_moves.h"
#include "engine/pins.h"
#include "engine/random_draws.h"

namespace talvenor {

namespace {

// The value of a white piece to be taken, by kind (the king has none).
constexpr int kPieceValue[kKindCount] = {
    /*kKing*/ 0, /*kQueen*/ 5, /*kRook*/ 4, /*kBishop*/ 3, /*kKnight*/ 2, /*kPawn*/ 1};
// The least value a defended piece must have for each black kind to take it; above 5: never.
constexpr int kNever = 6;
constexpr int kLeastValueTaken[kKindCount] = {
    /*kKing*/ kNever, /*kQueen*/ kNever, /*kRook*/ 5,
    /*kBishop*/ 3,    /*kKnight*/ 2,     /*kPawn*/ 0};

// d7-d5, e7-e5, Nb8-c6, Ng8-f6.
struct OpeningOption {
    int nSlot;
    int32_t nSquare;
};
constexpr OpeningOption kOpeningOptions[kOpeningOptionCount] = {
    {11, 28}, {12, 36}, {22, 21}, {23, 45}};

// Marks the square unless a black piece stands there.
void MarkUnlessBlack(int32_t t) {
    ProbeSquare(t);
    if (!bProbeOccupied || bProbeIsWhite) aCheckingSquares[t] = 1;
}

template <size_t N>
void MarkLines(int32_t k, const Direction (&aDirections)[N]) {
    for (const Direction& d : aDirections) {
        const int32_t n = StepsToEdge(k, d);
        for (int32_t i = 1; i <= n; ++i) MarkUnlessBlack(k + i * d.nOffset);
    }
}

}  // namespace

bool MayTakeDefended(int nSlot, int32_t nSquare) {
    if (nSquare < 0 || nSquare >= kSquareCount) return false;
    const int nMoverKind = KindOfSlot(nSlot);
    if (IsWhiteSlot(nSlot) || nMoverKind == kNoKind) return false;
    ProbeSquareForMove(nSquare);
    const int nVictimKind = bProbeOccupied && bProbeIsWhite ? KindOfSlot(nProbeSlot) : kNoKind;
    const int nValue = nVictimKind == kNoKind ? 0 : kPieceValue[nVictimKind];
    return nValue >= kLeastValueTaken[nMoverKind];
}

int TryOpeningMove() {
    const int32_t k = DrawNumber() % kOpeningOptionCount;
    bool bDrawnBefore = false;
    for (int32_t n : anOpeningTried) bDrawnBefore = bDrawnBefore || n == k;
    int nResult = -1;
    for (int i = k; i < kOpeningOptionCount && !bDrawnBefore; ++i) {
        const OpeningOption& o = kOpeningOptions[i];
        if (IsBlackPiecePinned(o.nSlot)) break;
        SelectBlackSlotTargets(o.nSlot);
        if (!(*pBlackSlotTargets)[o.nSquare] || aWhiteThreatMap[o.nSquare]) continue;
        if (!IsMoveLegal(o.nSlot, o.nSquare)) continue;
        if (!aWhiteDefendedMap[o.nSquare]) {
            nResult = o.nSlot;
            nChosenSquare = o.nSquare;
        }
        break;
    }
    anOpeningTried[k] = k;
    return nResult;
}

void MarkCheckingSquares(int nSlot) {
    aCheckingSquares.fill(0);
    const int32_t k = ScanSquareOfSlot(kSlotWhiteKing);
    if (k < 0 || IsWhiteSlot(nSlot)) return;
    switch (KindOfSlot(nSlot)) {
        case kPawn:
            // A black pawn attacks the squares a column lower, a row either side.
            if (ColumnOf(k) > 5) return;
            if (RowOf(k) > 0) aCheckingSquares[k - 7] = 1;
            if (RowOf(k) < kBoardFiles - 1) aCheckingSquares[k + 9] = 1;
            return;
        case kRook:
            return MarkLines(k, kRookDirections);
        case kBishop:
            return MarkLines(k, kBishopDirections);
        case kQueen:
            MarkLines(k, kBishopDirections);
            return MarkLines(k, kRookDirections);
        case kKnight:
            for (const Direction& d : kKnightJumps)
                if (StepsStayOnBoard(k, d)) MarkUnlessBlack(k + d.nOffset);
            return;
        default:
            return;
    }
}

void ComputeBlackKingEscapes() {
    aBlackKingSafeMap.fill(0);
    aWhiteDefendedMap.fill(0);
    aWhiteAttackMap.fill(0);
    aBlackKingEscapeMap.fill(0);
    ComputeWhiteAttacks();
    SurveyBlackKing();
    for (int32_t s = 0; s < kSquareCount; ++s)
        if (aBlackKingSafeMap[s] && !aWhiteAttackMap[s]) aBlackKingEscapeMap[s] = 1;
}

bool ChooseCheckEscape(const Menu* pMenu) {
    using Test = bool (*)();
    static constexpr Test kEasyOrder[] = {CanBlackBlock, CanBlackKingTake, CanBlackKingStep,
                                          CanBlackTakeAttacker};
    static constexpr Test kHardOrder[] = {CanBlackTakeAttacker, CanBlackKingStep, CanBlackBlock,
                                          CanBlackKingTake};
    nChosenSquare = nEscapeSlot = -1;
    const Test* aOrder = DifficultyLevel(pMenu) <= 2 ? kEasyOrder : kHardOrder;
    for (int i = 0; i < kEscapeCount; ++i) {
        bPickEscape = 1;
        // A way the test found that leaves the king attacked is passed over for the next test.
        if (aOrder[i]() && IsMoveLegal(nEscapeSlot, nChosenSquare)) {
            bPickEscape = 0;
            return true;
        }
    }
    bPickEscape = 0;
    nChosenSquare = nEscapeSlot = -1;
    return false;
}

}  // namespace talvenor
