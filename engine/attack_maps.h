// SPDX-License-Identifier: GPL-3.0-or-later
// The per-side attack scans and the queries built on them: attack, threat, defence and takes
// maps, check counting, the per-slot target maps, and the king and castling-path tests.
#ifndef ENGINE_ATTACK_MAPS_H
#define ENGINE_ATTACK_MAPS_H

#include <cstdint>

namespace talvenor {

// The square holding the top-left corner of the slot's sprite; -1 when that corner is off the
// board (such a piece takes no part in a scan).
int32_t ScanSquareOfSlot(int nSlot);

// Scans every black piece on the board into Black's maps and flags.
void ComputeBlackAttacks();
// Scans every white piece on the board into White's maps and flags.
void ComputeWhiteAttacks();

// Scan one piece of either colour (the slot's kind is assumed, not checked).
void AddPawnAttacks(int nSlot);
void AddRookAttacks(int nSlot);
void AddKnightAttacks(int nSlot);
void AddBishopAttacks(int nSlot);
void AddQueenAttacks(int nSlot);
void AddKingAttacks(int nSlot);
// Scans one piece with the scan of its kind; a slot of no kind scans nothing.
void AddPieceAttacks(int nSlot);

// Zeroes nChecksOnWhite, runs Black's scan and returns the number of checks on the white king.
int32_t CountChecksOnWhite();
// Zeroes nChecksOnBlack, runs White's scan and returns the number of checks on the black king.
int32_t CountChecksOnBlack();

// True for the slots that own a target map: every playable slot but the white king.
bool HasSlotTargetMap(int nSlot);
// Makes a white slot's target map current (pWhiteSlotTargets); other slots change nothing.
void SelectWhiteSlotTargets(int nSlot);
// Makes a black slot's target map current (pBlackSlotTargets); other slots change nothing.
void SelectBlackSlotTargets(int nSlot);
// Zeroes every white slot's target map.
void ClearWhiteSlotTargets();
// Zeroes every black slot's target map.
void ClearBlackSlotTargets();

// True when Black attacks the white king (clears aBlackTakesMap first).
bool IsWhiteKingAttacked();
// True when White attacks the black king (clears aWhiteTakesMap first).
bool IsBlackKingAttacked();
// True when Black attacks empty square 40 or 48 (clears aBlackThreatMap first).
bool IsWhiteShortPathAttacked();
// True when Black attacks empty square 8, 16 or 24 (clears aBlackThreatMap first).
bool IsWhiteLongPathAttacked();
// True when White attacks empty square 47 or 55 (clears aWhiteThreatMap first).
bool IsBlackShortPathAttacked();
// True when White attacks empty square 15, 23 or 31 (clears aWhiteThreatMap first).
bool IsBlackLongPathAttacked();

}  // namespace talvenor

#endif  // ENGINE_ATTACK_MAPS_H
