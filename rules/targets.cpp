// SPDX-License-Identifier: GPL-3.0-or-later
// The two passes over the held piece's targets, the dispatch of a slot to its generator, and the
// generators of the sliding pieces and knights.
#include "rules/targets.h"

#include "board/board_state.h"
#include "board/drag_state.h"
#include "rules/rules_state.h"
#include "rules/walkers.h"

namespace talvenor {

namespace {

using Generator = void (*)(Hwnd);

// Both bounds are inclusive. Most kinds have two ranges, the starting pieces and the promotion
// reserves, and the latter must agree with the bases in promotion.cpp: white queens there run from
// 32 to 32 + 7 = 39.
struct GeneratorRange {
    int nFirst, nLast;
    Generator pGenerate;
};

// clang-format off
constexpr GeneratorRange kGenerators[] = {
    {0, 7, WhitePawnTargets},     {8, 15, BlackPawnTargets},
    {16, 17, WhiteRookTargets},   {80, 87, WhiteRookTargets},
    {18, 19, BlackRookTargets},   {88, 95, BlackRookTargets},
    {20, 21, WhiteKnightTargets}, {64, 71, WhiteKnightTargets},
    {22, 23, BlackKnightTargets}, {72, 79, BlackKnightTargets},
    {24, 25, WhiteBishopTargets}, {48, 55, WhiteBishopTargets},
    {26, 27, BlackBishopTargets}, {56, 63, BlackBishopTargets},
    {28, 28, WhiteQueenTargets},  {32, 39, WhiteQueenTargets},
    {29, 29, BlackQueenTargets},  {40, 47, BlackQueenTargets},
    {30, 30, WhiteKingTargets},   {31, 31, BlackKingTargets},
};
// clang-format on

void RunGenerator(Hwnd hwnd) {
    // The ranges do not overlap, so their order is free. Slot 65 finds the white knights in 64 to
    // 71; a slot outside the table, such as -1, runs nothing.
    for (const GeneratorRange& g : kGenerators)
        if (nDragSlot >= g.nFirst && nDragSlot <= g.nLast) return g.pGenerate(hwnd);
}

template <size_t N>
void Slides(const Direction (&aDirections)[N], bool bWhite, Hwnd hwnd) {
    const int32_t s = PassSquare();
    // A negative square ends the pass before a walker can use it.
    if (s < 0) return;
    for (const Direction& d : aDirections) SlideWalk(s, d, bWhite, hwnd);
}

// A queen walks both direction tables, so a change to either also changes her moves.
void Queen(bool bWhite, Hwnd hwnd) {
    const int32_t s = PassSquare();
    if (s < 0) return;
    for (const Direction& d : kBishopDirections) SlideWalk(s, d, bWhite, hwnd);
    for (const Direction& d : kRookDirections) SlideWalk(s, d, bWhite, hwnd);
}

void Knight(bool bWhite, Hwnd hwnd) {
    const int32_t s = PassSquare();
    if (s < 0) return;
    for (const Direction& d : kKnightJumps) StepWalk(s, d, bWhite, hwnd);
}

}  // namespace

void ShowTargets(Hwnd hwnd) {
    bShowTargets = 1;
    RunGenerator(hwnd);
    // Left raised, the flag would make later tiles come out highlighted.
    bShowTargets = 0;
}

void ClearTargets(Hwnd hwnd) {
    // The slot indexes aPieces, so it is checked here; RunGenerator needs no such check.
    if (nDragSlot >= 0 && nDragSlot < kSlotCount) {
        // The inner scope ends the use of this device context before the generator draws through
        // hwnd. The sprite goes first, so the squares are repainted after it has been removed.
        WindowDc dc(hwnd);
        aPieces[nDragSlot].Restore(*dc);
    }
    bShowTargets = 0;
    RunGenerator(hwnd);
}

// The generators of a pair differ only in the colour passed on, which tells the walkers whose
// piece is moving.
void WhiteRookTargets(Hwnd hwnd) {
    Slides(kRookDirections, true, hwnd);
}
void BlackRookTargets(Hwnd hwnd) {
    Slides(kRookDirections, false, hwnd);
}
void WhiteBishopTargets(Hwnd hwnd) {
    Slides(kBishopDirections, true, hwnd);
}
void BlackBishopTargets(Hwnd hwnd) {
    Slides(kBishopDirections, false, hwnd);
}
void WhiteQueenTargets(Hwnd hwnd) {
    Queen(true, hwnd);
}
void BlackQueenTargets(Hwnd hwnd) {
    Queen(false, hwnd);
}
void WhiteKnightTargets(Hwnd hwnd) {
    Knight(true, hwnd);
}
void BlackKnightTargets(Hwnd hwnd) {
    Knight(false, hwnd);
}

}  // namespace talvenor
