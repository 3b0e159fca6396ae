// SPDX-License-Identifier: GPL-3.0-or-later
// The slots' pictures and the layout the first paint of a game makes.
#include "board/layout.h"

#include "art/art_state.h"
#include "board/board_state.h"
#include "board/geometry.h"
#include "board/slots.h"

namespace talvenor {

namespace {

// The layout groups: each shares one picture size, so one offset serves the group.
struct SlotGroup {
    int nFirst, nLast;
};
constexpr SlotGroup kLayoutGroups[] = {{0, 7},   {8, 15},  {16, 17}, {18, 19}, {20, 21}, {22, 23},
                                       {24, 25}, {26, 27}, {28, 28}, {29, 29}, {30, 30}, {31, 31}};

}  // namespace

void AssignPieceArt() {
    for (int nSlot = 0; nSlot < kFirstSpareSlot; ++nSlot) {
        const int nType = ArtTypeOfSlot(nSlot);
        const int nColour = nType / kKindCount, nKind = nType % kKindCount;
        aPieces[nSlot].SetBitmaps(hbmPieceMask[nColour][nKind].get(),
                                  hbmPieceImage[nColour][nKind].get());
    }
    for (int nSlot = kFirstReserveSlot; nSlot < kSlotCount; ++nSlot) abCaptured[nSlot] = 1;
}

void LayOutInitialPosition(Dc& dc) {
    for (const SlotGroup& g : kLayoutGroups) {
        const Sprite& first = aPieces[g.nFirst];
        const int32_t dx = (kSquareSize - first.nWidth) / 2, dy = (kSquareSize - first.nHeight) / 2;
        for (int nSlot = g.nFirst; nSlot <= g.nLast; ++nSlot) {
            const Rect& r = SquareRect(aStartSquare[nSlot]);
            aPieces[nSlot].Draw(dc, r.left + dx, r.top + dy);
        }
    }
    bBoardPlaced = 1;
}

}  // namespace talvenor
