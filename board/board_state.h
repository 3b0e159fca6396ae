// SPDX-License-Identifier: GPL-3.0-or-later
// The board model's process-wide state: the 121 piece slots, their off-board flags, the turn and
// the square probe results, with the sizes and tables they are laid out by.
#ifndef BOARD_BOARD_STATE_H
#define BOARD_BOARD_STATE_H

#include <array>
#include <cstdint>

#include "art/sprite.h"
#include "platform/raster.h"

namespace talvenor {

// ---- sizes ----------------------------------------------------------------------------------
constexpr int kSlotCount = 121;
constexpr int kGameSlotCount = 32;      // slots 0-31 are the pieces of a game
constexpr int kPlayableSlotCount = 96;  // slots 0-95 can stand on the board or in a tray
constexpr int kSquareCount = 64;
constexpr int kBoardFiles = 8;
constexpr int kTrayCellCount = 32;
constexpr int kSquareSize = 48;
constexpr int kBoardLeft = 204;
constexpr int kBoardTop = 28;
constexpr int kTrayPitch = 49;
constexpr int kLeftTrayLeft = 90;
constexpr int kRightTrayLeft = 606;
constexpr int kTrayTop = 24;

using SquareMap = std::array<int32_t, kSquareCount>;
using SlotFlags = std::array<int32_t, kSlotCount>;

// ---- piece slots ----------------------------------------------------------------------------
extern std::array<Sprite, kSlotCount> aPieces;
extern SlotFlags abCaptured;  // 1: off the board
extern SlotFlags abInTray;    // 1: shown in its tray cell

// ---- turn and probes ------------------------------------------------------------------------
extern int32_t bBlackToMove;
extern int32_t nProbeSlot;
extern int32_t bProbeOccupied;
extern int32_t bProbeIsSelf;
extern int32_t bProbeIsWhite;
extern int32_t nProbeX;
extern int32_t nProbeY;
extern int32_t bProbeRookA1;
extern int32_t bProbeRookH1;
extern int32_t bProbeRookA8;
extern int32_t bProbeRookH8;
extern Rect rcWork;    // scratch rectangle of the last Sprite::GetRect
extern Rect rcSquare;  // rectangle of the square last looked up by SquareRect
extern int32_t bInsideBoard;
extern int32_t bBoardPlaced;

// Gives every variable above (and the slots' flags and overlap counters) its reset value.
void ResetBoardState();

}  // namespace talvenor

#endif  // BOARD_BOARD_STATE_H
