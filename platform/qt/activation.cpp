// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host's activation: the application's active state told to the main window, the main
// window brought forward with the keyboard, and a modal box minimized and shown again with the
// main window.
#include <QtGui/qguiapplication_platform.h>
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/qt/host_state.h"

namespace talvenor {

namespace qt {

namespace {

void OnApplicationState(Qt::ApplicationState state) {
    HostState& s = Host();
    const int bActive = state == Qt::ApplicationActive ? 1 : 0;
    if (!bActive) LoseMouse();
    if (s.main == nullptr || bActive == s.nLastActive) return;
    s.nLastActive = bActive;
    Dispatch(s.main, kWmActivateApp, uintptr_t(bActive), 0);
}

// On X11 a focus request carries the time of the last event the program saw, and the server
// ignores it when someone else took the focus later, as the start that signals us just did.
// A request with the current time is always granted. libxcb is already loaded by Qt's X11
// plugin; it is looked up rather than linked so that other platforms need nothing.
void TakeKeyboard(QWidget* w) {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    void* lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (lib == nullptr) return;
    auto setFocus =
        reinterpret_cast<decltype(&xcb_set_input_focus)>(dlsym(lib, "xcb_set_input_focus"));
    auto flush = reinterpret_cast<decltype(&xcb_flush)>(dlsym(lib, "xcb_flush"));
    if (setFocus != nullptr && flush != nullptr) {
        setFocus(x11->connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(w->winId()),
                 XCB_CURRENT_TIME);
        flush(x11->connection());
    }
    dlclose(lib);
#else
    (void)w;
#endif
}

// While a modal box is open the program minimizes as a whole, as window managers offer it on
// every window (openbox draws a minimize button on each box and takes the box's owner with it):
// a box minimized takes the main window along, and the main window shown again brings the box
// back in front of it, so that neither is left hidden behind the other.
class MinimizeTogether : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::WindowStateChange || Host().nModal == 0) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || !w->isWindow()) return false;
        const bool bMinimized = w->isMinimized();
        QTimer::singleShot(0, this, [bMinimized] {
            Hwnd main = Host().main;
            QWidget* modal = QApplication::activeModalWidget();
            if (main == nullptr || main->frame.isNull() || modal == nullptr) return;
            QWidget* frame = main->frame;
            if (bMinimized) {
                if (!frame->isMinimized()) frame->showMinimized();
                if (!modal->isMinimized()) modal->showMinimized();
            } else if (!frame->isMinimized()) {
                if (modal->isMinimized()) modal->showNormal();
                modal->raise();
                modal->activateWindow();
            }
        });
        return false;
    }
};

}  // namespace

void InstallActivation() {
    HostState& s = Host();
    QObject::connect(s.app.get(), &QGuiApplication::applicationStateChanged, OnApplicationState);
    s.app->installEventFilter(new MinimizeTogether(s.app.get()));
}

void WaitForMainWindowPlaced() {
    Hwnd h = Host().main;
    if (h == nullptr || h->frame.isNull() || !h->frame->isVisible()) return;
    QWindow* window = h->frame->windowHandle();
    QElapsedTimer clock;
    clock.start();
    constexpr int kPlacingMs = 1000;
    while (window != nullptr && !window->isExposed() && clock.elapsed() < kPlacingMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

}  // namespace qt

void BringHostWindowToFront(Hwnd hwnd) {
    if (hwnd == nullptr || hwnd->frame.isNull() || hwnd->bDestroyed) return;
    QWidget* frame = hwnd->frame;
    if (frame->isMinimized()) frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
    frame->show();
    frame->raise();
    QWidget* modal = QApplication::activeModalWidget();
    // On Wayland one activation spends the token a later start passed on: it goes to the window
    // that keeps the keyboard.
    if (modal == nullptr || QGuiApplication::platformName() == QLatin1String("xcb"))
        frame->activateWindow();
    QWidget* keyboard = frame;
    // An open modal box stays on top of the window it belongs to and keeps the keyboard.
    if (modal != nullptr) {
        if (modal->isMinimized()) modal->showNormal();
        modal->raise();
        modal->activateWindow();
        keyboard = modal;
    }
    qt::TakeKeyboard(keyboard);
}

}  // namespace talvenor
