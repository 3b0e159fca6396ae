// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard cursor's cells and its frame. The frame lies over everything else like a sprite:
// drawn after a handler has drawn and erased before the next one draws, so nothing underneath
// ever saves it.
#include "app/board_cursor.h"

#include <algorithm>

#include "app/app_state.h"
#include "board/board_state.h"
#include "board/geometry.h"

namespace talvenor {

namespace {

constexpr int kTrayColumns = 2;
// From the outside in: dark on the light tiles, bright on the dark ones and the trays, a white
// edge inside that stands off a lit tile's yellow.
constexpr uint32_t kFrameColours[] = {0x000000, 0x1060FF, 0x1060FF, 0xFFFFFF};

// What the drawn frame covers, and where.
Bitmap saveUnder;
int32_t nDrawnCell = -1;

}  // namespace

Rect CursorCellRect(int32_t nCell) {
    if (nCell >= kFirstTrayCursorCell && nCell < kCursorCellCount)
        return TrayCellRect(nCell - kFirstTrayCursorCell);
    return SquareRect(std::clamp(nCell, 0, kSquareCount - 1));
}

void CursorGridOf(int32_t nCell, int& nRow, int& nColumn) {
    if (nCell < kFirstTrayCursorCell) {
        nRow = nCell / kBoardFiles;
        nColumn = kTrayColumns + nCell % kBoardFiles;
        return;
    }
    const int32_t k = nCell - kFirstTrayCursorCell;
    const int32_t nInTray = k % (kTrayCellCount / 2);
    nRow = nInTray / kTrayColumns;
    nColumn = nInTray % kTrayColumns + (k < kTrayCellCount / 2 ? 0 : kTrayColumns + kBoardFiles);
}

int32_t CursorCellAt(int nRow, int nColumn) {
    if (nColumn < kTrayColumns) return kFirstTrayCursorCell + nRow * kTrayColumns + nColumn;
    if (nColumn < kTrayColumns + kBoardFiles) return nRow * kBoardFiles + nColumn - kTrayColumns;
    return kFirstTrayCursorCell + kTrayCellCount / 2 + nRow * kTrayColumns +
           (nColumn - kTrayColumns - kBoardFiles);
}

int32_t CursorStep(int32_t nCell, uint32_t nArrowKey, bool bTrays) {
    int nRow, nColumn;
    CursorGridOf(nCell, nRow, nColumn);
    const int nFirst = bTrays ? 0 : kTrayColumns;
    const int nLast = bTrays ? kCursorColumns - 1 : kTrayColumns + kBoardFiles - 1;
    switch (nArrowKey) {
        case kVkLeft:
            --nColumn;
            break;
        case kVkRight:
            ++nColumn;
            break;
        case kVkUp:
            --nRow;
            break;
        case kVkDown:
            ++nRow;
            break;
        default:
            break;
    }
    return CursorCellAt(std::clamp(nRow, 0, kCursorRows - 1), std::clamp(nColumn, nFirst, nLast));
}

void DrawBoardCursor(Hwnd hwnd) {
    EraseBoardCursor(hwnd);
    Rect r = CursorCellRect(nCursorCell);
    WindowDc dc(hwnd);
    saveUnder = Bitmap(r.Width(), r.Height());
    BitBlt(saveUnder, 0, 0, r.Width(), r.Height(), *dc, r.left, r.top);
    for (uint32_t nColour : kFrameColours) {
        FrameRect(*dc, r, nColour);
        SetRect(r, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    }
    nDrawnCell = nCursorCell;
}

void EraseBoardCursor(Hwnd hwnd) {
    if (nDrawnCell < 0) return;
    const Rect r = CursorCellRect(nDrawnCell);
    nDrawnCell = -1;
    WindowDc dc(hwnd);
    BitBlt(*dc, r.left, r.top, r.Width(), r.Height(), saveUnder, 0, 0, Rop::Copy);
}

void ForgetBoardCursor() {
    nDrawnCell = -1;
}

}  // namespace talvenor
