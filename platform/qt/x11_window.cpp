// SPDX-License-Identifier: GPL-3.0-or-later
// The client area's native X11 window: blocks of the retained surface put on it with PutImage,
// from the surface's own pixels, scaled at a device pixel ratio other than 1 (no painter, no
// backing store, no shared memory to hand back, no reply to wait for), on a connection to the
// display of its own where one opens; its pointer motion taken with motion hints, re-armed by a
// pointer query whose answer is never waited for.
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QGuiApplication>
#include <algorithm>
#include <bit>
#include <cstdio>

#include "platform/qt/qt_host.h"

namespace talvenor::qt {

namespace {

constexpr uint32_t kRedMask = 0xFF0000, kGreenMask = 0x00FF00, kBlueMask = 0x0000FF;
constexpr uint8_t kBitsPerPixel = 32;

// What tells a window again on another connection: its depth, root and size.
struct Shape {
    uint8_t nDepth = 0;
    xcb_window_t root = 0;
    uint16_t nWidth = 0, nHeight = 0;
    bool operator==(const Shape&) const = default;
};

Shape ShapeOf(const xcb_get_geometry_reply_t& geometry) {
    return Shape{geometry.depth, geometry.root, geometry.width, geometry.height};
}

// The visual of window w when its pixels are the surface's words as they are: 32 bits a pixel
// in the client's byte order, red, green and blue in the low three bytes.
bool TakesSurfaceWords(xcb_connection_t* c, xcb_window_t w, Shape& shape) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint8_t nHostOrder = std::endian::native == std::endian::little
                                   ? XCB_IMAGE_ORDER_LSB_FIRST
                                   : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != nHostOrder) return false;

    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    bool bOk = geometry != nullptr && attributes != nullptr;
    if (bOk) {
        shape = ShapeOf(*geometry);
        bOk = false;
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
            if (f.data->depth == shape.nDepth)
                bOk = f.data->bits_per_pixel == kBitsPerPixel && f.data->scanline_pad == 32;
        }
        bool bVisual = false;
        for (auto s = xcb_setup_roots_iterator(setup); s.rem && !bVisual; xcb_screen_next(&s)) {
            for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
                for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                    if (v.data->visual_id != attributes->visual) continue;
                    bVisual = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                              v.data->red_mask == kRedMask && v.data->green_mask == kGreenMask &&
                              v.data->blue_mask == kBlueMask;
                }
            }
        }
        bOk = bOk && bVisual;
    }
    free(geometry);
    free(attributes);
    return bOk;
}

// A second connection to Qt's display, on which window w is found with the shape Qt's
// connection sees; null when none opens.
xcb_connection_t* ConnectAgain(xcb_window_t w, const Shape& shape) {
    // Qt's display is DISPLAY's, as CanOpenDisplay found it; a display given otherwise shows
    // no such window.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    xcb_prefetch_maximum_request_length(c);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    const bool bFound = geometry != nullptr && ShapeOf(*geometry) == shape;
    free(geometry);
    if (!bFound) {
        xcb_disconnect(c);
        return nullptr;
    }
    return c;
}

// The answer to pointer query nSequence on c once it has come, never waiting; nSequence is
// cleared once answered.
std::optional<X11Window::Pointer> PollPointer(xcb_connection_t* c,
                                              std::optional<unsigned>& nSequence, qreal ratio) {
    if (!nSequence) return std::nullopt;
    void* pReply = nullptr;
    xcb_generic_error_t* pError = nullptr;
    if (xcb_poll_for_reply(c, *nSequence, &pReply, &pError) == 0) return std::nullopt;
    nSequence.reset();
    free(pError);
    auto* reply = static_cast<xcb_query_pointer_reply_t*>(pReply);
    if (reply == nullptr) return std::nullopt;
    std::optional<X11Window::Pointer> pointer;
    if (reply->same_screen) {
        const QPoint p(SurfaceOfDevice(reply->win_x, ratio), SurfaceOfDevice(reply->win_y, ratio));
        pointer = X11Window::Pointer{p, (reply->mask & XCB_BUTTON_MASK_1) != 0};
    }
    free(reply);
    return pointer;
}

}  // namespace

std::unique_ptr<X11Window> X11Window::Open(QWidget* pNative) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || pNative == nullptr) return nullptr;
    xcb_connection_t* c = x11->connection();
    const auto w = xcb_window_t(pNative->winId());
    Shape shape;
    // Its replies also tell that the server has made the window, for the second connection.
    if (!TakesSurfaceWords(c, w, shape)) return nullptr;
    auto out = std::unique_ptr<X11Window>(new X11Window);
    out->pWidget = pNative;
    out->pQt = c;
    out->pOwn = ConnectAgain(w, shape);
    out->pOutput = out->pOwn != nullptr ? out->pOwn : c;
    out->asks[int(Via::kQt)].pConnection = c;
    out->asks[int(Via::kOwn)].pConnection = out->pOwn;
    out->nWindow = w;
    out->nDepth = shape.nDepth;
    out->nGc = xcb_generate_id(out->pOutput);
    // No graphics exposures: a PutImage never asks for more drawing.
    const uint32_t values[] = {0};
    xcb_create_gc(out->pOutput, out->nGc, w, XCB_GC_GRAPHICS_EXPOSURES, values);
    // Rows per request: what fits under the server's request size, less the request's header.
    out->nMaxBytes = size_t(xcb_get_maximum_request_length(out->pOutput)) * 4 - 64;
    out->RatioChanged();
    return out;
}

X11Window::~X11Window() {
    if (pQt == nullptr) return;
    DropAsk(Via::kQt);
    DropAsk(Via::kOwn);
    if (pOwn != nullptr) {
        xcb_disconnect(pOwn);  // its GC goes with it
        return;
    }
    xcb_free_gc(pQt, nGc);
    xcb_flush(pQt);
}

void X11Window::RatioChanged() {
    ratio = pWidget.isNull() ? 1 : pWidget->devicePixelRatio();
}

void X11Window::Put(const Bitmap& surface, const QRect& r) {
    const QRect clip = r & QRect(0, 0, surface.Width(), surface.Height());
    if (clip.isEmpty()) return;
    const bool bScaled = ratio != 1;
    const QRect device = bScaled ? DeviceRect(clip, ratio) : clip;
    const size_t nWidth = size_t(device.width());
    const int nBand = int(std::max<size_t>(1, nMaxBytes / (nWidth * 4)));
    // Rows the width of the surface follow each other in it and go as they are; the rows of a
    // narrower or scaled block are packed first, so that one request carries them all.
    const bool bWhole = !bScaled && clip.width() == surface.Width();
    for (int y = device.top(); y <= device.bottom();) {
        const int nRows = std::min(nBand, device.bottom() + 1 - y);
        const uint32_t* pPixels = surface.Row(y);
        if (!bWhole) {
            aStaging.resize(nWidth * size_t(nRows));
            pPixels = aStaging.data();
            if (bScaled) {
                ScaleToDevice(surface, ratio, QRect(device.left(), y, device.width(), nRows),
                              aStaging.data());
            } else {
                for (int i = 0; i < nRows; ++i)
                    std::copy_n(surface.Row(y + i) + clip.left(), nWidth,
                                aStaging.data() + nWidth * size_t(i));
            }
        }
        // The pixels are copied or written before it returns: the staging rows may be reused.
        xcb_put_image(pOutput, XCB_IMAGE_FORMAT_Z_PIXMAP, nWindow, nGc, uint16_t(nWidth),
                      uint16_t(nRows), int16_t(device.left()), int16_t(y), 0, nDepth,
                      uint32_t(nWidth * 4 * size_t(nRows)),
                      reinterpret_cast<const uint8_t*>(pPixels));
        y += nRows;
    }
}

void X11Window::Flush() {
    xcb_flush(pOutput);
    DropOwnEvents();
}

void X11Window::DropOwnEvents() {
    // The own connection selects no events: what comes is what every client gets (a mapping
    // change) or the error of a block put on a window already gone.
    if (pOwn == nullptr) return;
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(pOwn)) free(e);
}

bool X11Window::UseMotionHints() {
    if (bHints) return true;
    auto* attributes =
        xcb_get_window_attributes_reply(pQt, xcb_get_window_attributes(pQt, nWindow), nullptr);
    if (attributes == nullptr) return false;
    // Qt selects the window's core pointer events; motion hints added to them.
    if (attributes->your_event_mask & XCB_EVENT_MASK_POINTER_MOTION) {
        const uint32_t eventMask = attributes->your_event_mask | XCB_EVENT_MASK_POINTER_MOTION_HINT;
        xcb_change_window_attributes(pQt, nWindow, XCB_CW_EVENT_MASK, &eventMask);
        xcb_flush(pQt);
        bHints = true;
    }
    free(attributes);
    return bHints;
}

void X11Window::AskPointer(Via via) {
    Ask& ask = asks[int(via)];
    if (ask.pConnection == nullptr) return;
    DropAsk(via);
    ask.nSequence = xcb_query_pointer(ask.pConnection, nWindow).sequence;
    if (via == Via::kQt) xcb_flush(pQt);
}

void X11Window::DropAsk(Via via) {
    Ask& ask = asks[int(via)];
    if (ask.nSequence) xcb_discard_reply(ask.pConnection, *ask.nSequence);
    ask.nSequence.reset();
}

std::optional<X11Window::Pointer> X11Window::TakePointer(Via via) {
    Ask& ask = asks[int(via)];
    if (ask.pConnection == nullptr) return std::nullopt;
    auto pointer = PollPointer(ask.pConnection, ask.nSequence, ratio);
    if (via == Via::kOwn) DropOwnEvents();
    return pointer;
}

std::optional<QPoint> X11Window::HeldMotion(const void* pXcbEvent) const {
    const auto* e = static_cast<const xcb_generic_event_t*>(pXcbEvent);
    if ((e->response_type & 0x7F) != XCB_MOTION_NOTIFY) return std::nullopt;
    const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(e);
    if (motion->event != nWindow || !motion->same_screen || !(motion->state & XCB_BUTTON_MASK_1))
        return std::nullopt;
    return QPoint(SurfaceOfDevice(motion->event_x, ratio), SurfaceOfDevice(motion->event_y, ratio));
}

}  // namespace talvenor::qt
