// SPDX-License-Identifier: GPL-3.0-or-later
// The ways out of check. Every test rebuilds the maps it reads with the side scans; the pin tests
// decide whether a piece may leave its square.
#include "engine/escapes.h"

#include "board/board_state.h"
#include "board/probes.h"
#include "board/slots.h"
#include "engine/attack_maps.h"
#include "engine/directions.h"
#include "engine/engine_state.h"
#include "engine/pins.h"

namespace talvenor {

namespace {

// What the block and take-the-attacker tests of one side read and write.
struct EscapeSide {
    bool bWhite;
    int nKing;
    void (*pOwnScan)();
    void (*pEnemyScan)();
    void (*pClearOwnTargets)();
    void (*pSelectOwnTargets)(int);
    SquareMap*& pOwnTargets;
    SlotFlags& abOwnHasMove;
    SlotFlags& abOwnPinCandidate;
    int32_t (*pCountChecks)();
    bool (*pIsPinned)(int);
    int32_t& nSquareChecking;
    SquareMap& aOwnPieceTakes;
};

const EscapeSide kWhiteSide{true,
                            kSlotWhiteKing,
                            ComputeWhiteAttacks,
                            ComputeBlackAttacks,
                            ClearWhiteSlotTargets,
                            SelectWhiteSlotTargets,
                            pWhiteSlotTargets,
                            abWhiteHasMove,
                            abWhitePinCandidate,
                            CountChecksOnWhite,
                            IsWhitePiecePinned,
                            nSquareCheckingWhite,
                            aWhitePieceTakesMap};
const EscapeSide kBlackSide{false,
                            kSlotBlackKing,
                            ComputeBlackAttacks,
                            ComputeWhiteAttacks,
                            ClearBlackSlotTargets,
                            SelectBlackSlotTargets,
                            pBlackSlotTargets,
                            abBlackHasMove,
                            abBlackPinCandidate,
                            CountChecksOnBlack,
                            IsBlackPiecePinned,
                            nSquareCheckingBlack,
                            aBlackPieceTakesMap};

// The black tests hand the move they found to the computer.
void Found(const EscapeSide& side, int nSlot, int32_t nSquare) {
    if (side.bWhite) return;
    nEscapeSlot = nSlot;
    nChosenSquare = nSquare;
}

bool Block(const EscapeSide& side) {
    nCheckingSlot = -1;
    side.pEnemyScan();
    side.pClearOwnTargets();
    side.abOwnHasMove.fill(0);
    side.pOwnScan();
    aLineScratch.fill(0);
    aCheckLineMap.fill(0);
    if (side.pCountChecks() != 1) return false;
    // The checker's line: the empty squares between a line piece and the king, and the king.
    AddPieceAttacks(nCheckingSlot);
    const int32_t k = ScanSquareOfSlot(side.nKing);
    if (k >= 0) aCheckLineMap[k] = 0;
    for (int nSlot = 0; nSlot < kSlotCount; ++nSlot) {
        if (!side.abOwnHasMove[nSlot]) continue;
        side.pSelectOwnTargets(nSlot);
        for (int32_t s = 0; s < kSquareCount; ++s) {
            if (!(*side.pOwnTargets)[s] || !aCheckLineMap[s]) continue;
            if (side.pIsPinned(nSlot)) continue;
            Found(side, nSlot, s);
            return true;
        }
    }
    return false;
}

bool TakeAttacker(const EscapeSide& side) {
    side.abOwnPinCandidate.fill(0);
    if (side.pCountChecks() != 1) return false;
    side.nSquareChecking = ScanSquareOfSlot(nCheckingSlot);
    if (side.nSquareChecking < 0) return false;
    side.aOwnPieceTakes.fill(0);
    side.pOwnScan();  // flags every piece that takes the checker as a pin candidate
    if (!side.aOwnPieceTakes[side.nSquareChecking]) return false;
    for (int nSlot = 0; nSlot < kSlotCount; ++nSlot) {
        if (!side.abOwnHasMove[nSlot]) continue;
        side.pSelectOwnTargets(nSlot);
        if (!(*side.pOwnTargets)[side.nSquareChecking] || side.pIsPinned(nSlot)) continue;
        Found(side, nSlot, side.nSquareChecking);
        return true;
    }
    return false;
}

// Looks at the king's eight neighbours: empty ones into aFree (and, for the black king, those
// not attacked into pSafe), enemy pieces counted, those the enemy defends counted again.
void Survey(int nKing, SquareMap& aFree, int32_t& nFoes, int32_t& nGuardedFoes,
            const SquareMap& aEnemyDefended, SquareMap* pSafe) {
    nFoes = nGuardedFoes = 0;
    const int32_t k = ScanSquareOfSlot(nKing);
    if (k < 0) return;
    const bool bWhiteKing = IsWhiteSlot(nKing);
    for (const Direction& d : kKingSteps) {
        if (!StepsStayOnBoard(k, d)) continue;
        const int32_t t = k + d.nOffset;
        ProbeSquare(t);
        if (!bProbeOccupied) {
            aFree[t] = 1;
            if (pSafe && !aWhiteAttackMap[t]) (*pSafe)[t] = 1;
        } else if ((bProbeIsWhite != 0) != bWhiteKing) {
            ++nFoes;
            if (aEnemyDefended[t]) ++nGuardedFoes;
            if (pSafe && !aWhiteDefendedMap[t]) (*pSafe)[t] = 1;
        }
    }
}

// Counts the king's own square as free (unless in the stalemate test); true when some free
// square is not attacked.
bool KingHasFreeSquare(int nKing, SquareMap& aFree, const SquareMap& aEnemyAttack) {
    const int32_t k = ScanSquareOfSlot(nKing);
    if (!bStalemateTest && k >= 0) aFree[k] = 1;
    for (int32_t s = 0; s < kSquareCount; ++s)
        if (aFree[s] && !aEnemyAttack[s]) return true;
    return false;
}

// With bPickEscape: the black king goes to the lowest square of aBlackKingSafeMap.
void PickBlackKingMove() {
    if (!bPickEscape) return;
    nEscapeSlot = kSlotBlackKing;
    nChosenSquare = -1;
    for (int32_t s = 0; s < kSquareCount && nChosenSquare < 0; ++s)
        if (aBlackKingSafeMap[s]) nChosenSquare = s;
}

int32_t* const kShownFlags[kEscapeCount] = {&bEscapeBlock, &bEscapeKingTakes, &bEscapeKingMoves,
                                            &bEscapeTakeAttacker};

// Runs the four tests in order, every one of them; true when none succeeded.
bool FindEscapes(EscapeSet& abEscape, bool (*const (&aTests)[kEscapeCount])()) {
    abEscape.fill(0);
    bool bNone = true;
    for (int k = 0; k < kEscapeCount; ++k) {
        if (!aTests[k]()) continue;
        abEscape[k] = 1;
        *kShownFlags[k] = 1;
        bNone = false;
    }
    return bNone;
}

}  // namespace

void SurveyWhiteKing() {
    Survey(kSlotWhiteKing, aWhiteKingFreeMap, nWhiteKingFoes, nWhiteKingGuardedFoes,
           aBlackDefendedMap, nullptr);
}

void SurveyBlackKing() {
    Survey(kSlotBlackKing, aBlackKingFreeMap, nBlackKingFoes, nBlackKingGuardedFoes,
           aWhiteDefendedMap, &aBlackKingSafeMap);
}

bool CanWhiteBlock() {
    return Block(kWhiteSide);
}

bool CanBlackBlock() {
    return Block(kBlackSide);
}

bool CanWhiteKingTake() {
    aBlackDefendedMap.fill(0);
    ComputeBlackAttacks();
    SurveyWhiteKing();
    return nWhiteKingFoes != nWhiteKingGuardedFoes;
}

bool CanBlackKingTake() {
    aWhiteDefendedMap.fill(0);
    aBlackKingSafeMap.fill(0);
    aWhiteAttackMap.fill(0);
    ComputeWhiteAttacks();
    SurveyBlackKing();
    if (nBlackKingFoes == nBlackKingGuardedFoes) return false;
    PickBlackKingMove();
    return true;
}

bool CanWhiteKingStep() {
    aWhiteKingFreeMap.fill(0);
    aBlackAttackMap.fill(0);
    SurveyWhiteKing();
    ComputeBlackAttacks();
    return KingHasFreeSquare(kSlotWhiteKing, aWhiteKingFreeMap, aBlackAttackMap);
}

bool CanBlackKingStep() {
    aBlackKingFreeMap.fill(0);
    aBlackKingSafeMap.fill(0);
    aWhiteAttackMap.fill(0);
    aWhiteDefendedMap.fill(0);
    ComputeWhiteAttacks();
    SurveyBlackKing();
    if (!KingHasFreeSquare(kSlotBlackKing, aBlackKingFreeMap, aWhiteAttackMap)) return false;
    PickBlackKingMove();
    return true;
}

bool CanWhiteTakeAttacker() {
    return TakeAttacker(kWhiteSide);
}

bool CanBlackTakeAttacker() {
    return TakeAttacker(kBlackSide);
}

bool FindWhiteEscapes() {
    static bool (*const aTests[kEscapeCount])() = {CanWhiteBlock, CanWhiteKingTake,
                                                   CanWhiteKingStep, CanWhiteTakeAttacker};
    return FindEscapes(abWhiteEscape, aTests);
}

bool FindBlackEscapes() {
    static bool (*const aTests[kEscapeCount])() = {CanBlackBlock, CanBlackKingTake,
                                                   CanBlackKingStep, CanBlackTakeAttacker};
    return FindEscapes(abBlackEscape, aTests);
}

}  // namespace talvenor
