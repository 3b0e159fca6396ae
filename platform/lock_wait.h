// SPDX-License-Identifier: GPL-3.0-or-later
// Taking a lock that may never come free: trying for a while, then giving up.
#ifndef PLATFORM_LOCK_WAIT_H
#define PLATFORM_LOCK_WAIT_H

#include <chrono>
#include <thread>

namespace talvenor {

// Takes m when it comes free within `wait`, trying every millisecond; false when it did not.
// (No timed lock: ThreadSanitizer does not see the one std::timed_mutex takes.)
template <typename Lockable>
bool TryLockWithin(Lockable& m, std::chrono::milliseconds wait) {
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    while (!m.try_lock()) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace talvenor

#endif  // PLATFORM_LOCK_WAIT_H
