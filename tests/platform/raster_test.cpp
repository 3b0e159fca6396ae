// SPDX-License-Identifier: GPL-3.0-or-later
// The raster blit (copy, AND, XOR) clipped to both bitmaps, the rectangle helpers, and the
// changed rectangles a context keeps.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvenor {
namespace {

// One blit onto a 10x10 destination from a 6x6 source. The test fills each bitmap with a single
// colour, so one nInside value serves for every pixel in rcWritten, and a case that writes nothing
// never has its nInside compared.
struct BlitCase {
    const char* pszName;
    int32_t x, y, w, h, sx, sy;
    Rop rop;
    Rect rcWritten;
    uint32_t nInside;  // value expected at the written area's top-left pixel
};

TEST(Raster, BlitClipsToBothBitmaps) {
    // Clipping on either side shrinks the written area. With sx = sy = -1, the first row and
    // column have no source pixel, so a 4x4 copy writes only {1, 1, 4, 4}; starting at 3,3 leaves
    // 3 source pixels each way, so 9x9 becomes 3x3.
    const BlitCase cases[] = {
        {"copy inside", 2, 3, 4, 4, 0, 0, Rop::Copy, {2, 3, 6, 7}, 0x0F0F0F},
        {"and", 0, 0, 2, 2, 0, 0, Rop::And, {0, 0, 2, 2}, 0x0F0F0F & 0xF0F0FF},
        {"xor", 0, 0, 2, 2, 0, 0, Rop::Invert, {0, 0, 2, 2}, 0x0F0F0F ^ 0xF0F0FF},
        {"off the left of dst", -2, 0, 4, 2, 0, 0, Rop::Copy, {0, 0, 2, 2}, 0x0F0F0F},
        {"past the right of dst", 8, 8, 6, 6, 0, 0, Rop::Copy, {8, 8, 10, 10}, 0x0F0F0F},
        {"source starts negative", 0, 0, 4, 4, -1, -1, Rop::Copy, {1, 1, 4, 4}, 0x0F0F0F},
        {"source runs out", 0, 0, 9, 9, 3, 3, Rop::Copy, {0, 0, 3, 3}, 0x0F0F0F},
        {"nothing overlaps", 20, 20, 4, 4, 0, 0, Rop::Copy, {}, 0},
    };
    for (const BlitCase& c : cases) {
        Bitmap dst(10, 10, 0xF0F0FF);
        const Bitmap src(6, 6, 0x0F0F0F);
        const Rect r = Blit(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.rop);
        EXPECT_EQ(r, c.rcWritten) << c.pszName;
        // Scans the whole destination, not just r, so a write outside the returned rectangle fails
        // too.
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) {
                const uint32_t n = dst.Pixel(x, y);
                if (PtInRect(r, x, y))
                    EXPECT_EQ(n, c.nInside) << c.pszName << " at " << x << "," << y;
                else
                    EXPECT_EQ(n, 0xF0F0FFu) << c.pszName << " outside at " << x << "," << y;
            }
    }
}

// The pixels 1 2 3 4 must become 1 1 2 3. A plain left-to-right copy would read pixels it had just
// overwritten and give 1 1 1 1.
TEST(Raster, OverlappingCopyWithinOneBitmap) {
    Bitmap b(4, 1);
    for (int32_t x = 0; x < 4; ++x) b.SetPixel(x, 0, uint32_t(x + 1));
    Blit(b, 1, 0, 3, 1, b, 0, 0, Rop::Copy);
    EXPECT_EQ(b.Pixel(1, 0), 1u);
    EXPECT_EQ(b.Pixel(2, 0), 2u);
    EXPECT_EQ(b.Pixel(3, 0), 3u);
}

TEST(Raster, Rectangles) {
    Rect u;
    EXPECT_TRUE(UnionRect(u, Rect{252, 37, 274, 66}, Rect{260, 40, 282, 69}));
    EXPECT_EQ(u, (Rect{252, 37, 282, 69}));
    // An empty rectangle adds nothing to the union; taking its zeros as corners would give {0, 0,
    // 3, 4}.
    EXPECT_TRUE(UnionRect(u, Rect{}, Rect{1, 2, 3, 4}));
    EXPECT_EQ(u, (Rect{1, 2, 3, 4}));
    Rect i;
    // Right and bottom edges are exclusive, so rectangles that only touch at x = 5 share no pixel.
    EXPECT_FALSE(IntersectRect(i, Rect{0, 0, 5, 5}, Rect{5, 0, 9, 5})) << "edges lie outside";
    EXPECT_TRUE(IntersectRect(i, Rect{0, 0, 5, 5}, Rect{4, 4, 9, 9}));
    EXPECT_EQ(i, (Rect{4, 4, 5, 5}));
    EXPECT_TRUE(PtInRect(Rect{0, 0, 5, 5}, 4, 4));
    EXPECT_FALSE(PtInRect(Rect{0, 0, 5, 5}, 5, 4));
}

TEST(Raster, DcWithoutTargetRefusesToDraw) {
    Dc dc(nullptr);
    const Bitmap src(2, 2);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 2, 2, src, 0, 0, Rop::Copy));
    EXPECT_FALSE(FrameRect(dc, Rect{0, 0, 2, 2}, 0));
}

struct ChangedCase {
    const char* pszName;
    std::vector<Rect> added;
    std::vector<Rect> held;  // in the order they are held
};

// Areas decide the merge: {0, 0, 10, 10} and {2, 0, 12, 10} total 200 against a union of 120, so
// they join, while the corner pair's union of 225 exceeds 200. Equality also merges, and a merged
// rectangle can then absorb another, as in the bridge case: 200 + 100 = 300. In the last case the
// fifth rectangle grows the first by 300 but the second by 4300.
TEST(Raster, ChangedRectanglesMergeOnlyWhereTheUnionCostsNothingMore) {
    const ChangedCase cases[] = {
        {"overlapping, the union no larger: one",
         {{0, 0, 10, 10}, {2, 0, 12, 10}},
         {{0, 0, 12, 10}}},
        {"overlapping corners, the union larger: two",
         {{0, 0, 10, 10}, {5, 5, 15, 15}},
         {{0, 0, 10, 10}, {5, 5, 15, 15}}},
        {"side by side: one", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"inside another: nothing more", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
        {"far apart: two", {{0, 0, 10, 10}, {50, 50, 60, 60}}, {{0, 0, 10, 10}, {50, 50, 60, 60}}},
        {"a bridge merges all three",
         {{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}},
         {{0, 0, 30, 10}}},
        {"empty: nothing", {{5, 5, 5, 9}}, {}},
        {"a fifth joins the one it grows least",
         {{0, 0, 10, 10}, {100, 0, 110, 10}, {200, 0, 210, 10}, {300, 0, 310, 10}, {0, 30, 10, 40}},
         {{0, 0, 10, 40}, {100, 0, 110, 10}, {200, 0, 210, 10}, {300, 0, 310, 10}}},
    };
    for (const ChangedCase& c : cases) {
        ChangedRects rects;
        for (const Rect& r : c.added) rects.Add(r);
        // Comparing as vectors checks the order as well as the contents.
        EXPECT_EQ(std::vector<Rect>(rects.begin(), rects.end()), c.held) << c.pszName;
    }
}

}  // namespace
}  // namespace talvenor
