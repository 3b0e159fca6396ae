// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host's message queue: dispatch counted by depth, posted messages and the paint
// delivered one per turn of the event loop once no handler or modal loop runs, and the loop.
#include <QApplication>
#include <QTimer>

#include "platform/menu.h"
#include "platform/qt/host_state.h"

namespace talvenor {

namespace qt {

HostState& Host() {
    static auto* s = new HostState;
    return *s;
}

void HostState::Teardown() {
    cursors.clear();
    for (auto& w : mainWindows) delete w->frame.data();
    main = nullptr;
    queue.clear();
    pMoveTimer = nullptr;  // a child of the application
    app.reset();
}

namespace {

bool CanDeliver() {
    const HostState& s = Host();
    return s.nDepth == 0 && s.nModal == 0 && !s.bQuit;
}

// Delivers one queued message (the paint last, when nothing else waits) per turn of the event
// loop, so input and screen updates interleave with posted work.
void Drain() {
    HostState& s = Host();
    s.bDrainScheduled = false;
    if (!CanDeliver()) return;  // rescheduled when the handler or modal loop ends
    if (!s.queue.empty()) {
        const PostedMessage m = s.queue.front();
        s.queue.pop_front();
        Dispatch(m.hwnd, m.msg, m.wParam, m.lParam);
    } else if (s.bPaintPending) {
        s.bPaintPending = false;
        if (s.main != nullptr) Dispatch(s.main, kWmPaint, 0, 0);
    }
    ScheduleDrain();
}

}  // namespace

void ScheduleDrain() {
    HostState& s = Host();
    if (s.bDrainScheduled || !s.app) return;
    if (s.queue.empty() && !s.bPaintPending) return;
    s.bDrainScheduled = true;
    QTimer::singleShot(0, s.app.get(), Drain);
}

intptr_t Dispatch(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (hwnd == nullptr || hwnd->proc == nullptr) return 0;
    if (hwnd->bDestroyed && msg != kWmDestroy) return 0;
    HostState& s = Host();
    // A move still waiting for its frame happened before this message.
    if (msg != kWmMouseMove && s.nDepth == 0) DeliverMove();
    ++s.nDepth;
    const intptr_t r = hwnd->proc(hwnd, msg, wParam, lParam);
    --s.nDepth;
    if (s.nDepth == 0) {
        // Check marks are set straight on the model; show them once the handler is done.
        if (hwnd == s.main && msg != kWmMouseMove && !hwnd->bDestroyed) DrawMenuBar(hwnd);
        ScheduleDrain();
    }
    return r;
}

void ForgetWindow(Hwnd hwnd) {
    std::erase_if(Host().queue, [hwnd](const PostedMessage& m) { return m.hwnd == hwnd; });
}

void EnterModal() {
    ++Host().nModal;
}

void LeaveModal() {
    --Host().nModal;
    ScheduleDrain();
}

}  // namespace qt

int RunMessageLoop() {
    qt::HostState& s = qt::Host();
    if (!s.app) return 0;
    if (s.bQuit) return s.nQuitCode;
    qt::ScheduleDrain();
    const int nCode = QApplication::exec();
    s.Teardown();
    return s.bQuit ? s.nQuitCode : nCode;
}

void PostQuitMessage(int nExitCode) {
    qt::HostState& s = qt::Host();
    s.bQuit = true;
    s.nQuitCode = nExitCode;
    if (s.app) QCoreApplication::exit(nExitCode);
}

void PostMessage(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (hwnd == nullptr || hwnd->bDestroyed) return;
    qt::Host().queue.push_back({hwnd, msg, wParam, lParam});
    qt::ScheduleDrain();
}

void InvalidateRect(Hwnd hwnd, const Rect*) {
    if (hwnd == nullptr || hwnd->bDestroyed) return;
    if (hwnd->kind == WindowObject::Kind::Dialog) {
        if (!hwnd->client.isNull()) hwnd->client->update();
        return;
    }
    qt::Host().bPaintPending = true;
    qt::ScheduleDrain();
}

}  // namespace talvenor
