// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host's clock: the tick count and the sleep of the busy waits, and the fake clock tests
// put in their place.
#include <chrono>
#include <thread>

#include "platform/qt/host_state.h"
#include "platform/window.h"

namespace talvenor {

namespace qt {

void SetFakeClock(bool bFake) {
    Host().bFakeClock = bFake;
}

bool PassFakeTime(uint32_t nMilliseconds) {
    HostState& s = Host();
    if (!s.bFakeClock) return false;
    s.nFakeClockAhead += nMilliseconds;
    return true;
}

}  // namespace qt

uint32_t GetTickCount() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) +
           qt::Host().nFakeClockAhead;
}

// Every drawing step has already been shown (WindowDc), so nothing waits to be flushed.
void Sleep(uint32_t nMilliseconds) {
    if (qt::PassFakeTime(nMilliseconds)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(nMilliseconds));
}

}  // namespace talvenor
