// The cost of showing and clearing a queen's targets in an open position, and of one drag step.
#include <benchmark/benchmark.h>

#include "app/app_state.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/new_game.h"
#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"
#include "platform/headless/headless.h"
#include "rules/targets.h"

namespace talvenor {
namespace {

// A fresh game on the headless backend with only the listed slots on the board.
Hwnd OpenPosition(std::initializer_list<std::pair<int, int>> slotSquares) {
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

void BM_QueenHighlightAndClear(benchmark::State& state) {
    const Hwnd hwnd = OpenPosition({{28, 27}, {30, 7}, {31, 62}});
    nDragSlot = 28;
    for (auto _ : state) {
        ShowTargets(hwnd);
        ClearTargets(hwnd);
    }
    nDragSlot = -1;
}
BENCHMARK(BM_QueenHighlightAndClear);

void BM_DragStep(benchmark::State& state) {
    const Hwnd hwnd = OpenPosition({{28, 27}, {30, 7}, {31, 62}});
    Sprite& queen = aPieces[28];
    const int32_t x = queen.x, y = queen.y;
    int32_t nStep = 0;
    for (auto _ : state) {
        nStep = (nStep + 1) % 8;
        WindowDc dc(hwnd);
        queen.MoveTo(*dc, x + 3 * nStep, y + 2 * nStep);
    }
}
BENCHMARK(BM_DragStep);

}  // namespace
}  // namespace talvenor
