// SPDX-License-Identifier: GPL-3.0-or-later
// A piece carried with the left button held on the client's X11 window: the pointer asked about
// once a display frame on the window's own connection, so that nothing reaches Qt meanwhile,
// and Qt's motion hint waited on again while the pointer stands still.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <chrono>

#include "platform/qt/host_state.h"

namespace talvenor::qt {

namespace {

// Frames a carried piece may stand still before the carry waits on Qt's motion hint.
constexpr int kStillFrames = 4;

// Qt drops a move to where its last mouse event was. A carry leaves Qt's last one where the
// carry began, so the motion that ends a wait may be dropped, and with it the hint: the wait
// ends on the X event itself.
class WaitingCarryFilter : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        HostState& s = Host();
        if (!s.carried || !s.bCarryWaiting || type != "xcb_generic_event_t") return false;
        const Hwnd hwnd = s.carried->hwnd;
        X11Window* pX11 = LiveX11Of(hwnd);
        if (pX11 == nullptr) return false;
        if (const auto p = pX11->HeldMotion(message)) {
            const QPoint clamped = ClampToClient(*p);
            QueueMove(hwnd, kMkLButton, MakePointParam(clamped.x(), clamped.y()));
        }
        return false;
    }
};

}  // namespace

bool StartCarry(const HostState::PendingMove& m) {
    HostState& s = Host();
    X11Window* pX11 = LiveX11Of(m.hwnd);
    if (!(m.wParam & kMkLButton) || pX11 == nullptr || !pX11->HasOwnConnection() ||
        s.pMoveTimer == nullptr)
        return false;
    s.carried = m;
    s.bCarryWaiting = false;
    s.nStillFrames = 0;
    pX11->AskPointer(X11Window::Via::kOwn);
    pX11->Flush();
    s.pMoveTimer->start(kFrame);
    return true;
}

// The answer to the last frame's ask is delivered when the pointer moved, and the next ask goes
// out with the frame's blocks: the frame timer is the only wake-up of a carried piece.
void CarryFrame() {
    HostState& s = Host();
    const HostState::PendingMove m = *s.carried;
    X11Window* pX11 = LiveX11Of(m.hwnd);
    if (pX11 == nullptr) {
        s.carried.reset();
        return;
    }
    const auto pointer = pX11->TakePointer(X11Window::Via::kOwn);
    if (!pointer && pX11->Asking(X11Window::Via::kOwn)) {
        s.pMoveTimer->start(kFrame);  // not answered yet
        return;
    }
    if (!pointer || !pointer->bLeftDown) {
        // Whatever became of the button, Qt tells it: the release as an event, a release that
        // went elsewhere as a move without it. Its hint is re-armed for that move.
        EndCarry(m.hwnd);
        s.asked = m;
        pX11->AskPointer(X11Window::Via::kQt);
        s.pMoveTimer->start(kFrame);
        return;
    }
    const QPoint p = ClampToClient(pointer->p);
    const intptr_t lParam = MakePointParam(p.x(), p.y());
    s.nStillFrames = lParam != m.lParam ? 0 : s.nStillFrames + 1;
    if (s.nStillFrames >= kStillFrames) {
        // Standing still: the next move comes as Qt's motion event, its hint re-armed here.
        s.bCarryWaiting = true;
        pX11->AskPointer(X11Window::Via::kQt);
        return;
    }
    pX11->AskPointer(X11Window::Via::kOwn);
    s.pMoveTimer->start(kFrame);
    if (lParam != m.lParam) {
        s.tLastMove = std::chrono::steady_clock::now();
        s.carried->lParam = lParam;
        Dispatch(m.hwnd, kWmMouseMove, m.wParam, lParam);
    }
    // The ask goes out with the blocks drawn, or alone.
    if (X11Window* pStill = LiveX11Of(m.hwnd)) pStill->Flush();
}

bool CarryRunning() {
    const HostState& s = Host();
    return s.carried && !s.bCarryWaiting;
}

bool CarriedTo(Hwnd hwnd, uintptr_t wParam, intptr_t lParam) {
    const HostState& s = Host();
    return CarryRunning() && s.carried->hwnd == hwnd && s.carried->wParam == wParam &&
           s.carried->lParam == lParam;
}

void EndCarry(Hwnd hwnd) {
    HostState& s = Host();
    if (!s.carried || s.carried->hwnd != hwnd) return;
    s.carried.reset();
    s.bCarryWaiting = false;
    if (X11Window* pX11 = LiveX11Of(hwnd)) pX11->DropAsk(X11Window::Via::kOwn);
}

void InstallCarryFilter() {
    qApp->installNativeEventFilter(new WaitingCarryFilter);
}

}  // namespace talvenor::qt
