// SPDX-License-Identifier: GPL-3.0-or-later
// Square and tray-cell rectangles as constant tables, and the point-to-square rule.
#include "board/geometry.h"

#include <array>

#include "board/board_state.h"

namespace talvenor {

namespace {

// Builds the board and tray rectangles at compile time, then converts between square numbers,
// rectangles and client points. SquareOfCentre relies on SquareAtPoint, which checks the board's
// bounds before SquareFromPoint divides. SquareRect and InsideBoard also leave results in shared
// variables, so a later call overwrites them.
constexpr std::array<Rect, kSquareCount> MakeSquareRects() {
    std::array<Rect, kSquareCount> a{};
    for (int s = 0; s < kSquareCount; ++s) {
        const int32_t left = kBoardLeft + kSquareSize * (s % kBoardFiles);
        const int32_t top = kBoardTop + kSquareSize * (s / kBoardFiles);
        a[s] = Rect{left, top, left + kSquareSize, top + kSquareSize};
    }
    return a;
}

constexpr std::array<Rect, kTrayCellCount> MakeTrayRects() {
    std::array<Rect, kTrayCellCount> a{};
    for (int k = 0; k < kTrayCellCount; ++k) {
        // Cells 0-15 fill the left tray and 16-31 the right, two per row: cell 19 is at 606 + 49 =
        // 655, 24 + 49 = 73.
        const int32_t left = (k < 16 ? kLeftTrayLeft : kRightTrayLeft) + kTrayPitch * (k % 2);
        const int32_t top = kTrayTop + kTrayPitch * ((k % 16) / 2);
        a[k] = Rect{left, top, left + kSquareSize, top + kSquareSize};
    }
    return a;
}

constexpr std::array<Rect, kSquareCount> kSquareRects = MakeSquareRects();
constexpr std::array<Rect, kTrayCellCount> kTrayRects = MakeTrayRects();
constexpr Rect kNoRect{};

}  // namespace

// Needs a point on the board: division truncates toward zero, so x = 203 still gives column 0, and
// x = 588 runs into the next row.
int32_t SquareFromPoint(int32_t x, int32_t y) {
    return (x - kBoardLeft) / kSquareSize + kBoardFiles * ((y - kBoardTop) / kSquareSize);
}

const Rect& SquareRect(int32_t nSquare) {
    if (nSquare < 0 || nSquare >= kSquareCount) {
        // An empty rectangle contains no point, so a probe of a square off the board finds no
        // piece.
        rcSquare = kNoRect;
        return kNoRect;
    }
    rcSquare = kSquareRects[nSquare];
    return kSquareRects[nSquare];
}

const Rect& TrayCellRect(int32_t nCell) {
    return nCell >= 0 && nCell < kTrayCellCount ? kTrayRects[nCell] : kNoRect;
}

void InsideBoard() {
    const int32_t w = rcWork.right - rcWork.left, h = rcWork.bottom - rcWork.top;
    // Reads rcWork, which must be set first. An even-width sprite centred on x = 588 still passes,
    // though SquareAtPoint returns -1 there.
    bInsideBoard = rcWork.left + w / 2 > kBoardLeft - 1 && rcWork.top + h / 2 > kBoardTop - 1 &&
                   rcWork.right - w / 2 < kBoardLeft + kBoardFiles * kSquareSize + 1 &&
                   rcWork.bottom - h / 2 < kBoardTop + kBoardFiles * kSquareSize + 1;
}

bool IsDarkSquare(int32_t nSquare) {
    return (nSquare / kBoardFiles + nSquare % kBoardFiles) % 2 == 0;
}

void CentreIn(const Rect& r, int32_t w, int32_t h, int32_t& x, int32_t& y) {
    // Uses the 48-pixel square size, which tray cells share, not r's own size: a 32-pixel width is
    // inset by 8.
    x = r.left + (kSquareSize - w) / 2;
    y = r.top + (kSquareSize - h) / 2;
}

int32_t SquareAtPoint(int32_t x, int32_t y) {
    if (x < kBoardLeft || y < kBoardTop || x >= kBoardLeft + kBoardFiles * kSquareSize ||
        y >= kBoardTop + kBoardFiles * kSquareSize)
        return -1;
    return SquareFromPoint(x, y);
}

int32_t SquareOfCentre(int32_t x, int32_t y, int32_t w, int32_t h) {
    return SquareAtPoint(x + w / 2, y + h / 2);
}

}  // namespace talvenor
