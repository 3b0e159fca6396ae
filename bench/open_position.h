// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks start from: a fresh game on the headless backend with only the listed slots
// on the board, each centred on its square.
#ifndef BENCH_OPEN_POSITION_H
#define BENCH_OPEN_POSITION_H

#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/new_game.h"
#include "board/board_state.h"
#include "board/geometry.h"
#include "platform/headless/headless.h"

namespace talvenor {

// Opens the game with the slot/square pairs on the board, painted; returns the main window.
inline Hwnd OpenPosition(const std::vector<std::pair<int, int>>& slotSquares) {
    headless::Reset();
    ResetChessMenu();
    CreateMainWindow();
    NewGame(hwndMain, ChessMenu());
    headless::DeliverPosted();
    for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot) abCaptured[nSlot] = 1;
    for (const auto& [nSlot, nSquare] : slotSquares) {
        Sprite& s = aPieces[nSlot];
        CentreIn(SquareRect(nSquare), s.nWidth, s.nHeight, s.x, s.y);
        abCaptured[nSlot] = 0;
    }
    InvalidateRect(hwndMain, nullptr);
    headless::DeliverPosted();
    return hwndMain;
}

}  // namespace talvenor

#endif  // BENCH_OPEN_POSITION_H
