// SPDX-License-Identifier: GPL-3.0-or-later
// The art pack the build embeds: "TVPK", an entry count, then per entry a name and its bytes
// (each as a little-endian 32-bit length followed by the data).
#ifndef PLATFORM_RESOURCE_PACK_H
#define PLATFORM_RESOURCE_PACK_H

#include <cstdint>

namespace talvenor {

// ---- the embedded pack (resource_pack.S) ----------------------------------------------------
extern "C" const uint8_t talvenor_pack_begin[];
extern "C" const uint8_t talvenor_pack_end[];

}  // namespace talvenor

#endif  // PLATFORM_RESOURCE_PACK_H
