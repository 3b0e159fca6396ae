// SPDX-License-Identifier: GPL-3.0-or-later
// Looks resources up by name in the embedded pack and decodes its BMP files.
#include "platform/resources.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/ascii_case.h"
#include "platform/resource_pack.h"
#include "platform/translation.h"

namespace talvenor {

namespace {

// Indexes the embedded pack by lower-cased name and turns BMP bytes into bitmaps. WalkPack alone
// knows the pack layout: Index runs it once to build the lookup table, and PackIsWellFormed runs
// it with a callback that does nothing. LoadBitmap passes what FindResource returns to DecodeBmp,
// which turns the empty span of a failed lookup into null. The spans handed out point into the
// pack itself.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Walks the pack; calls f(name, bytes) per entry. False when the layout is broken.
template <typename F>
bool WalkPack(std::span<const uint8_t> pack, F&& f) {
    if (pack.size() < 8 || std::memcmp(pack.data(), "TVPK", 4) != 0) return false;
    const uint32_t nCount = ReadU32(pack.data() + 4);
    size_t n = 8;
    for (uint32_t i = 0; i < nCount; ++i) {
        // n never passes pack.size(), so the subtraction cannot wrap, and comparing with what
        // remains avoids an overflowing sum. A first entry with a 1-byte name and 3 data bytes
        // moves n from 8 to 8 + 4 + 1 + 4 + 3 = 20.
        if (pack.size() - n < 4) return false;
        const uint32_t nName = ReadU32(pack.data() + n);
        n += 4;
        if (pack.size() - n < size_t(nName) + 4) return false;
        std::string_view name(reinterpret_cast<const char*>(pack.data() + n), nName);
        n += nName;
        const uint32_t nData = ReadU32(pack.data() + n);
        n += 4;
        if (pack.size() - n < nData) return false;
        f(name, pack.subspan(n, nData));
        n += nData;
    }
    return true;
}

const std::unordered_map<std::string, std::span<const uint8_t>>& Index() {
    static const auto index = [] {
        std::unordered_map<std::string, std::span<const uint8_t>> m;
        const std::span<const uint8_t> pack(talvenor_pack_begin,
                                            size_t(talvenor_pack_end - talvenor_pack_begin));
        // Entries read before a broken one stay in the index. Of names that differ only in case,
        // emplace keeps the first.
        WalkPack(pack, [&](std::string_view name, std::span<const uint8_t> data) {
            m.emplace(AsciiLower(name), data);
        });
        return m;
    }();
    return index;
}

}  // namespace

bool PackIsWellFormed(std::span<const uint8_t> pack) {
    return WalkPack(pack, [](std::string_view, std::span<const uint8_t>) {});
}

std::span<const uint8_t> FindResource(std::string_view name) {
    const auto& index = Index();
    const auto it = index.find(AsciiLower(name));
    return it == index.end() ? std::span<const uint8_t>{} : it->second;
}

BitmapPtr DecodeBmp(std::span<const uint8_t> b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return nullptr;
    const uint32_t nOffset = ReadU32(&b[10]);
    const int32_t nWidth = int32_t(ReadU32(&b[18]));
    const int32_t nRawHeight = int32_t(ReadU32(&b[22]));
    const uint16_t nBits = uint16_t(b[28] | b[29] << 8);
    const uint32_t nCompression = ReadU32(&b[30]);
    // The lower height bound also keeps the negation below from overflowing.
    if (nWidth <= 0 || nRawHeight == 0 || nWidth > 8192 || nRawHeight > 8192 ||
        nRawHeight < -8192 || (nBits != 24 && nBits != 32) ||
        (nCompression != 0 && !(nCompression == 3 && nBits == 32)))
        return nullptr;
    const bool bTopDown = nRawHeight < 0;
    const int32_t nHeight = bTopDown ? -nRawHeight : nRawHeight;
    const size_t nBytesPerPixel = nBits / 8;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, so the stride
    // is 16.
    const size_t nStride = (size_t(nWidth) * nBytesPerPixel + 3) & ~size_t(3);
    if (nOffset > b.size() || b.size() - nOffset < nStride * size_t(nHeight)) return nullptr;
    auto pBitmap = std::make_unique<Bitmap>(nWidth, nHeight);
    for (int32_t y = 0; y < nHeight; ++y) {
        // A positive height means the bottom row is stored first: with height 3, output row 0
        // comes from stored row 2.
        const uint8_t* pRow = &b[nOffset + nStride * size_t(bTopDown ? y : nHeight - 1 - y)];
        uint32_t* pOut = pBitmap->Row(y);
        for (int32_t x = 0; x < nWidth; ++x) {
            const uint8_t* p = pRow + size_t(x) * nBytesPerPixel;
            // Bytes are taken as blue, green, red; a 32-bit pixel's fourth byte is dropped.
            pOut[x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    }
    return pBitmap;
}

BitmapPtr LoadBitmap(std::string_view name) {
    const std::string language = CatalogueLanguage();
    if (!language.empty()) {
        const std::span<const uint8_t> translated =
            FindResource(std::string(name) + "@" + language);
        // Once a translated entry is found its result is final, even when it decodes to null.
        if (!translated.empty()) return DecodeBmp(translated);
    }
    return DecodeBmp(FindResource(name));
}

}  // namespace talvenor
