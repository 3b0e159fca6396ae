// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host while a handler keeps the window busy: clicks made meanwhile dropped once it is
// done, waits that keep the windows shown, and the display's refresh rate that paces a glide.
#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cmath>

#include "platform/qt/qt_host.h"

namespace talvenor {

namespace {

struct ClickClock {
    // Input events carry the window system's time; the smallest lag yet seen between that time
    // and the tick count at arrival is the offset between the two clocks.
    bool bOffsetKnown = false;
    uint32_t nOffset = 0;
    // Clicks on the main window made up to this tick are dropped (DiscardMouseInput).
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

// Drops the presses and releases on the main window (client area and menu bar) made up to the
// last DiscardMouseInput: they waited in the queue while a handler ran. Every mouse event
// keeps the clocks' offset current; moves are never dropped (with motion hints the next one
// comes only once a move has been answered).
class StaleClickFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
            return false;
        const uint32_t nTick = TickOfInput(static_cast<const QInputEvent*>(e));
        const ClickClock& c = Clicks();
        if (type == QEvent::MouseMove || !c.bDiscarding || int32_t(nTick - c.nDiscardUpTo) > 0)
            return false;
        const auto* w = qobject_cast<const QWidget*>(o);
        const Hwnd main = qt::MainWindow();
        return w != nullptr && main != nullptr && !main->frame.isNull() &&
               w->window() == main->frame;
    }
};

}  // namespace

namespace qt {

void InstallStaleClickFilter() {
    qApp->installEventFilter(new StaleClickFilter(qApp));
}

}  // namespace qt

void DiscardMouseInput(Hwnd hwnd) {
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
