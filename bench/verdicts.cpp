// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the verdicts after a move in an open middlegame, of the four ways out of a check,
// and of the exact legality test that confirms an ending verdict.
#include "rules/verdicts.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "app/main_menu.h"
#include "engine/escapes.h"
#include "engine/legal_moves.h"
#include "open_position.h"
#include "platform/headless/headless.h"
#include "positions.h"

namespace talvenor {
namespace {

void BM_VerdictsAfterAMove(benchmark::State& state) {
    const Hwnd hwnd = OpenPosition(WithBlackBishop(20, false));
    bBlackToMove = 1;  // White has just played d3... d6 is Black's reply: judged with Black to move
    for (auto _ : state) {
        JudgeChecks(hwnd, ChessMenu());
        JudgeMateAndStalemate(hwnd, ChessMenu());
    }
    if (!headless::MessageBoxes().empty()) state.SkipWithError("a verdict was announced");
}
BENCHMARK(BM_VerdictsAfterAMove);

void BM_FindWhiteEscapesInCheck(benchmark::State& state) {
    OpenPosition(WithBlackBishop(41, true));  // Bxf2+
    for (auto _ : state) benchmark::DoNotOptimize(FindWhiteEscapes());
    if (FindWhiteEscapes()) state.SkipWithError("the check has no way out");
}
BENCHMARK(BM_FindWhiteEscapesInCheck);

void BM_HasLegalMoveInCheck(benchmark::State& state) {
    OpenPosition(WithBlackBishop(41, true));
    for (auto _ : state) benchmark::DoNotOptimize(HasLegalMove(true));
}
BENCHMARK(BM_HasLegalMoveInCheck);

void BM_NoLegalMoveInMate(benchmark::State& state) {
    // The back-rank mate: the white king on 32 behind its pawns, a black rook on 0; every white
    // candidate is tried before the answer is known.
    OpenPosition({{3, 25}, {4, 33}, {5, 41}, {30, 32}, {18, 0}, {31, 39}});
    for (auto _ : state) benchmark::DoNotOptimize(HasLegalMove(true));
    if (HasLegalMove(true)) state.SkipWithError("not a mate");
}
BENCHMARK(BM_NoLegalMoveInMate);

}  // namespace
}  // namespace talvenor
