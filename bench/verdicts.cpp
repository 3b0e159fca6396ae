// The cost of the verdicts after a move in an open middlegame, of the four ways out of a check,
// and of the exact legality test that confirms an ending verdict.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "app/main_menu.h"
#include "engine/escapes.h"
#include "engine/legal_moves.h"
#include "open_position.h"
#include "platform/headless/headless.h"
#include "rules/verdicts.h"

namespace talvenor {
namespace {

using SlotSquares = std::vector<std::pair<int, int>>;

// An Italian game after 1.e4 e5 2.Nf3 Nc6 3.Bc4 Bc5 4.O-O Nf6 5.d3 d6: every slot but the black
// bishop of f8, which stands where the position asks.
const SlotSquares kItalian = {
    {0, 1},  {1, 9},   {2, 17},  {3, 26},  {4, 35},  {5, 41},  {6, 49},  {7, 57},  // white pawns
    {16, 0}, {17, 40}, {20, 8},  {21, 42}, {24, 16}, {25, 19}, {28, 24}, {30, 48},
    {8, 6},  {9, 14},  {10, 22}, {11, 29}, {12, 36}, {13, 46}, {14, 54}, {15, 62},  // black pawns
    {18, 7}, {19, 63}, {22, 21}, {23, 45}, {26, 23}, {29, 31}, {31, 39},
};

// Black's bishop on c5 (20): on f8's square it waits, on f2 (41) it has taken the pawn with check.
SlotSquares WithBlackBishop(int nSquare, bool bTakesF2) {
    SlotSquares v;
    for (const auto& p : kItalian)
        if (!(bTakesF2 && p.first == 5)) v.push_back(p);
    v.push_back({27, nSquare});
    return v;
}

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
