// The attack analysis' process-wide state: attack, threat, defence and takes maps, per-slot flags,
// check counters and the per-slot target maps.
#ifndef ENGINE_ENGINE_STATE_H
#define ENGINE_ENGINE_STATE_H

#include <array>
#include <cstdint>

#include "board/board_state.h"

namespace talvenor {

// ---- square maps filled by the scans (only ever set; their users clear them) -----------------
extern SquareMap aWhiteAttackMap;
extern SquareMap aBlackAttackMap;
extern SquareMap aWhiteThreatMap;  // empty squares the side attacks
extern SquareMap aBlackThreatMap;
extern SquareMap aWhiteDefendedMap;  // own pieces another own piece attacks
extern SquareMap aBlackDefendedMap;
extern SquareMap aWhiteTakesMap;  // enemy pieces the side can take, the king included
extern SquareMap aBlackTakesMap;
extern SquareMap aWhitePieceTakesMap;  // as the takes map, without the king's own takes
extern SquareMap aBlackPieceTakesMap;

// ---- the check line -------------------------------------------------------------------------
extern SquareMap aLineScratch;   // the direction being scanned
extern SquareMap aCheckLineMap;  // the last direction that reached the enemy king

// ---- per-slot flags -------------------------------------------------------------------------
extern SlotFlags abBlackHasMove;  // a black piece other than the king has a target
extern SlotFlags abWhiteHasMove;
extern SlotFlags abBlackMovable;       // any black piece, the king included, has a target
extern SlotFlags abBlackPinCandidate;  // takes on nSquareCheckingBlack
extern SlotFlags abWhitePinCandidate;  // takes on nSquareCheckingWhite

// ---- checks ---------------------------------------------------------------------------------
extern int32_t nChecksOnWhite;
extern int32_t nChecksOnBlack;
extern int32_t nCheckingSlot;         // piece whose direction last reached the enemy king
extern int32_t nSquareCheckingWhite;  // square of the black piece checking the white king
extern int32_t nSquareCheckingBlack;  // square of the white piece checking the black king

// ---- per-slot target maps (kept across games; their users clear them) ------------------------
// Indexed by slot; only the slots that HasSlotTargetMap accepts use theirs.
extern std::array<SquareMap, kPlayableSlotCount> aSlotTargetMaps;
extern SquareMap* pWhiteSlotTargets;  // the current white slot's map
extern SquareMap* pBlackSlotTargets;  // the current black slot's map

// ---- the computer's move (kept across games) -------------------------------------------------
extern int32_t nComputerSlot;  // the slot the computer is moving

// Gives every variable the reset table lists its reset value (per-slot target maps are kept).
void ResetEngineState();

}  // namespace talvenor

#endif  // ENGINE_ENGINE_STATE_H
