// SPDX-License-Identifier: GPL-3.0-or-later
// The one window-host service the fuzz target reaches (the log's time prefix), so that the
// target needs neither backend.
#include <chrono>

#include "platform/window.h"

namespace talvenor {

uint32_t GetTickCount() {
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

}  // namespace talvenor
