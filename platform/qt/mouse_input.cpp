// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host's mouse input: moves coalesced to one a display frame (with the pointer asked about,
// unwaited, where the X server only hints at moves), capture, confinement and a lost mouse.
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

// With motion hints the server tells one move and then nothing until the pointer is asked about:
// each delivered move asks, never waiting for the answer, and the next frame takes the next
// move's event or, when none came, the answer (where the pointer came to rest).
void DeliverMove() {
    HostState& s = Host();
    const auto now = std::chrono::steady_clock::now();
    if (s.pendingMove) {
        const HostState::PendingMove m = *s.pendingMove;
        s.pendingMove.reset();
        s.asked.reset();
        s.tLastMove = now;
        Dispatch(m.hwnd, kWmMouseMove, m.wParam, m.lParam);
        X11Window* pX11 = m.hwnd->bDestroyed ? nullptr : X11Of(m.hwnd);
        if (pX11 != nullptr && pX11->HasMotionHints()) {
            pX11->AskPointer();
            s.asked = m;
            if (s.pMoveTimer != nullptr) s.pMoveTimer->start(kFrame);
        }
        return;
    }
    if (!s.asked) return;
    HostState::PendingMove m = *s.asked;
    X11Window* pX11 = m.hwnd->bDestroyed ? nullptr : X11Of(m.hwnd);
    if (pX11 == nullptr) {
        s.asked.reset();
        return;
    }
    const auto pointer = pX11->TakePointer();
    if (!pointer && pX11->Asking()) {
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
