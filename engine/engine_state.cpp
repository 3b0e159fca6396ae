// SPDX-License-Identifier: GPL-3.0-or-later
// Definitions of the attack analysis' state, each with its reset value.
#include "engine/engine_state.h"

namespace talvenor {

// Holds the maps, flags and counters through which the attack scans, pin walks, escape tests and
// the computer's turn hand results to one another. A test such as CanBlackKingStep clears the maps
// it reads, runs a scan to refill them and then reads them, so order matters. ResetEngineState
// puts most of this state back to its starting values.
SquareMap aWhiteAttackMap{};
SquareMap aBlackAttackMap{};
SquareMap aWhiteThreatMap{};
SquareMap aBlackThreatMap{};
SquareMap aWhiteDefendedMap{};
SquareMap aBlackDefendedMap{};
SquareMap aWhiteTakesMap{};
SquareMap aBlackTakesMap{};
SquareMap aWhitePieceTakesMap{};
SquareMap aBlackPieceTakesMap{};

SquareMap aLineScratch{};
SquareMap aCheckLineMap{};

SlotFlags abBlackHasMove{};
SlotFlags abWhiteHasMove{};
SlotFlags abBlackMovable{};
SlotFlags abBlackPinCandidate{};
SlotFlags abWhitePinCandidate{};

int32_t nChecksOnWhite = 0;
int32_t nChecksOnBlack = 0;
// Slots and squares count from 0, so "none" has to be -1.
int32_t nCheckingSlot = -1;
int32_t nSquareCheckingWhite = -1;
int32_t nSquareCheckingBlack = -1;

std::array<SquareMap, kPlayableSlotCount> aSlotTargetMaps{};
// Both pointers start on a real map, so following one before a slot is selected stays inside the
// array.
SquareMap* pWhiteSlotTargets = &aSlotTargetMaps[0];
SquareMap* pBlackSlotTargets = &aSlotTargetMaps[8];

int32_t nPinnerSquare = -1;
int32_t nPinnerSlot = -1;
int32_t bWhiteTargetPinned = 0;
int32_t bBlackTargetPinned = 0;
int32_t bRecordPinRay = 0;
SquareMap aWhitePinnerScratch{};
SquareMap aWhitePinnerRay{};
SquareMap aBlackPinnerScratch{};
SquareMap aBlackPinnerRay{};

EscapeSet abWhiteEscape{};
EscapeSet abBlackEscape{};
int32_t bEscapeBlock = 0;
int32_t bEscapeKingTakes = 0;
int32_t bEscapeKingMoves = 0;
int32_t bEscapeTakeAttacker = 0;
int32_t bStalemateTest = 0;
int32_t bPickEscape = 0;
SquareMap aWhiteKingFreeMap{};
SquareMap aBlackKingFreeMap{};
SquareMap aBlackKingSafeMap{};
int32_t nWhiteKingFoes = 0;
int32_t nWhiteKingGuardedFoes = 0;
int32_t nBlackKingFoes = 0;
int32_t nBlackKingGuardedFoes = 0;

int32_t nChosenSquare = -1;
int32_t nEscapeSlot = -1;

int32_t nLastComputerSlot = -1;
int32_t nOpeningCounter = 0;
// Each entry is spelled out because an omitted one would start at 0, not kOpeningNotTried.
std::array<int32_t, kOpeningOptionCount> anOpeningTried{kOpeningNotTried, kOpeningNotTried,
                                                        kOpeningNotTried, kOpeningNotTried};
SquareMap aCheckingSquares{};
SquareMap aBlackKingEscapeMap{};

int32_t nComputerSlot = -1;
std::array<int32_t, kPawnSlotCount> abPawnSingleStepped{};

void ResetEngineState() {
    // The list holds addresses so that fill clears the globals themselves, not copies.
    for (SquareMap* p :
         {&aWhiteAttackMap,     &aBlackAttackMap,     &aWhiteThreatMap,     &aBlackThreatMap,
          &aWhiteDefendedMap,   &aBlackDefendedMap,   &aWhiteTakesMap,      &aBlackTakesMap,
          &aWhitePieceTakesMap, &aBlackPieceTakesMap, &aLineScratch,        &aCheckLineMap,
          &aWhitePinnerScratch, &aWhitePinnerRay,     &aBlackPinnerScratch, &aBlackPinnerRay,
          &aWhiteKingFreeMap,   &aBlackKingFreeMap,   &aBlackKingSafeMap,   &aBlackKingEscapeMap})
        p->fill(0);
    for (SlotFlags* p : {&abBlackHasMove, &abWhiteHasMove, &abBlackMovable, &abBlackPinCandidate,
                         &abWhitePinCandidate})
        p->fill(0);
    nChecksOnWhite = 0;
    nChecksOnBlack = 0;
    nCheckingSlot = -1;
    nSquareCheckingWhite = -1;
    nSquareCheckingBlack = -1;

    nPinnerSquare = nPinnerSlot = -1;
    bWhiteTargetPinned = bBlackTargetPinned = bRecordPinRay = 0;

    bEscapeBlock = bEscapeKingTakes = bEscapeKingMoves = bEscapeTakeAttacker = 0;
    bStalemateTest = bPickEscape = 0;
    // Equal counts mean the king has nothing to take: 2 foes with 1 guarded leave one, 0 and 0
    // leave none.
    nWhiteKingFoes = nWhiteKingGuardedFoes = nBlackKingFoes = nBlackKingGuardedFoes = 0;
    nChosenSquare = nEscapeSlot = -1;

    nLastComputerSlot = -1;
    nOpeningCounter = 0;
    anOpeningTried.fill(kOpeningNotTried);
    // A stale 1 would make KeepPawnRecords skip a double step in the next game: slot 10 has row
    // start 16, so a step to 21 sets its flag, and a later 22 to 20 would open no en passant
    // record.
    abPawnSingleStepped.fill(0);
}

}  // namespace talvenor
