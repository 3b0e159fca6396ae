// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's title bar kept on the screen when a window manager frames the window after it
// was shown (a session's window manager starting after the game): the client stays where it was
// and the frame grows above it, off the screen, where the title bar cannot be taken hold of.
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "platform/qt/host_state.h"

namespace talvenor::qt {

namespace {

// Moves the main window's frame onto the screen's available area where it lies above or left
// of it.
void KeepTitleBarOnScreen() {
    Hwnd main = Host().main;
    if (main == nullptr || main->frame.isNull() || !main->frame->isVisible()) return;
    QWindow* window = main->frame->windowHandle();
    if (window == nullptr || window->screen() == nullptr) return;
    const QRect frame = window->frameGeometry();
    const QRect area = window->screen()->availableGeometry();
    const QPoint onScreen(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
    // The client moved by as much as the frame must: a position of the frame would be read by
    // the window's old gravity, as the client's.
    if (onScreen != frame.topLeft())
        window->setPosition(window->position() + onScreen - frame.topLeft());
}

// Watches the main window being framed: reparented into a frame, or told the frame's extents.
class FrameWatcher : public QAbstractNativeEventFilter {
  public:
    explicit FrameWatcher(xcb_connection_t* c) {
        constexpr const char* kExtents = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(std::strlen(kExtents)), kExtents), nullptr);
        if (reply != nullptr) nExtents = reply->atom;
        free(reply);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t window = XCB_NONE;
        switch (e->response_type & 0x7F) {
            case XCB_REPARENT_NOTIFY:
                window = reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->window;
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                if (p->atom == nExtents && nExtents != XCB_NONE) window = p->window;
                break;
            }
            default:
                return false;
        }
        Hwnd main = Host().main;
        if (window != XCB_NONE && main != nullptr && !main->frame.isNull() &&
            main->frame->testAttribute(Qt::WA_WState_Created) &&
            window == xcb_window_t(main->frame->winId()))
            // After Qt has read the event too, so that it knows the new frame.
            QTimer::singleShot(0, KeepTitleBarOnScreen);
        return false;
    }

  private:
    xcb_atom_t nExtents = XCB_NONE;
};

}  // namespace

void InstallTitleBarKeeper() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    static FrameWatcher watcher(x11->connection());
    qGuiApp->installNativeEventFilter(&watcher);
}

}  // namespace talvenor::qt
