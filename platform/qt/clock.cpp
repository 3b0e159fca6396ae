// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host's clock: the tick count and the sleep of the busy waits.
#include <chrono>
#include <thread>

#include "platform/window.h"

namespace talvenor {

uint32_t GetTickCount() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Every drawing step has already been shown (WindowDc), so nothing waits to be flushed.
void Sleep(uint32_t nMilliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(nMilliseconds));
}

}  // namespace talvenor
