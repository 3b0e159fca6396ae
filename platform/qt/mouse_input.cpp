// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host's mouse input: moves coalesced to one a display frame (with the pointer asked about,
// unwaited, where the X server only hints at moves, and a carry for a held piece), capture,
// confinement and a lost mouse.
#include <QRect>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "platform/qt/host_state.h"

namespace talvenor {

namespace qt {

// With motion hints the server tells one move and then nothing until the pointer is asked about:
// each delivered move asks, never waiting for the answer, and the next frame takes the next
// move's event or, when none came, the answer (where the pointer came to rest). A move with the
// left button held starts a carry instead, where the window has a connection of its own.
void DeliverMove() {
    HostState& s = Host();
    const auto now = std::chrono::steady_clock::now();
    if (s.pendingMove) {
        const HostState::PendingMove m = *s.pendingMove;
        s.pendingMove.reset();
        s.asked.reset();
        if (s.carried) EndCarry(s.carried->hwnd);
        s.tLastMove = now;
        Dispatch(m.hwnd, kWmMouseMove, m.wParam, m.lParam);
        X11Window* pX11 = LiveX11Of(m.hwnd);
        if (pX11 != nullptr && pX11->HasMotionHints() && !StartCarry(m)) {
            pX11->AskPointer(X11Window::Via::kQt);
            s.asked = m;
            if (s.pMoveTimer != nullptr) s.pMoveTimer->start(kFrame);
        }
        return;
    }
    if (CarryRunning()) {
        CarryFrame();
        return;
    }
    if (!s.asked) return;
    HostState::PendingMove m = *s.asked;
    X11Window* pX11 = LiveX11Of(m.hwnd);
    if (pX11 == nullptr) {
        s.asked.reset();
        return;
    }
    const auto pointer = pX11->TakePointer(X11Window::Via::kQt);
    if (!pointer && pX11->Asking(X11Window::Via::kQt)) {
        if (s.pMoveTimer != nullptr) s.pMoveTimer->start(kFrame);  // not answered yet
        return;
    }
    s.asked.reset();
    // The button state stays the events' own: a release is on its way as an event.
    const bool bHeld = m.wParam & kMkLButton;
    if (!pointer || !(bHeld || QRect(0, 0, kClientWidth, kClientHeight).contains(pointer->p)))
        return;
    const QPoint p = ClampToClient(pointer->p);
    const intptr_t lParam = MakePointParam(p.x(), p.y());
    if (lParam == m.lParam) return;  // at rest where the last move left it
    s.tLastMove = now;
    Dispatch(m.hwnd, kWmMouseMove, m.wParam, lParam);
}

void EndMoves(Hwnd hwnd) {
    HostState& s = Host();
    if (s.pendingMove && s.pendingMove->hwnd == hwnd) s.pendingMove.reset();
    if (s.asked && s.asked->hwnd == hwnd) s.asked.reset();
    EndCarry(hwnd);
}

// The pointer reports moves far more often than the screen can show them; each move draws the
// held piece once more.
void QueueMove(Hwnd hwnd, uintptr_t wParam, intptr_t lParam) {
    HostState& s = Host();
    if (CarriedTo(hwnd, wParam, lParam)) return;  // the carry is there already
    s.pendingMove = HostState::PendingMove{hwnd, wParam, lParam};
    const auto elapsed = std::chrono::steady_clock::now() - s.tLastMove;
    if (elapsed >= kFrame || s.pMoveTimer == nullptr) {
        DeliverMove();
        return;
    }
    if (!s.pMoveTimer->isActive())
        s.pMoveTimer->start(std::chrono::ceil<std::chrono::milliseconds>(kFrame - elapsed));
}

void InstallMoveTimer() {
    HostState& s = Host();
    s.pMoveTimer = new QTimer(s.app.get());
    s.pMoveTimer->setSingleShot(true);
    s.pMoveTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(s.pMoveTimer, &QTimer::timeout, DeliverMove);
}

QPoint ClampToClient(QPoint p) {
    if (!Host().bConfined) return p;
    return QPoint(std::clamp(p.x(), 0, kClientWidth - 1), std::clamp(p.y(), 0, kClientHeight - 1));
}

void LoseMouse() {
    HostState& s = Host();
    // A handler's own modal box takes the mouse too; that handler releases it itself.
    if (s.captured == nullptr || s.nDepth > 0 || s.nModal > 0) return;
    Hwnd hwnd = s.captured;
    s.captured = nullptr;
    EndCarry(hwnd);
    Dispatch(hwnd, kWmCancelMode, 0, 0);
}

}  // namespace qt

// Qt keeps sending a widget its mouse events while a button pressed on it is held; the capture
// is only remembered, so that losing the mouse can be told to the window that holds it.
void SetCapture(Hwnd hwnd) {
    qt::Host().captured = hwnd;
}

void ReleaseCapture() {
    qt::Host().captured = nullptr;
}

void ClipCursorToClient(Hwnd, bool bConfine) {
    qt::Host().bConfined = bConfine;
}

}  // namespace talvenor
