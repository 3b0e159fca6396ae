// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of laying out the two trays for Set Up Board, and of a full repaint in set-up mode
// with pieces on the board, in the trays and taken.
#include "app/setup_mode.h"

#include <benchmark/benchmark.h>

#include "app/app_state.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "board/board_state.h"
#include "menu_ids/command_ids.h"
#include "platform/headless/headless.h"

namespace talvenor {
namespace {

// A fresh game on the headless backend switched to Set Up Board.
Hwnd EnterSetupMode() {
    headless::Reset();
    ResetChessMenu();
    CreateMainWindow();
    headless::DeliverPosted();
    headless::QueueMessageBoxAnswer(kIdYes);
    MainWndProc(hwndMain, kWmCommand, kCmdSetUpBoard, 0);
    headless::DeliverPosted();
    return hwndMain;
}

void BM_LayOutSetupTrays(benchmark::State& state) {
    const Hwnd hwnd = EnterSetupMode();
    for (auto _ : state) LayOutSetupTrays(hwnd, ChessMenu());
}
BENCHMARK(BM_LayOutSetupTrays);

void BM_SetupModeRepaint(benchmark::State& state) {
    const Hwnd hwnd = EnterSetupMode();
    // A dozen pieces dragged out of the trays onto the board; then the rook on 32 takes the pawn
    // on 16.
    constexpr int kMoves[][2] = {{0, 0},   {8, 16},  {16, 32}, {19, 35}, {20, 44},
                                 {23, 47}, {24, 48}, {27, 51}, {28, 60}, {29, 61},
                                 {30, 62}, {31, 63}, {16, 16}};
    for (const auto& [nSlot, nSquare] : kMoves) {
        const Sprite& s = aPieces[nSlot];
        const int32_t cx = s.x + s.nWidth / 2, cy = s.y + s.nHeight / 2;
        const int32_t tx = 204 + 24 + 48 * (nSquare % 8), ty = 28 + 24 + 48 * (nSquare / 8);
        MainWndProc(hwnd, kWmLButtonDown, 0, MakePointParam(cx, cy));
        MainWndProc(hwnd, kWmMouseMove, 0, MakePointParam(tx, ty));
        MainWndProc(hwnd, kWmLButtonUp, 0, MakePointParam(tx, ty));
    }
    if (!abInTray[8]) state.SkipWithError("the pawn on 16 was not taken");
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr);
        headless::DeliverPosted();
    }
}
BENCHMARK(BM_SetupModeRepaint);

}  // namespace
}  // namespace talvenor
