// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the computer's choice of move at levels 1 and 10, in the opening (after 1.e4) and
// in a middlegame, and of a whole computer turn (the pause before it left out). Each call is timed
// on its own, the clock of the draws a second further on every time, so that the phases the draws
// decide vary from call to call: the counters give the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/main_menu.h"
#include "board/board_state.h"
#include "board/slots.h"
#include "engine/attack_maps.h"
#include "engine/computer_move.h"
#include "engine/computer_turn.h"
#include "engine/engine_state.h"
#include "menu_ids/command_ids.h"
#include "open_position.h"
#include "positions.h"
#include "rules/rules_state.h"

namespace talvenor {
namespace {

constexpr int kCalls = 2000;
constexpr int kTurns = 300;

int64_t nSeconds = 0;
int64_t Clock() {
    return nSeconds;
}

// The start position after 1.e4, Black to answer.
SlotSquares AfterE4() {
    SlotSquares v;
    for (int nSlot = 0; nSlot < kGameSlotCount; ++nSlot)
        v.push_back({nSlot, nSlot == 4 ? 35 : aStartSquare[nSlot]});
    return v;
}

SlotSquares PositionOf(bool bMiddlegame) {
    return bMiddlegame ? WithBlackBishop(20, false) : AfterE4();
}

void CheckLevel(int nLevel) {
    for (uint32_t c = kCmdLevel1; c <= kCmdLevel10; ++c)
        CheckMenuItem(ChessMenu(), c, c == kCmdLevel1 + uint32_t(nLevel - 1));
}

// The game's state before the computer's first choice, or in the middlegame after its fifth.
void ChoiceOfTheGame(bool bMiddlegame) {
    nOpeningCounter = bMiddlegame ? 5 : 0;
    anOpeningTried.fill(kOpeningNotTried);
    nLastComputerSlot = -1;
}

// The median and the 99th percentile of the call times, in microseconds.
void ReportPercentiles(benchmark::State& state, std::vector<double>& times) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2] * 1e6;
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)] * 1e6;
}

template <typename Call>
double Timed(Call call) {
    const auto t0 = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ChooseComputerMove(benchmark::State& state) {
    const bool bMiddlegame = state.range(0) != 0;
    const int nLevel = int(state.range(1));
    const Hwnd hwnd = OpenPosition(PositionOf(bMiddlegame));
    CheckLevel(nLevel);
    drawSource = DrawSource{Clock, kStandardDraws.pSeed, kStandardDraws.pNext};
    std::vector<double> times;
    for (auto _ : state) {
        ++nSeconds;
        ChoiceOfTheGame(bMiddlegame);
        ClearBlackSlotTargets();
        ComputeBlackAttacks();
        const double t =
            Timed([&] { benchmark::DoNotOptimize(ChooseComputerMove(hwnd, ChessMenu())); });
        state.SetIterationTime(t);
        times.push_back(t);
    }
    if (nChosenSquare < -1 || nChosenSquare >= kSquareCount) state.SkipWithError("no square");
    ReportPercentiles(state, times);
    drawSource = kStandardDraws;
}
BENCHMARK(BM_ChooseComputerMove)
    ->ArgNames({"middlegame", "level"})
    ->ArgsProduct({{0, 1}, {1, 10}})
    ->Iterations(kCalls)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_ComputerTurn(benchmark::State& state) {
    const bool bMiddlegame = state.range(0) != 0;
    const int nLevel = int(state.range(1));
    drawSource = DrawSource{Clock, kStandardDraws.pSeed, kStandardDraws.pNext};
    std::vector<double> times;
    for (auto _ : state) {
        ++nSeconds;
        const Hwnd hwnd = OpenPosition(PositionOf(bMiddlegame));  // the position back, painted
        CheckLevel(nLevel);
        ChoiceOfTheGame(bMiddlegame);
        bBlackToMove = 1;  // as White's completed move leaves it
        const double t = Timed([&] { ComputerTurn(ChessMenu(), hwnd); });
        state.SetIterationTime(t);
        times.push_back(t);
        if (nComputerMoveSlot < 0) state.SkipWithError("the computer did not move");
    }
    ReportPercentiles(state, times);
    drawSource = kStandardDraws;
}
BENCHMARK(BM_ComputerTurn)
    ->ArgNames({"middlegame", "level"})
    ->ArgsProduct({{0, 1}, {1, 10}})
    ->Iterations(kTurns)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvenor
