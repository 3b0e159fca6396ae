// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of showing and clearing a queen's targets in an open position, and of one drag step.
#include <benchmark/benchmark.h>

#include "board/board_state.h"
#include "board/drag_state.h"
#include "open_position.h"
#include "rules/targets.h"

namespace talvenor {
namespace {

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
