// SPDX-License-Identifier: GPL-3.0-or-later
// The board as assistive technology (a screen reader) sees it: a grid of named cells, the one
// with the keyboard focus, and announcements. Implemented once per backend.
#ifndef PLATFORM_ACCESSIBLE_H
#define PLATFORM_ACCESSIBLE_H

#include <string>
#include <vector>

#include "platform/raster.h"
#include "platform/window.h"

namespace talvenor {

// One cell of the grid: its name in the user's language and where it lies in the client area.
struct AccessibleCell {
    std::string name;
    Rect rc;
    bool bSelected = false;  // it holds the piece being moved
};

// The grid over the main window's client area, row by row.
struct AccessibleBoard {
    std::string name;
    int nRows = 0;
    int nColumns = 0;
    std::vector<AccessibleCell> cells;
    int nFocus = -1;  // the cell with the keyboard focus; -1 for the grid itself
};

// Shows the grid to assistive technology; the backend tells it what changed since the last call
// (names, selection, focus).
void UpdateAccessibleBoard(Hwnd hwnd, const AccessibleBoard& board);
// What the game describes the grid with, now.
using BoardDescriber = AccessibleBoard (*)();
// Gives the backend the game's describer, so that an announcement made in the middle of a
// handler finds the grid as the screen shows it.
void SetBoardDescriber(Hwnd hwnd, BoardDescriber pDescribe);
// Has assistive technology say the text (in the user's language) now, the grid first brought up
// to date through the describer: it becomes what the focused cell, or the grid, describes.
void Announce(Hwnd hwnd, const std::string& text);

}  // namespace talvenor

#endif  // PLATFORM_ACCESSIBLE_H
