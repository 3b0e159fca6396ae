// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host while a handler keeps the window busy: clicks and keys made meanwhile dropped once
// it is done, waits that keep the windows shown, and the display's refresh rate that paces a
// glide.
#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <memory>

#include "platform/qt/qt_host.h"

namespace talvenor {

namespace {

struct ClickClock {
    // Input events carry the window system's time; the smallest lag yet seen between that time
    // and the tick count at arrival is the offset between the two clocks.
    bool bOffsetKnown = false;
    uint32_t nOffset = 0;
    // Clicks and keys on the main window made up to this tick are dropped (DiscardInput).
    bool bDiscarding = false;
    uint32_t nDiscardUpTo = 0;
};

ClickClock& Clicks() {
    static ClickClock clock;
    return clock;
}

// The tick count at which an input event was made, from its window system time (0: unknown,
// taken as now). Only the window system's own events set the clocks' offset.
uint32_t TickOfInput(const QInputEvent* e) {
    const uint32_t nNow = GetTickCount();
    const auto nTime = uint32_t(e->timestamp());
    if (nTime == 0) return nNow;
    const uint32_t nLag = nNow - nTime;
    ClickClock& c = Clicks();
    if (e->spontaneous() && (!c.bOffsetKnown || int32_t(nLag - c.nOffset) < 0)) {
        c.nOffset = nLag;
        c.bOffsetKnown = true;
    }
    return c.bOffsetKnown ? nTime + c.nOffset : nNow;
}

constexpr QEvent::Type kDroppedTypes[] = {
    QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
    QEvent::KeyPress,         QEvent::KeyRelease,         QEvent::ShortcutOverride,
};

// Whether o is the main window or a widget in it (client area, menu bar).
bool OnMainWindow(const QObject* o) {
    const Hwnd main = qt::MainWindow();
    if (main == nullptr || main->frame.isNull()) return false;
    if (const auto* w = qobject_cast<const QWidget*>(o)) return w->window() == main->frame;
    return o == static_cast<const QObject*>(main->frame->windowHandle());
}

// Whether e is a press or release of a button or key on the main window made up to the last
// DiscardInput: it waited in the queue while a handler ran. Every mouse and key event keeps the
// clocks' offset current; moves are never dropped (with motion hints the next one comes only
// once a move has been answered).
bool IsStaleInput(const QObject* o, const QEvent* e) {
    const QEvent::Type type = e->type();
    const bool bDroppable = std::find(std::begin(kDroppedTypes), std::end(kDroppedTypes), type) !=
                            std::end(kDroppedTypes);
    if (!bDroppable && type != QEvent::MouseMove) return false;
    const uint32_t nTick = TickOfInput(static_cast<const QInputEvent*>(e));
    const ClickClock& c = Clicks();
    return bDroppable && c.bDiscarding && int32_t(nTick - c.nDiscardUpTo) <= 0 && OnMainWindow(o);
}

// Stale input is dropped before anything else sees it, the accessibility bridge included: while
// a screen reader listens, the bridge holds every key back to ask it first, then posts a copy
// without the window system's time, which could not be told from a key pressed just now.
class HostApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* o, QEvent* e) override {
        if (!IsStaleInput(o, e)) return QApplication::notify(o, e);
        // A key's shortcut (Ctrl+Q, a menu's Alt+letter) is tried first: taking its override
        // sends the key on as a plain press, which is dropped in turn.
        if (e->type() == QEvent::ShortcutOverride) e->accept();
        return true;
    }
};

}  // namespace

namespace qt {

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
    return std::make_unique<HostApplication>(argc, argv);
}

}  // namespace qt

void DiscardInput(Hwnd hwnd) {
    if (hwnd == nullptr || hwnd != qt::MainWindow()) return;
    Clicks().bDiscarding = true;
    Clicks().nDiscardUpTo = GetTickCount();
}

// A loop of its own that leaves input in the queue: exposures are painted from the surface and
// activation is dispatched; posted messages wait for the handler, as always.
void WaitShowingWindows(uint32_t nMilliseconds) {
    if (qApp == nullptr) {
        Sleep(nMilliseconds);
        return;
    }
    if (qt::PassFakeTime(nMilliseconds)) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(nMilliseconds), Qt::PreciseTimer, &loop,
                       &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

uint32_t GetDisplayRefreshRate() {
    constexpr uint32_t kUnknownRate = 60;
    const Hwnd main = qt::MainWindow();
    const QScreen* screen = main != nullptr && !main->frame.isNull()
                                ? main->frame->screen()
                                : QGuiApplication::primaryScreen();
    const qreal rate = screen != nullptr ? screen->refreshRate() : 0;
    return rate >= 1 ? uint32_t(std::lround(rate)) : kUnknownRate;
}

}  // namespace talvenor
