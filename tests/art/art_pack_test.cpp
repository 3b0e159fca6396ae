// SPDX-License-Identifier: GPL-3.0-or-later
// The art pack: every piece bitmap and scenery bitmap by name, their sizes and the mask/image
// convention the sprites rely on, and the board squares matching the tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace talvenor {
namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// One row per kind of piece. Sets with a prefix use code, the set with the empty prefix uses
// traditionalCode, and every set shares the same width and height for a kind.
struct KindRow {
    const char* code;
    const char* traditionalCode;
    int w, h;
};
constexpr KindRow kKindRows[] = {
    {"Kg", "Kg", 28, 46},   {"Qu", "Quee", 26, 39}, {"Rk", "Rook", 24, 35},
    {"Bi", "Bish", 24, 37}, {"Kn", "Knig", 24, 34}, {"Pn", "Pawn", 22, 29},
};
constexpr const char* kPrefixes[] = {"Anim", "Dino", "Inse", "Myt1", "Myt2",
                                     "Oce1", "Oce2", "Real", "Rept", ""};

struct PieceRow {
    std::string image, mask;
    int w, h;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PieceRow. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const PieceRow& row, std::ostream* os) {
    *os << row.image;
}

// Builds 10 prefixes x 6 kinds x 2 colours = 120 rows. The image and mask names place the colour
// differently: "Anim", "Kg" and "wh" give "AnimKg_wh" and "AnimKgwh_m", while the empty prefix
// gives "Quee_bk" and "Queebk_m".
std::vector<PieceRow> AllPieces() {
    std::vector<PieceRow> rows;
    for (const char* prefix : kPrefixes)
        for (const KindRow& k : kKindRows)
            for (const char* colour : {"wh", "bk"}) {
                const std::string stem =
                    std::string(prefix) + (*prefix ? k.code : k.traditionalCode);
                rows.push_back({stem + "_" + colour, stem + colour + "_m", k.w, k.h});
            }
    return rows;
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast to unsigned char first.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class PieceBitmapTest : public testing::TestWithParam<PieceRow> {};

TEST_P(PieceBitmapTest, ResolvesAtItsSizeIgnoringCase) {
    const PieceRow& row = GetParam();
    // Each name is looked up as listed and in capitals, and both spellings must give a bitmap of
    // the size for that kind.
    for (const std::string& name : {row.image, row.mask, Upper(row.image), Upper(row.mask)}) {
        BitmapPtr bmp = LoadBitmap(name);
        ASSERT_NE(bmp, nullptr) << name;
        EXPECT_EQ(bmp->Width(), row.w) << name;
        EXPECT_EQ(bmp->Height(), row.h) << name;
    }
}

TEST_P(PieceBitmapTest, FollowsTheMaskConvention) {
    const PieceRow& row = GetParam();
    BitmapPtr image = LoadBitmap(row.image), mask = LoadBitmap(row.mask);
    ASSERT_TRUE(image && mask);
    // The loops below run over the mask's size but read both bitmaps, so the sizes must agree
    // before any pixel is read.
    ASSERT_EQ(image->Width(), mask->Width());
    ASSERT_EQ(image->Height(), mask->Height());
    int nFigure = 0, nLitFigure = 0;
    for (int y = 0; y < mask->Height(); ++y)
        for (int x = 0; x < mask->Width(); ++x) {
            const uint32_t m = mask->Pixel(x, y), i = image->Pixel(x, y);
            ASSERT_TRUE(m == kBlack || m == kWhite) << row.mask << " at " << x << "," << y;
            // White in the mask means outside the figure. The image must be black there, so that
            // combining it with the background adds nothing to the pixels around the figure.
            if (m == kWhite) {
                ASSERT_EQ(i, kBlack) << row.image << " outside the figure at " << x << "," << y;
            } else {
                ++nFigure;
                nLitFigure += i != kBlack;
            }
        }
    // The bounds are loose so that figures may differ in shape. For a 22 x 29 pawn the area is 638
    // and a fifth of it is 127, so at least 128 figure pixels are needed.
    EXPECT_GT(nFigure, mask->Width() * mask->Height() / 5) << row.mask << " is nearly empty";
    // Black details inside a figure are allowed as long as more than half of its pixels are lit.
    // An image that is black all over would pass the check outside the figure and fails only here.
    EXPECT_GT(nLitFigure, nFigure / 2) << row.image << " is black where the figure is";
}

// The figure leaves the bitmap's border free, so nothing of it is cut off.
TEST_P(PieceBitmapTest, FigureFitsInsideTheBorder) {
    const PieceRow& row = GetParam();
    // Reading the mask is enough, since the convention test already requires the image to be black
    // wherever the mask is white.
    BitmapPtr mask = LoadBitmap(row.mask);
    ASSERT_TRUE(mask);
    const int w = mask->Width(), h = mask->Height();
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(mask->Pixel(x, 0), kWhite) << row.mask << " top edge at " << x;
        EXPECT_EQ(mask->Pixel(x, h - 1), kWhite) << row.mask << " bottom edge at " << x;
    }
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(mask->Pixel(0, y), kWhite) << row.mask << " left edge at " << y;
        EXPECT_EQ(mask->Pixel(w - 1, y), kWhite) << row.mask << " right edge at " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(AllSets, PieceBitmapTest, testing::ValuesIn(AllPieces()),
                         [](const testing::TestParamInfo<PieceRow>& info) {
                             // A test name suffix may hold only letters, digits and underscores
                             // and must be unique. The image names meet both conditions, as each
                             // row has its own.
                             return info.param.image;
                         });

// Sixty characters per colour, each its own picture.
TEST(PieceBitmaps, NoTwoCharactersShareAPicture) {
    // Maps the pixels of each picture seen so far to the name that first had them.
    std::map<std::vector<uint32_t>, std::string> seen;
    for (const PieceRow& row : AllPieces()) {
        BitmapPtr image = LoadBitmap(row.image), mask = LoadBitmap(row.mask);
        ASSERT_TRUE(image && mask);
        for (const Bitmap* bmp : {image.get(), mask.get()}) {
            std::vector<uint32_t> key(bmp->Data(), bmp->Data() + bmp->Width() * bmp->Height());
            // The width is part of the key because the pixel list alone does not tell shapes
            // apart: 2 x 6 and 3 x 4 bitmaps both have twelve pixels.
            key.push_back(uint32_t(bmp->Width()));
            const std::string& name = bmp == image.get() ? row.image : row.mask;
            // When the key is already present, emplace leaves the old entry alone, so fresh is
            // false and it->second names the earlier picture.
            const auto [it, fresh] = seen.emplace(std::move(key), name);
            // A white and a black piece of one character may share a mask, nothing else may.
            if (!fresh && bmp == mask.get()) {
                const std::string& other = it->second;
                // Dropping the last four characters removes colour and suffix: "AnimKgwh_m" and
                // "AnimKgbk_m" both become "AnimKg". A mask repeated by another character leaves a
                // different stem and fails.
                EXPECT_EQ(other.substr(0, other.size() - 4), name.substr(0, name.size() - 4))
                    << name << " repeats " << other;
            } else {
                EXPECT_TRUE(fresh) << name << " repeats " << it->second;
            }
        }
    }
}

struct SceneryRow {
    const char* name;
    int w, h;
};
constexpr SceneryRow kScenery[] = {
    {"ChessBoard", 794, 548}, {"BlackTile", 48, 48},     {"WhiteTile", 48, 48},
    {"HiBk", 48, 48},         {"HiWh", 48, 48},          {"Txt_HVC", 112, 12},
    {"Txt_HVH", 112, 12},     {"Txt_SUB", 112, 12},      {"DotPattern", 8, 8},
    {"WhCursor", 32, 32},     {"BKCursor", 32, 32},      {"ChessIcon", 32, 32},
    {"IntroScr", 320, 200},   {"CopyrightScr", 320, 50},
};

TEST(SceneryBitmaps, ResolveAtTheirSizes) {
    for (const SceneryRow& row : kScenery) {
        for (const std::string& name : {std::string(row.name), Upper(row.name)}) {
            BitmapPtr bmp = LoadBitmap(name);
            ASSERT_NE(bmp, nullptr) << name;
            EXPECT_EQ(bmp->Width(), row.w) << name;
            EXPECT_EQ(bmp->Height(), row.h) << name;
        }
    }
}

// The size of the smaller bitmap sets the region, whose top-left corner in the big one is (x0,
// y0).
bool SameRegion(const Bitmap& big, int x0, int y0, const Bitmap& small) {
    for (int y = 0; y < small.Height(); ++y)
        for (int x = 0; x < small.Width(); ++x)
            if (big.Pixel(x0 + x, y0 + y) != small.Pixel(x, y)) return false;
    return true;
}

// A square repainted with its plain tile must look exactly as the board drew it.
TEST(SceneryBitmaps, BoardSquaresAreTheTiles) {
    BitmapPtr board = LoadBitmap("ChessBoard");
    BitmapPtr dark = LoadBitmap("BlackTile"), light = LoadBitmap("WhiteTile");
    ASSERT_TRUE(board && dark && light);
    EXPECT_NE(*dark, *light);
    for (int s = 0; s < 64; ++s) {
        const int col = s % 8, row = s / 8;
        // Squares whose row and column add up to an even number are dark. Square 9 has row 1 and
        // column 1, so it is dark, and its tile is expected at (252, 76).
        const Bitmap& tile = (row + col) % 2 == 0 ? *dark : *light;
        EXPECT_TRUE(SameRegion(*board, 204 + 48 * col, 28 + 48 * row, tile)) << "square " << s;
    }
}

// Highlighted tiles differ from the plain ones and keep dark darker than light.
TEST(SceneryBitmaps, HighlightsStandOutAndKeepTheirShade) {
    // Adds up the red, green and blue parts of every pixel. The shifts bind tighter than the
    // masks, so no more brackets are needed. A 48 x 48 tile reaches at most 2304 x 765 = 1762560,
    // which fits a 32-bit long.
    auto brightness = [](const Bitmap& b) {
        long sum = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                const uint32_t p = b.Pixel(x, y);
                sum += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
            }
        return sum;
    };
    BitmapPtr dark = LoadBitmap("BlackTile"), light = LoadBitmap("WhiteTile");
    BitmapPtr hiDark = LoadBitmap("HiBk"), hiLight = LoadBitmap("HiWh");
    ASSERT_TRUE(dark && light && hiDark && hiLight);
    EXPECT_NE(*hiDark, *dark);
    EXPECT_NE(*hiLight, *light);
    EXPECT_LT(brightness(*hiDark), brightness(*hiLight));
}

// Captions carry the strip's own ground at their edges, so they sit in it without a seam.
TEST(SceneryBitmaps, CaptionsBlendIntoTheStrip) {
    BitmapPtr board = LoadBitmap("ChessBoard");
    ASSERT_TRUE(board);
    std::vector<std::vector<uint32_t>> pictures;
    for (const char* name : {"Txt_HVC", "Txt_HVH", "Txt_SUB"}) {
        BitmapPtr caption = LoadBitmap(name);
        ASSERT_TRUE(caption) << name;
        EXPECT_EQ(caption->Pixel(0, 0), board->Pixel(342, 425)) << name;
        // (111, 11) is the last pixel of a 112 x 12 caption, so the two checks cover opposite
        // corners against the strip at (342, 425).
        EXPECT_EQ(caption->Pixel(111, 11), board->Pixel(342 + 111, 425 + 11)) << name;
        // Copies 1344 pixels without asking the bitmap for its size, so it relies on the captions
        // having the 112 x 12 listed in kScenery.
        pictures.emplace_back(caption->Data(), caption->Data() + 112 * 12);
    }
    // All three pairs are compared, because two unequal pairs do not rule out that the remaining
    // pair is equal.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);
}

// Cursors and the icon: magenta is see-through; the arrow's tip is the hot spot at (0, 0).
TEST(SceneryBitmaps, CursorsAndIconUseMagentaForTransparency) {
    constexpr uint32_t kMagenta = 0xFF00FF;
    for (const char* name : {"WhCursor", "BKCursor", "ChessIcon"}) {
        BitmapPtr bmp = LoadBitmap(name);
        ASSERT_TRUE(bmp) << name;
        int nClear = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) nClear += bmp->Pixel(x, y) == kMagenta;
        // Of the 1024 pixels more than 256 must be clear, and at least one must not be, so neither
        // a solid block nor an empty picture passes.
        EXPECT_GT(nClear, 32 * 32 / 4) << name;
        EXPECT_LT(nClear, 32 * 32) << name;
        EXPECT_EQ(bmp->Pixel(31, 31), kMagenta) << name;
    }
    for (const char* name : {"WhCursor", "BKCursor"}) {
        BitmapPtr bmp = LoadBitmap(name);
        EXPECT_NE(bmp->Pixel(0, 0), kMagenta) << name << " has no tip at its hot spot";
    }
    EXPECT_NE(*LoadBitmap("WhCursor"), *LoadBitmap("BKCursor"));
}

}  // namespace
}  // namespace talvenor
