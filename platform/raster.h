// SPDX-License-Identifier: GPL-3.0-or-later
// Rectangles, 32-bit bitmaps, device contexts and the one raster blit every drawing goes through.
// Pure C++: both window backends share it.
#ifndef PLATFORM_RASTER_H
#define PLATFORM_RASTER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talvenor {

// A rectangle whose right and bottom edges lie outside it.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// Sets all four edges of r.
void SetRect(Rect& r, int32_t left, int32_t top, int32_t right, int32_t bottom);
// True when r holds no pixel.
bool IsRectEmpty(const Rect& r);
// Smallest rectangle holding a and b (an empty one counts as nothing); false when both are empty.
bool UnionRect(Rect& dst, const Rect& a, const Rect& b);
// Overlap of a and b; false (and dst emptied) when they do not overlap.
bool IntersectRect(Rect& dst, const Rect& a, const Rect& b);
// True when left <= x < right and top <= y < bottom.
bool PtInRect(const Rect& r, int32_t x, int32_t y);

// Owned pixels, one 0x00RRGGBB word each, rows top to bottom.
class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int32_t width, int32_t height, uint32_t fill = 0);

    int32_t Width() const { return nWidth; }
    int32_t Height() const { return nHeight; }
    bool Empty() const { return nWidth <= 0 || nHeight <= 0; }
    uint32_t Pixel(int32_t x, int32_t y) const { return aPixels[size_t(y) * nWidth + x]; }
    void SetPixel(int32_t x, int32_t y, uint32_t c) { aPixels[size_t(y) * nWidth + x] = c; }
    uint32_t* Row(int32_t y) { return aPixels.data() + size_t(y) * nWidth; }
    const uint32_t* Row(int32_t y) const { return aPixels.data() + size_t(y) * nWidth; }
    uint32_t* Data() { return aPixels.data(); }
    const uint32_t* Data() const { return aPixels.data(); }
    bool operator==(const Bitmap&) const = default;

  private:
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    std::vector<uint32_t> aPixels;
};

using BitmapPtr = std::unique_ptr<Bitmap>;

// The raster operations: copy, AND (mask) and XOR (image).
enum class Rop { Copy, And, Invert };

// Combines the w x h block at (sx, sy) of src into dst at (x, y), clipped to both bitmaps.
// Returns the destination rectangle actually written (empty when nothing overlapped).
Rect Blit(Bitmap& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap& src, int32_t sx,
          int32_t sy, Rop rop);

// A few rectangles that together hold every pixel changed: a rectangle added is merged with one
// held when their union is no larger than the two, else kept beside them; past kMax the one
// whose union with it grows least takes it in.
class ChangedRects {
  public:
    static constexpr int kMax = 4;
    // Adds r (an empty one changes nothing).
    void Add(const Rect& r);
    const Rect* begin() const { return aRects; }
    const Rect* end() const { return aRects + nRects; }
    bool Empty() const { return nRects == 0; }
    void Clear() { nRects = 0; }

  private:
    Rect aRects[kMax];
    int nRects = 0;
};

// A drawing target: a bitmap plus the rectangle drawn on since the context was made.
class Dc {
  public:
    explicit Dc(Bitmap* pTarget) : pTarget(pTarget) {}
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    Bitmap* Target() const { return pTarget; }
    const Rect& Dirty() const { return rcDirty; }
    // Where the pixels drawn may differ from what they were: the dirty rectangle less what a
    // blit wrote back as it was.
    const ChangedRects& Changed() const { return changed; }
    // Blits made onto this context so far.
    int BlitCount() const { return nBlits; }
    // Adds r to the dirty rectangle and to the changed ones, and counts one blit.
    void MarkDirty(const Rect& r);
    // The same, but only the parts of r inside the rectangles `inside` may have changed.
    void MarkDirty(const Rect& r, const Rect* pInside, int nInside);

  private:
    Bitmap* pTarget;
    Rect rcDirty;
    ChangedRects changed;
    int nBlits = 0;
};

// Blits src onto the context's bitmap and marks the written area dirty; false without a target.
bool BitBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap& src, int32_t sx,
            int32_t sy, Rop rop);
// The same for a block that changes the target only inside the nChanged rectangles pChanged
// (the rest of it is copied back as it was).
bool BitBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap& src, int32_t sx,
            int32_t sy, Rop rop, const Rect* pChanged, int nChanged);
// Copies a block of the context's bitmap into dst; false without a target.
bool BitBlt(Bitmap& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Dc& src, int32_t sx,
            int32_t sy);

// A font as the dialogs ask for it; the backend renders it.
struct Font {
    std::string face;
    int32_t nHeight = 0;  // negative: character height in pixels
    bool bBold = false;
};

// Writes text with its top-left corner at (x, y) in the given colour; the backend renders it (the
// Qt one in the user's language, a translation centred on the English text's place).
bool TextOut(Dc& dc, int32_t x, int32_t y, const std::string& text, uint32_t color,
             const Font* pFont);
// Draws a one-pixel frame inside r in the given colour.
bool FrameRect(Dc& dc, const Rect& r, uint32_t color);
// Fills r with one colour.
bool FillRect(Dc& dc, const Rect& r, uint32_t color);

}  // namespace talvenor

#endif  // PLATFORM_RASTER_H
