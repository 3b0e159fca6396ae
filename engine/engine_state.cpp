// Definitions of the attack analysis' state, each with its reset value.
#include "engine/engine_state.h"

namespace talvenor {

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
int32_t nCheckingSlot = -1;
int32_t nSquareCheckingWhite = -1;
int32_t nSquareCheckingBlack = -1;

std::array<SquareMap, kPlayableSlotCount> aSlotTargetMaps{};
SquareMap* pWhiteSlotTargets = &aSlotTargetMaps[0];
SquareMap* pBlackSlotTargets = &aSlotTargetMaps[8];

int32_t nComputerSlot = -1;

void ResetEngineState() {
    for (SquareMap* p : {&aWhiteAttackMap, &aBlackAttackMap, &aWhiteThreatMap, &aBlackThreatMap,
                         &aWhiteDefendedMap, &aBlackDefendedMap, &aWhiteTakesMap, &aBlackTakesMap,
                         &aWhitePieceTakesMap, &aBlackPieceTakesMap, &aLineScratch, &aCheckLineMap})
        p->fill(0);
    for (SlotFlags* p : {&abBlackHasMove, &abWhiteHasMove, &abBlackMovable, &abBlackPinCandidate,
                         &abWhitePinCandidate})
        p->fill(0);
    nChecksOnWhite = 0;
    nChecksOnBlack = 0;
    nCheckingSlot = -1;
    nSquareCheckingWhite = -1;
    nSquareCheckingBlack = -1;
}

}  // namespace talvenor
