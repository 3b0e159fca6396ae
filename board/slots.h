// SPDX-License-Identifier: GPL-3.0-or-later
// What each piece slot is: its colour, its kind, its start square and its tray home cell.
#ifndef BOARD_SLOTS_H
#define BOARD_SLOTS_H

#include <array>
#include <cstdint>

#include "art/piece_kinds.h"
#include "board/board_state.h"

namespace talvenor {

// ---- named slots ----------------------------------------------------------------------------
constexpr int kSlotRookA1 = 16;
constexpr int kSlotRookH1 = 17;
constexpr int kSlotRookA8 = 18;
constexpr int kSlotRookH8 = 19;
constexpr int kSlotWhiteQueen = 28;
constexpr int kSlotBlackQueen = 29;
constexpr int kSlotWhiteKing = 30;
constexpr int kSlotBlackKing = 31;
constexpr int kFirstReserveSlot = 32;
constexpr int kFirstDialogSlot = 96;
constexpr int kFirstSpareSlot = 106;

// True for slots 0-95, the ones that can stand on the board or in a tray.
bool IsPlayableSlot(int nSlot);
// True exactly for the white set of slots (false for black slots and 96-120).
bool IsWhiteSlot(int nSlot);
// The kind a slot plays as (kNoKind for 96-120 and outside 0-120).
int KindOfSlot(int nSlot);
// The colour and kind whose art a slot wears, as a piece type 0-11; -1 for the spare slots.
int ArtTypeOfSlot(int nSlot);

// Start square of each game slot 0-31.
extern const std::array<int32_t, kGameSlotCount> aStartSquare;
// Tray home cell of each slot 0-95.
extern const std::array<int32_t, kPlayableSlotCount> aHomeCell;

}  // namespace talvenor

#endif  // BOARD_SLOTS_H
