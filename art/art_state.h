// SPDX-License-Identifier: GPL-3.0-or-later
// The art store and the dialog font: the bitmaps every sprite borrows, owned here alone.
#ifndef ART_ART_STATE_H
#define ART_ART_STATE_H

#include <array>
#include <cstdint>

#include "art/piece_kinds.h"
#include "platform/raster.h"

namespace talvenor {

constexpr int kArtSetCount = 10;
constexpr int kTraditionalSet = 10;

// ---- the art store ----------------------------------------------------------------------------
extern std::array<std::array<BitmapPtr, kKindCount>, kColourCount> hbmPieceImage;
extern std::array<std::array<BitmapPtr, kKindCount>, kColourCount> hbmPieceMask;
extern std::array<int32_t, kPieceTypeCount> anPieceSet;  // set 1-10 each type is drawn from
extern BitmapPtr hbmHiWh;  // highlighted light tile, loaded once
extern BitmapPtr hbmHiBk;  // highlighted dark tile, loaded once

// ---- the dialog font --------------------------------------------------------------------------
extern const Font hDialogFont;

}  // namespace talvenor

#endif  // ART_ART_STATE_H
