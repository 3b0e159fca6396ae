// SPDX-License-Identifier: GPL-3.0-or-later
// Definitions of the board model's state, each with its reset value.
#include "board/board_state.h"

namespace talvenor {

// Holds the shared variables through which the square probes, layout and drawing code pass results
// to one another. ResetBoardState empties the flags and probe results, but sprite positions,
// nProbeX, nProbeY and the rectangles keep their last values.
std::array<Sprite, kSlotCount> aPieces;
SlotFlags abCaptured{};
SlotFlags abInTray{};

int32_t bBlackToMove = 0;
int32_t nProbeSlot = -1;
int32_t bProbeOccupied = 0;
int32_t bProbeIsSelf = 0;
int32_t bProbeIsWhite = 0;
int32_t nProbeX = 0;
int32_t nProbeY = 0;
int32_t bProbeRookA1 = 0;
int32_t bProbeRookH1 = 0;
int32_t bProbeRookA8 = 0;
int32_t bProbeRookH8 = 0;
Rect rcWork;
Rect rcSquare;
int32_t bInsideBoard = 0;
int32_t bBoardPlaced = 0;

void ResetBoardState() {
    bBlackToMove = 0;
    bBoardPlaced = 0;
    bInsideBoard = 0;
    bProbeOccupied = 0;
    bProbeIsSelf = 0;
    bProbeIsWhite = 0;
    bProbeRookA1 = bProbeRookH1 = bProbeRookA8 = bProbeRookH8 = 0;
    nProbeSlot = -1;
    // This clears slots 32-120 too, so they count as on the board until AssignPieceArt marks them
    // off.
    for (int s = 0; s < kSlotCount; ++s) {
        abCaptured[s] = 0;
        abInTray[s] = 0;
        aPieces[s].nOverlap = 0;
    }
}

}  // namespace talvenor
