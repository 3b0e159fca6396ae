// SPDX-License-Identifier: GPL-3.0-or-later
// The attack analysis' process-wide state: attack, threat, defence and takes maps, per-slot flags,
// check counters and the per-slot target maps.
#ifndef ENGINE_ENGINE_STATE_H
#define ENGINE_ENGINE_STATE_H

#include <array>
#include <cstdint>

#include "board/board_state.h"
#include "engine/random_draws.h"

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

// ---- pins: the walks of the line pieces -----------------------------------------------------
extern int32_t nPinnerSquare;  // the pinning piece a walk in record mode found; -1 when none
extern int32_t nPinnerSlot;
extern int32_t bWhiteTargetPinned;     // the target of FindBlackPins lies on a pinning line
extern int32_t bBlackTargetPinned;     // the target of FindWhitePins lies on a pinning line
extern int32_t bRecordPinRay;          // 1: a walk that finds its target pinned records the line
extern SquareMap aWhitePinnerScratch;  // empty squares of the white line piece's walk
extern SquareMap aWhitePinnerRay;      // the recorded line of a white pinner
extern SquareMap aBlackPinnerScratch;
extern SquareMap aBlackPinnerRay;

// ---- ways out of check ----------------------------------------------------------------------
// The four ways, in the order they are tested.
constexpr int kEscapeBlock = 0;
constexpr int kEscapeKingTakes = 1;
constexpr int kEscapeKingMoves = 2;
constexpr int kEscapeTakeAttacker = 3;
constexpr int kEscapeCount = 4;
using EscapeSet = std::array<int32_t, kEscapeCount>;

extern EscapeSet abWhiteEscape;  // the last run of the white tests (kept across games)
extern EscapeSet abBlackEscape;
extern int32_t bEscapeBlock;  // the ways the Escape Moves box shows
extern int32_t bEscapeKingTakes;
extern int32_t bEscapeKingMoves;
extern int32_t bEscapeTakeAttacker;
extern int32_t bStalemateTest;       // 1: the king's own square is no square to step to
extern int32_t bPickEscape;          // 1: the black king tests also store the move they found
extern SquareMap aWhiteKingFreeMap;  // empty squares next to the king
extern SquareMap aBlackKingFreeMap;
extern SquareMap aBlackKingSafeMap;    // neighbours the black king may go to
extern int32_t nWhiteKingFoes;         // black pieces next to the white king
extern int32_t nWhiteKingGuardedFoes;  // ... of them defended by Black
extern int32_t nBlackKingFoes;
extern int32_t nBlackKingGuardedFoes;

// ---- the move a black test found ------------------------------------------------------------
extern int32_t nChosenSquare;  // destination, -1 when none
extern int32_t nEscapeSlot;    // piece, -1 when none

// ---- the computer's choice of move ----------------------------------------------------------
constexpr int kOpeningOptionCount = 4;
constexpr int32_t kOpeningNotTried = 5;  // an entry of anOpeningTried no option number equals
extern int32_t nLastComputerSlot;        // the piece the computer moved on its previous turn
extern int32_t nOpeningCounter;          // the computer's moves, at most 9
extern std::array<int32_t, kOpeningOptionCount> anOpeningTried;  // k once option k was drawn
extern SquareMap aCheckingSquares;     // squares from which a piece would attack the white king
extern SquareMap aBlackKingEscapeMap;  // squares the black king may go to safely
extern DrawSource drawSource;          // the clock and generator of the random draws

// ---- the computer's turn --------------------------------------------------------------------
constexpr int kPawnSlotCount = 16;
extern int32_t nComputerSlot;  // the slot the computer is moving (kept across games)
// Per pawn slot 0-15: the pawn has made a single step off its start column.
extern std::array<int32_t, kPawnSlotCount> abPawnSingleStepped;

// Gives every variable the reset table lists its reset value (the per-slot target maps, the
// per-side escape sets, aCheckingSquares, nComputerSlot and the draw source are kept).
void ResetEngineState();

}  // namespace talvenor

#endif  // ENGINE_ENGINE_STATE_H
