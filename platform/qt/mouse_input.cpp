// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host's mouse input: moves coalesced to one a display frame (with the pointer asked
// where the X server only hinted at a move), capture, confinement and a lost mouse.
#include <QRect>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "platform/qt/host_state.h"

namespace talvenor {

namespace qt {

namespace {

// About one refresh of the display.
constexpr auto kFrame = std::chrono::milliseconds(16);

}  // namespace

// With motion hints the event only said that the pointer moved: where it is now is asked
// (which lets the server tell the next move).
void DeliverMove() {
    HostState& s = Host();
    if (!s.pendingMove) return;
    HostState::PendingMove m = *s.pendingMove;
    s.pendingMove.reset();
    s.tLastMove = std::chrono::steady_clock::now();
    X11Window* pX11 = X11Of(m.hwnd);
    if (pX11 != nullptr && pX11->HasMotionHints()) {
        // The button state stays the events' own: a release is on its way as an event.
        const bool bHeld = m.wParam & kMkLButton;
        const auto pointer = pX11->QueryPointer();
        if (pointer && (bHeld || QRect(0, 0, kClientWidth, kClientHeight).contains(pointer->p))) {
            const QPoint p = ClampToClient(pointer->p);
            m.lParam = MakePointParam(p.x(), p.y());
        }
    }
    Dispatch(m.hwnd, kWmMouseMove, m.wParam, m.lParam);
}

// The pointer reports moves far more often than the screen can show them; each move draws the
// held piece once more.
void QueueMove(Hwnd hwnd, uintptr_t wParam, intptr_t lParam) {
    HostState& s = Host();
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
