// SPDX-License-Identifier: GPL-3.0-or-later
// Resources compiled into the program: bitmaps, cursors, the icon and data files, found by name
// ignoring case in the art pack the build embeds.
#ifndef PLATFORM_RESOURCES_H
#define PLATFORM_RESOURCES_H

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/raster.h"

namespace talvenor {

// The raw bytes of a resource, empty when no resource has that name.
std::span<const uint8_t> FindResource(std::string_view name);
// A fresh copy of a bitmap resource, the copy drawn for the user's language ("<name>@<language>")
// where there is one; null when the name is unknown or the data is not a bitmap.
BitmapPtr LoadBitmap(std::string_view name);
// Decodes an uncompressed 24- or 32-bit BMP file; null when the bytes are not one.
BitmapPtr DecodeBmp(std::span<const uint8_t> bytes);
// Reads the resource pack layout; false when it is malformed. Used by FindResource and tests.
bool PackIsWellFormed(std::span<const uint8_t> pack);

}  // namespace talvenor

#endif  // PLATFORM_RESOURCES_H
