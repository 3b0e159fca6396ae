// SPDX-License-Identifier: GPL-3.0-or-later
// Periodic timers on std::thread: each sleeps until its next absolute deadline, so the period does
// not drift with the callback's own running time.
#include "platform/timer.h"

#include <sys/prctl.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace talvenor {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kPeriodMin = 1;
constexpr uint32_t kPeriodMax = 1000000;
// A timer more than this late (a suspended machine, a stopped process) starts a fresh schedule
// instead of calling back for every deadline it missed.
constexpr auto kMaxLag = std::chrono::milliseconds(100);
// The kernel may defer a sleeping thread's wake-up by its timer slack (50 us by default).
constexpr unsigned long kTimerSlackNs = 1000;

struct TimerRecord {
    uint32_t uId = 0;
    TimerProc proc = nullptr;
    void* pContext = nullptr;
    Clock::duration period;
    bool bManual = false;
    uint32_t uPeriodMs = 0;     // manual timers: their period
    uint32_t uUntilNextMs = 0;  // and the milliseconds to their next call
    std::mutex mutex;           // guards bStop for the sleeping thread
    std::condition_variable wake;
    bool bStop = false;
    std::thread thread;
};

struct Registry {
    std::mutex mutex;
    std::map<uint32_t, std::shared_ptr<TimerRecord>> timers;
    uint32_t uLastId = 0;
    bool bManual = false;
};

// Never destroyed: a timer still armed at exit keeps a valid registry to the end.
Registry& Timers() {
    static auto* r = new Registry;
    return *r;
}

void RunTimer(std::shared_ptr<TimerRecord> t, Clock::time_point next) {
    prctl(PR_SET_TIMERSLACK, kTimerSlackNs, 0, 0, 0);
    prctl(PR_SET_NAME, kThreadName, 0, 0, 0);
    std::unique_lock<std::mutex> lock(t->mutex);
    for (;;) {
        if (t->wake.wait_until(lock, next, [&] { return t->bStop; })) return;
        lock.unlock();
        t->proc(t->uId, t->pContext);
        lock.lock();
        next += t->period;
        const Clock::time_point now = Clock::now();
        if (now - next > kMaxLag) next = now + t->period;
    }
}

}  // namespace

void TimeGetDevCaps(TimeCaps* pCaps) {
    pCaps->wPeriodMin = kPeriodMin;
    pCaps->wPeriodMax = kPeriodMax;
}

uint32_t TimeSetEventAfter(uint32_t uFirstDelay, uint32_t uPeriod, TimerProc proc, void* pContext) {
    if (uPeriod == 0 || proc == nullptr) return 0;
    if (uFirstDelay == 0) uFirstDelay = uPeriod;
    Registry& r = Timers();
    auto t = std::make_shared<TimerRecord>();
    t->proc = proc;
    t->pContext = pContext;
    t->period = std::chrono::milliseconds(uPeriod);
    t->uPeriodMs = uPeriod;
    t->uUntilNextMs = uFirstDelay;
    std::lock_guard<std::mutex> lock(r.mutex);
    do ++r.uLastId;
    while (r.uLastId == 0 || r.timers.count(r.uLastId) != 0);
    t->uId = r.uLastId;
    t->bManual = r.bManual;
    if (!t->bManual) {
        // Started under the registry lock, so a kill from the first callback finds `thread` set.
        try {
            t->thread =
                std::thread(RunTimer, t, Clock::now() + std::chrono::milliseconds(uFirstDelay));
        } catch (const std::system_error&) {
            return 0;
        }
    }
    r.timers.emplace(t->uId, t);
    return t->uId;
}

void TimeKillEvent(uint32_t uTimerId) {
    Registry& r = Timers();
    std::shared_ptr<TimerRecord> t;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.timers.find(uTimerId);
        if (it == r.timers.end()) return;
        t = it->second;
        r.timers.erase(it);
    }
    {
        std::lock_guard<std::mutex> lock(t->mutex);
        t->bStop = true;
    }
    t->wake.notify_all();
    if (t->bManual) return;
    if (t->thread.get_id() == std::this_thread::get_id())
        t->thread.detach();  // inside its own callback: the thread ends when the callback returns
    else
        t->thread.join();
}

void SetManualTimers(bool bManual) {
    Registry& r = Timers();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.bManual = bManual;
}

int FireManualTimers() {
    Registry& r = Timers();
    std::vector<std::shared_ptr<TimerRecord>> armed;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        for (const auto& [uId, t] : r.timers)
            if (t->bManual) armed.push_back(t);
    }
    int nRan = 0;
    for (const auto& t : armed) {
        {
            // A callback that ran earlier in this round may have killed this one.
            std::lock_guard<std::mutex> lock(t->mutex);
            if (t->bStop || --t->uUntilNextMs > 0) continue;
            t->uUntilNextMs = t->uPeriodMs;
        }
        t->proc(t->uId, t->pContext);
        ++nRan;
    }
    return nRan;
}

int ArmedTimerCount() {
    Registry& r = Timers();
    std::lock_guard<std::mutex> lock(r.mutex);
    return int(r.timers.size());
}

}  // namespace talvenor
