// SPDX-License-Identifier: GPL-3.0-or-later
// Resources by name: case-insensitive lookup, BMP decoding and malformed input.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/resource_pack.h"
#include "platform/resources.h"

namespace talvenor {
namespace {

// Looks up embedded resources by name, then feeds cut or altered copies of the pack and of one
// bitmap to the functions that read them, which must answer with false or a null bitmap.
TEST(Resources, NamesIgnoreCase) {
    const BitmapPtr a = LoadBitmap("ChessBoard");
    const BitmapPtr b = LoadBitmap("CHESSBOARD");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->Width(), 794);
    EXPECT_EQ(a->Height(), 548);
    EXPECT_EQ(*a, *b);
}

TEST(Resources, UnknownNameGivesNoBitmap) {
    EXPECT_EQ(LoadBitmap("NoSuchBitmap"), nullptr);
    EXPECT_EQ(LoadBitmap(""), nullptr);
    EXPECT_TRUE(FindResource("NoSuchBitmap").empty());
}

TEST(Resources, EmbeddedPackIsWellFormed) {
    const std::span<const uint8_t> pack(talvenor_pack_begin,
                                        size_t(talvenor_pack_end - talvenor_pack_begin));
    EXPECT_TRUE(PackIsWellFormed(pack));
    // The cuts run from no bytes at all to a single byte missing at the end.
    for (size_t n : {size_t(0), size_t(7), pack.size() / 2, pack.size() - 1})
        EXPECT_FALSE(PackIsWellFormed(pack.first(n))) << "cut at " << n;
}

TEST(Resources, MalformedBitmapsAreRefused) {
    const std::span<const uint8_t> tile = FindResource("BlackTile");
    ASSERT_FALSE(tile.empty());
    // The undamaged tile has to decode first, or the refusals below would prove nothing.
    ASSERT_TRUE(DecodeBmp(tile));
    std::vector<uint8_t> bytes(tile.begin(), tile.end());
    struct Damage {
        const char* pszName;
        size_t nOffset;
        uint8_t nValue;
        size_t nKeep;
    };
    // In a BMP file, offset 28 starts the bit count and offset 30 the compression. Rows that only
    // shorten the data write 'B' at 0, the byte already there.
    const Damage damages[] = {
        {"not a BMP", 0, 'X', bytes.size()},
        {"truncated pixels", 0, 'B', bytes.size() - 10},
        {"8-bit depth", 28, 8, bytes.size()},
        {"RLE compression", 30, 1, bytes.size()},
        {"header only", 0, 'B', 20},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> b = bytes;
        b[d.nOffset] = d.nValue;
        b.resize(d.nKeep);
        EXPECT_EQ(DecodeBmp(b), nullptr) << d.pszName;
    }
}

}  // namespace
}  // namespace talvenor
