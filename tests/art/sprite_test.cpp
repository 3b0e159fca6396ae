// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite drawing: transparent draw, restore and the single-copy move, pixel for pixel.
#include "art/sprite.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvenor {
namespace {

// Tests a sprite by comparing whole bitmaps, so one misplaced pixel fails a case. Each drawing
// test wraps a patterned screen in a Dc and keeps a copy of the untouched background to compare
// with. Art is handed over by pointer and must outlive the sprites using it. Bitmaps are set
// before the first draw, and a draw comes before the restore or move that relies on what it saved.
constexpr uint32_t kFigure = 0x00C08040;

// A w x h sprite whose figure is everything but a one-pixel transparent border.
struct SpriteArt {
    Bitmap mask, image;
    SpriteArt(int32_t w, int32_t h) : mask(w, h, 0xFFFFFF), image(w, h, 0) {
        // The border is white in the mask and black in the image. At 22 x 29 the figure covers 20
        // x 27 pixels; a side under 3 leaves none.
        for (int32_t y = 1; y < h - 1; ++y)
            for (int32_t x = 1; x < w - 1; ++x) {
                mask.SetPixel(x, y, 0);
                image.SetPixel(x, y, kFigure);
            }
    }
};

// A background with a different value at every pixel, so any misplaced copy shows.
Bitmap Background() {
    Bitmap b(400, 200);
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, uint32_t(x * 7 + y * 1013) & 0xFFFFFF);
    return b;
}

TEST(Sprite, SetBitmapsRefusesDifferentSizesAndKeepsTheOldOnes) {
    SpriteArt good(22, 29);
    Bitmap tallImage(22, 30);
    Sprite s;
    ASSERT_TRUE(s.SetBitmaps(&good.mask, &good.image));
    s.x = 5;
    EXPECT_FALSE(s.SetBitmaps(&good.mask, &tallImage));
    EXPECT_FALSE(s.SetBitmaps(nullptr, &good.image));
    EXPECT_EQ(s.hbmImage, &good.image);
    EXPECT_EQ(s.nWidth, 22);
    EXPECT_EQ(s.nHeight, 29);
    EXPECT_EQ(s.x, 5);
}

TEST(Sprite, FreshSpriteDrawsNothing) {
    Bitmap screen = Background();
    const Bitmap before = screen;
    Sprite s;
    Dc dc(&screen);
    EXPECT_FALSE(s.Draw(dc, 10, 10));
    EXPECT_FALSE(s.Restore(dc));
    EXPECT_FALSE(s.MoveTo(dc, 20, 20));
    EXPECT_EQ(screen, before);
    EXPECT_EQ(dc.BlitCount(), 0);
}

TEST(Sprite, DrawIsTransparentAndRestoreUndoesIt) {
    Bitmap screen = Background();
    const Bitmap before = screen;
    SpriteArt art(22, 29);
    Sprite s;
    ASSERT_TRUE(s.SetBitmaps(&art.mask, &art.image));
    Dc dc(&screen);
    ASSERT_TRUE(s.Draw(dc, 100, 50));
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(screen.Pixel(100, 50), before.Pixel(100, 50)) << "transparent corner";
    EXPECT_EQ(screen.Pixel(110, 60), kFigure);
    ASSERT_TRUE(s.Restore(dc));
    EXPECT_EQ(screen, before);
}

struct MoveCase {
    const char* pszName;
    int32_t x0, y0, x1, y1;
    // Starts 28 pixels left of both places, e.g. 252 - 28 = 224, and is given before clipping to
    // the screen.
    Rect rcCopied;
    // Overlapping places merge into one rectangle; distant ones stay two, sparing the area
    // between.
    std::vector<Rect> changed;  // what the screen must be sent again: the two places
};

TEST(Sprite, MoveToComposesOffScreenAndCopiesOnce) {
    const MoveCase cases[] = {
        {"right and down", 252, 37, 260, 40, {224, 37, 282, 69}, {{252, 37, 282, 69}}},
        {"left and up", 260, 40, 252, 37, {224, 37, 282, 69}, {{252, 37, 282, 69}}},
        {"same place", 100, 50, 100, 50, {72, 50, 122, 79}, {{100, 50, 122, 79}}},
        {"far apart",
         20,
         20,
         300,
         150,
         {-8, 20, 322, 179},
         {{20, 20, 42, 49}, {300, 150, 322, 179}}},
    };
    for (const MoveCase& c : cases) {
        Bitmap screen = Background();
        const Bitmap before = screen;
        SpriteArt art(22, 29);
        Sprite s;
        ASSERT_TRUE(s.SetBitmaps(&art.mask, &art.image));
        {
            Dc dc(&screen);
            ASSERT_TRUE(s.Draw(dc, c.x0, c.y0));
        }
        // The reference draws straight onto a clean background, so it shares no save-under with
        // the sprite being moved.
        Bitmap expected = before;
        {
            Sprite ref;
            ref.SetBitmaps(&art.mask, &art.image);
            Dc dc(&expected);
            ref.Draw(dc, c.x1, c.y1);
        }
        // A new Dc, so the count and rectangles below leave out the first draw.
        Dc dc(&screen);
        ASSERT_TRUE(s.MoveTo(dc, c.x1, c.y1)) << c.pszName;
        EXPECT_EQ(dc.BlitCount(), 1) << c.pszName;
        Rect rcOnScreen;
        // Only "far apart" is cut here: its left edge goes from -8 to 0.
        IntersectRect(rcOnScreen, c.rcCopied, Rect{0, 0, screen.Width(), screen.Height()});
        EXPECT_EQ(dc.Dirty(), rcOnScreen) << c.pszName;
        EXPECT_EQ(std::vector<Rect>(dc.Changed().begin(), dc.Changed().end()), c.changed)
            << c.pszName;
        EXPECT_EQ(screen, expected) << c.pszName << ": old place restored, figure at the new one";
        EXPECT_EQ(s.x, c.x1);
        EXPECT_EQ(s.y, c.y1);
        // Where the places overlap, saving the screen as it stood would have kept part of the old
        // figure, and this restore would bring it back.
        ASSERT_TRUE(s.Restore(dc));
        EXPECT_EQ(screen, before) << c.pszName << ": the save-under holds the new background";
    }
}

TEST(Sprite, SpritesSharingArtOwnOnlyTheirSaveUnders) {
    SpriteArt art(24, 35);
    Sprite kept;
    kept.SetBitmaps(&art.mask, &art.image);
    {
        // Destroyed before the other sprite draws, which still needs the shared bitmaps.
        Sprite gone;
        gone.SetBitmaps(&art.mask, &art.image);
    }
    Bitmap screen = Background();
    Dc dc(&screen);
    EXPECT_TRUE(kept.Draw(dc, 10, 10));
    EXPECT_EQ(screen.Pixel(15, 15), kFigure);
}

}  // namespace
}  // namespace talvenor
