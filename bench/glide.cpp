// SPDX-License-Identifier: GPL-3.0-or-later
// The CPU one glide of the computer's piece costs: a knight from g8 to f6, and a taken piece from
// the middle of the board to its tray cell, at 60 frames a second (fifteen Sprite::MoveTo). The
// waits between the frames return at once on the headless backend, so what is timed is the
// glide's own work; on the real window each frame is also shown, as a drag step is.
#include "board/glide.h"

#include <benchmark/benchmark.h>

#include "board/board_state.h"
#include "board/geometry.h"
#include "board/slots.h"
#include "open_position.h"
#include "positions.h"

namespace talvenor {
namespace {

struct Trip {
    int nSlot;
    int nFrom;
    bool bToTray;
    int nTo;  // a square, or with bToTray the slot's home cell
};

constexpr Trip kTrips[] = {
    {23, 55, false, 45},  // Ng8-f6
    {4, 27, true, 0},     // a white pawn taken on d4 to its tray cell
};

void BM_Glide(benchmark::State& state) {
    const Trip& trip = kTrips[state.range(0)];
    SlotSquares position;
    for (int nSlot = 0; nSlot < kGameSlotCount; ++nSlot)
        position.push_back({nSlot, nSlot == trip.nSlot ? trip.nFrom : aStartSquare[nSlot]});
    const Hwnd hwnd = OpenPosition(position);
    Sprite& sprite = aPieces[trip.nSlot];
    const Rect& to = trip.bToTray ? TrayCellRect(aHomeCell[trip.nSlot]) : SquareRect(trip.nTo);
    int32_t x[2] = {sprite.x, 0}, y[2] = {sprite.y, 0};
    CentreIn(to, sprite.nWidth, sprite.nHeight, x[1], y[1]);
    int nEnd = 1;
    for (auto _ : state) {
        GlideSprite(sprite, hwnd, x[nEnd], y[nEnd]);  // there, and back the next time
        nEnd = 1 - nEnd;
    }
    state.counters["frames"] = double(headless::WindowWaits().size()) / double(state.iterations());
}
BENCHMARK(BM_Glide)->ArgName("tray")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvenor
