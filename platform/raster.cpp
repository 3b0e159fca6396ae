// SPDX-License-Identifier: GPL-3.0-or-later
// Rectangle arithmetic, bitmaps and the clipped copy / AND / XOR blit.
#include "platform/raster.h"

#include <algorithm>
#include <climits>

namespace talvenor {

void SetRect(Rect& r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    r = Rect{left, top, right, bottom};
}

// Inverted edges count as empty too, so callers can subtract or clip freely and test the result
// here.
bool IsRectEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool UnionRect(Rect& dst, const Rect& a, const Rect& b) {
    // Empty inputs are sorted out first because their edges must not enter the min/max: a default
    // Rect joined with {10,10,20,20} would otherwise stretch to {0,0,20,20}. dst may be a or b
    // itself, as MarkDirty and Add rely on.
    if (IsRectEmpty(a) && IsRectEmpty(b)) {
        dst = Rect{};
        return false;
    }
    if (IsRectEmpty(a)) {
        dst = b;
    } else if (IsRectEmpty(b)) {
        dst = a;
    } else {
        dst = Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
    }
    return true;
}

bool IntersectRect(Rect& dst, const Rect& a, const Rect& b) {
    // Rectangles that miss each other give crossed edges: columns 0-5 and 8-10 yield left 8, right
    // 5, which the empty test catches.
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    if (IsRectEmpty(r)) {
        dst = Rect{};
        return false;
    }
    dst = r;
    return true;
}

bool PtInRect(const Rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Negative sizes become 0. The pixel count is multiplied as size_t and reads nWidth and nHeight,
// so those members must stay declared before aPixels.
Bitmap::Bitmap(int32_t width, int32_t height, uint32_t fill)
    : nWidth(std::max(width, 0)),
      nHeight(std::max(height, 0)),
      aPixels(size_t(nWidth) * size_t(nHeight), fill) {}

Rect Blit(Bitmap& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap& src, int32_t sx,
          int32_t sy, Rop rop) {
    // Clip the source block to src, then the shifted block to dst.
    int32_t x0 = 0, y0 = 0, x1 = w, y1 = h;
    // x0..x1 and y0..y1 are offsets within the block, shared by both bitmaps. With x = -3, sx = 0,
    // w = 10 and a 10-wide source on a wide target, x0 is 3 and x1 is 10: source columns 3-9 land
    // on target columns 0-6.
    x0 = std::max({x0, -sx, -x});
    y0 = std::max({y0, -sy, -y});
    x1 = std::min({x1, src.Width() - sx, dst.Width() - x});
    y1 = std::min({y1, src.Height() - sy, dst.Height() - y});
    // Also ends a zero or negative w or h, before any row pointer is formed.
    if (x1 <= x0 || y1 <= y0) return Rect{};
    const bool bSelf = &dst == &src;
    std::vector<uint32_t> aCopy;  // overlapping self-copies read from a snapshot
    for (int32_t j = y0; j < y1; ++j) {
        const uint32_t* pSrc = src.Row(sy + j) + sx + x0;
        if (bSelf) {
            aCopy.assign(pSrc, pSrc + (x1 - x0));
            pSrc = aCopy.data();
        }
        uint32_t* pDst = dst.Row(y + j) + x + x0;
        const int32_t n = x1 - x0;
        switch (rop) {
            case Rop::Copy:
                std::copy(pSrc, pSrc + n, pDst);
                break;
            case Rop::And:
                for (int32_t i = 0; i < n; ++i) pDst[i] &= pSrc[i];
                break;
            case Rop::Invert:
                for (int32_t i = 0; i < n; ++i) pDst[i] ^= pSrc[i];
                break;
        }
    }
    return Rect{x + x0, y + y0, x + x1, y + y1};
}

namespace {

int64_t Area(const Rect& r) {
    // Widened before multiplying, since 70000 x 70000 overflows 32 bits. The empty test comes
    // first because two negative extents would give a positive area.
    return IsRectEmpty(r) ? 0 : int64_t(r.Width()) * r.Height();
}

}  // namespace

void ChangedRects::Add(const Rect& rAdded) {
    Rect r = rAdded;
    if (IsRectEmpty(r)) return;
    // Merged with every rectangle it costs nothing to merge with, the union tried again.
    for (int i = 0; i < nRects;) {
        Rect u;
        UnionRect(u, aRects[i], r);
        // {0,0,10,10} and {10,0,20,10} merge, as 200 is no more than 100 + 100; {10,10,20,20}
        // stays apart from the first, as their union covers 400.
        if (Area(u) > Area(aRects[i]) + Area(r)) {
            ++i;
            continue;
        }
        r = u;
        // The last rectangle fills the freed slot, and the scan restarts because the grown r may
        // now merge with ones already passed. Each merge shortens the list, so this ends.
        aRects[i] = aRects[--nRects];
        i = 0;
    }
    if (nRects < kMax) {
        aRects[nRects++] = r;
        return;
    }
    int nBest = 0;
    int64_t nLeast = INT64_MAX;
    for (int i = 0; i < nRects; ++i) {
        Rect u;
        UnionRect(u, aRects[i], r);
        // Growth is measured against the held rectangle alone; on a tie the earliest stays chosen.
        if (Area(u) - Area(aRects[i]) < nLeast) {
            nLeast = Area(u) - Area(aRects[i]);
            nBest = i;
        }
    }
    UnionRect(aRects[nBest], aRects[nBest], r);
}

void Dc::MarkDirty(const Rect& r) {
    MarkDirty(r, &r, 1);
}

void Dc::MarkDirty(const Rect& r, const Rect* pInside, int nInside) {
    // The dirty rectangle takes in all of r, even what lies outside pInside.
    UnionRect(rcDirty, rcDirty, r);
    for (int i = 0; i < nInside; ++i) {
        Rect c;
        if (IntersectRect(c, r, pInside[i])) changed.Add(c);
    }
    // Counted even when r is empty, so a blit clipped away entirely still adds one.
    ++nBlits;
}

bool BitBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap& src, int32_t sx,
            int32_t sy, Rop rop) {
    if (dst.Target() == nullptr) return false;
    dst.MarkDirty(Blit(*dst.Target(), x, y, w, h, src, sx, sy, rop));
    return true;
}

bool BitBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap& src, int32_t sx,
            int32_t sy, Rop rop, const Rect* pChanged, int nChanged) {
    if (dst.Target() == nullptr) return false;
    dst.MarkDirty(Blit(*dst.Target(), x, y, w, h, src, sx, sy, rop), pChanged, nChanged);
    return true;
}

bool BitBlt(Bitmap& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Dc& src, int32_t sx,
            int32_t sy) {
    if (src.Target() == nullptr) return false;
    Blit(dst, x, y, w, h, *src.Target(), sx, sy, Rop::Copy);
    return true;
}

bool FillRect(Dc& dc, const Rect& r, uint32_t color) {
    Bitmap* pTarget = dc.Target();
    if (pTarget == nullptr) return false;
    Rect rc;
    // A fill wholly outside the bitmap succeeds without marking or counting anything. The clip
    // also keeps the row pointers below in range.
    if (!IntersectRect(rc, r, Rect{0, 0, pTarget->Width(), pTarget->Height()})) return true;
    for (int32_t y = rc.top; y < rc.bottom; ++y)
        std::fill(pTarget->Row(y) + rc.left, pTarget->Row(y) + rc.right, color);
    dc.MarkDirty(rc);
    return true;
}

bool FrameRect(Dc& dc, const Rect& r, uint32_t color) {
    if (dc.Target() == nullptr) return false;
    // Without this test an inverted rectangle would still draw: {10,0,5,8} gives a left strip of
    // {10,0,11,8}.
    if (IsRectEmpty(r)) return true;
    // Each strip is clipped, marked and counted on its own, so one frame can add four to
    // BlitCount. The corners are filled twice with the same colour.
    FillRect(dc, Rect{r.left, r.top, r.right, r.top + 1}, color);
    FillRect(dc, Rect{r.left, r.bottom - 1, r.right, r.bottom}, color);
    FillRect(dc, Rect{r.left, r.top, r.left + 1, r.bottom}, color);
    FillRect(dc, Rect{r.right - 1, r.top, r.right, r.bottom}, color);
    return true;
}

}  // namespace talvenor
