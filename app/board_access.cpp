// SPDX-License-Identifier: GPL-3.0-or-later
// The grid a screen reader reads, built from the sprites where they stand. The held piece is
// named on the cell it was picked up from, wherever it is being carried.
#include "app/board_access.h"

#include <array>

#include "app/app_state.h"
#include "app/board_cursor.h"
#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"
#include "board/slots.h"
#include "rules/rules_state.h"
#include "rules/spoken_words.h"

namespace talvenor {

namespace {

// The cursor cell a sprite at rc stands in: a square, or a tray cell (64 + cell); -1 for none.
int32_t CellOfRect(const Rect& rc) {
    const int32_t cx = rc.left + rc.Width() / 2, cy = rc.top + rc.Height() / 2;
    const int32_t s = SquareAtPoint(cx, cy);
    if (s >= 0) return s;
    for (int32_t k = 0; k < kTrayCellCount; ++k)
        if (PtInRect(TrayCellRect(k), cx, cy)) return kFirstTrayCursorCell + k;
    return -1;
}

// The slot shown in each cell, the lowest where several are: pieces on the board and in the
// trays (set-up mode's waiting pieces and captured or promoted ones alike).
std::array<int, kCursorCellCount> SlotsByCell(int32_t& nHeldCell) {
    std::array<int, kCursorCellCount> anSlot;
    anSlot.fill(-1);
    nHeldCell = -1;
    // Carried until the release has taken its targets down (a tray piece in set-up mode has
    // none); a move being completed stands where it was dropped.
    const int nCarried = bTargetsShown || bFromOffBoard ? nDragSlot : -1;
    for (int nSlot = kPlayableSlotCount - 1; nSlot >= 0; --nSlot) {
        if (abCaptured[nSlot] && !abInTray[nSlot]) continue;
        Rect rc;
        if (nSlot == nCarried)
            rc = rcPickOrigin;
        else
            aPieces[nSlot].GetRect(rc);
        const int32_t nCell = CellOfRect(rc);
        if (nCell < 0) continue;
        anSlot[size_t(nCell)] = nSlot;
        if (nSlot == nCarried) nHeldCell = nCell;
    }
    return anSlot;
}

}  // namespace

AccessibleBoard DescribeBoard() {
    AccessibleBoard board;
    board.name = BoardWords();
    board.nRows = kCursorRows;
    board.nColumns = kCursorColumns;
    int32_t nHeldCell;
    const std::array<int, kCursorCellCount> anSlot = SlotsByCell(nHeldCell);
    const bool bTargets = nDragSlot >= 0 && bTargetsShown;
    for (int nRow = 0; nRow < kCursorRows; ++nRow) {
        for (int nColumn = 0; nColumn < kCursorColumns; ++nColumn) {
            const int32_t nCell = CursorCellAt(nRow, nColumn);
            const bool bSquare = nCell < kFirstTrayCursorCell;
            const bool bTarget = bSquare && bTargets && aLegalMap[size_t(nCell)] == 1;
            const bool bHeld = nCell == nHeldCell;
            AccessibleCell cell;
            cell.name = CellWords(bSquare ? nCell : -1, bSquare ? -1 : nCell - kFirstTrayCursorCell,
                                  anSlot[size_t(nCell)], bTarget, bHeld);
            cell.rc = CursorCellRect(nCell);
            cell.bSelected = bHeld;
            if (bCursorActive && nCell == nCursorCell) board.nFocus = int(board.cells.size());
            board.cells.push_back(std::move(cell));
        }
    }
    return board;
}

void UpdateBoardAccess(Hwnd hwnd) {
    UpdateAccessibleBoard(hwnd, DescribeBoard());
}

}  // namespace talvenor
