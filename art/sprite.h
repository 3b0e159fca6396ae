// SPDX-License-Identifier: GPL-3.0-or-later
// A piece picture with transparency that remembers the pixels it covers and moves in one blit.
#ifndef ART_SPRITE_H
#define ART_SPRITE_H

#include <cstdint>

#include "platform/raster.h"

namespace talvenor {

class Sprite {
public:
    int32_t nHeight = 0;
    const Bitmap* hbmImage = nullptr;  // XOR picture, owned by the art store
    const Bitmap* hbmMask = nullptr;   // AND mask, owned by the art store
    BitmapPtr hbmSave;                 // save-under, owned by the sprite
    int32_t nWidth = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t nOverlap = 0;

    Sprite() = default;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Fills r with (x, y, x + nWidth, y + nHeight).
    void GetRect(Rect& r) const;
    // Takes a mask and image of equal size, makes a fresh save-under and puts the sprite at (0, 0);
    // false (sprite unchanged) when a bitmap is missing or the sizes differ.
    bool SetBitmaps(const Bitmap* mask, const Bitmap* image);
    // Saves what lies at (nx, ny), then draws the picture there transparently.
    bool Draw(Dc& dc, int32_t nx, int32_t ny);
    // Puts the saved pixels back at the sprite's position.
    bool Restore(Dc& dc);
    // Moves the shown sprite to (nx, ny) with a single copy to dc.
    bool MoveTo(Dc& dc, int32_t nx, int32_t ny);
};

}  // namespace talvenor

#endif  // ART_SPRITE_H
