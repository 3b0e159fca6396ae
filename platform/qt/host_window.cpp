// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host's main window: the frame that asks before closing, the client that shows the
// retained surface and turns left-button input into messages, window DCs that show what they drew.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <memory>

#include "platform/menu.h"
#include "platform/qt/host_state.h"
#include "platform/resources.h"

namespace talvenor {

namespace {

// The client area: shows the retained surface and turns left-button mouse input into messages.
// On X11 it is a window of its own that the surface is put on directly (paint on screen);
// elsewhere, or when that window does not take the surface's pixels, Qt's backing store
// shows it.
class HostClient : public QWidget {
  public:
    HostClient(Hwnd hwnd, QWidget* parent) : QWidget(parent), hwnd(hwnd) {
        setFixedSize(kClientWidth, kClientHeight);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setObjectName(QStringLiteral("talvenor-board"));
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            bDirect = true;
            setAttribute(Qt::WA_NativeWindow);
            setAttribute(Qt::WA_PaintOnScreen);
            setAttribute(Qt::WA_NoSystemBackground);
        }
    }

    // The X11 output, opened on first use; null when the surface goes through Qt.
    qt::X11Window* Output() {
        if (!bDirect) return nullptr;
        if (!hwnd->pX11) {
            hwnd->pX11 = qt::X11Window::Open(this);
            if (!hwnd->pX11) {
                bDirect = false;
                setAttribute(Qt::WA_PaintOnScreen, false);
                update();
                return nullptr;
            }
            hwnd->pX11->UseMotionHints();
        }
        return hwnd->pX11.get();
    }

    QPaintEngine* paintEngine() const override {
        return bDirect ? nullptr : QWidget::paintEngine();
    }

  protected:
    bool event(QEvent* e) override {
        // Another screen may have another device pixel ratio.
        if (e->type() == QEvent::ScreenChangeInternal && hwnd->pX11) hwnd->pX11->RatioChanged();
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent* e) override {
        const qreal ratio = devicePixelRatio();
        if (qt::X11Window* pX11 = Output()) {
            for (const QRect& r : e->region())
                pX11->Put(hwnd->surface, qt::WithSeamMargin(r, ratio));
            pX11->Flush();
            return;
        }
        QPainter p(this);
        qt::PaintSurface(p, hwnd->surface, e->rect() & rect(), ratio);
    }
    void mousePressEvent(QMouseEvent* e) override { Press(e); }
    // Without double-click styles a second press is just another press.
    void mouseDoubleClickEvent(QMouseEvent* e) override { Press(e); }
    void keyPressEvent(QKeyEvent* e) override {
        if (!qt::BoardKeyPress(hwnd, e)) QWidget::keyPressEvent(e);
    }
    // The arrows and Tab are the board's, not a way out of it.
    bool focusNextPrevChild(bool) override { return false; }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint p = qt::ClampToClient(qt::SurfacePoint(e->position()));
        const bool bHeld = e->buttons() & Qt::LeftButton;
        // The release went to someone else (a grab elsewhere): the held button is gone. A piece
        // the keyboard holds was never the mouse's.
        if (!bHeld && bPressed) {
            bPressed = false;
            qt::LoseMouse();
        }
        qt::QueueMove(hwnd, bHeld ? qt::kMkLButton : 0, MakePointParam(p.x(), p.y()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const QPoint p = qt::ClampToClient(qt::SurfacePoint(e->position()));
        const intptr_t lParam = MakePointParam(p.x(), p.y());
        // The piece is dropped where it is drawn: the moves still to come are older than the
        // release, which tells where the pointer let go.
        qt::EndMoves(hwnd);
        if (bPressed) qt::Dispatch(hwnd, kWmMouseMove, qt::kMkLButton, lParam);
        bPressed = false;
        qt::Dispatch(hwnd, kWmLButtonUp, 0, lParam);
    }

  private:
    void Press(QMouseEvent* e) {
        if (e->button() != Qt::LeftButton) return;
        bPressed = true;
        const QPoint p = qt::ClampToClient(qt::SurfacePoint(e->position()));
        qt::Dispatch(hwnd, kWmLButtonDown, qt::kMkLButton, MakePointParam(p.x(), p.y()));
    }

    Hwnd hwnd;
    bool bDirect = false;   // the surface is put on the client's own X11 window
    bool bPressed = false;  // the left button went down on the client and is not yet up
};

// The top-level window: closing it asks the window procedure instead of closing.
class HostFrame : public QMainWindow {
  public:
    explicit HostFrame(Hwnd hwnd) : hwnd(hwnd) {}

  protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (hwnd->bDestroyed) return;
        // Asked while a handler lets the window system work (a glide): the handler ends first.
        if (qt::Host().nDepth > 0)
            PostMessage(hwnd, kWmClose, 0, 0);
        else
            qt::Dispatch(hwnd, kWmClose, 0, 0);
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::ActivationChange && !isActiveWindow()) qt::LoseMouse();
        QMainWindow::changeEvent(e);
    }

  private:
    Hwnd hwnd;
};

// The class background under the first paint: its pattern bitmap tiled.
void FillWithPattern(Bitmap& surface, const std::string& name) {
    if (name.empty()) return;
    BitmapPtr pattern = LoadBitmap(name);
    if (!pattern || pattern->Empty()) return;
    // One band of tiles across the top; every row below repeats the one a tile height above.
    const int32_t nTileWidth = pattern->Width(), nTileHeight = pattern->Height();
    for (int32_t x = 0; x < surface.Width(); x += nTileWidth)
        Blit(surface, x, 0, nTileWidth, nTileHeight, *pattern, 0, 0, Rop::Copy);
    for (int32_t y = nTileHeight; y < surface.Height(); ++y)
        std::copy_n(surface.Row(y - nTileHeight), surface.Width(), surface.Row(y));
}

}  // namespace

namespace qt {

X11Window* X11Of(Hwnd hwnd) {
    if (hwnd->kind != WindowObject::Kind::Main || hwnd->client.isNull()) return nullptr;
    return static_cast<HostClient*>(hwnd->client.data())->Output();
}

X11Window* LiveX11Of(Hwnd hwnd) {
    return hwnd->bDestroyed ? nullptr : X11Of(hwnd);
}

void FlushDirty(Hwnd hwnd, const Rect& r) {
    ChangedRects rects;
    rects.Add(r);
    FlushDirty(hwnd, rects);
}

void FlushDirty(Hwnd hwnd, const ChangedRects& rects) {
    if (hwnd == nullptr || hwnd->client.isNull() || rects.Empty()) return;
    if (hwnd->bPainting) return;  // the paint under way shows it
    auto toQRect = [](const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); };
    if (X11Window* pX11 = X11Of(hwnd)) {
        for (const Rect& r : rects) pX11->Put(hwnd->surface, toQRect(r));
        pX11->Flush();
        return;
    }
    const qreal ratio = hwnd->client->devicePixelRatio();
    QRegion region;
    for (const Rect& r : rects) region += WithSeamMargin(toQRect(r), ratio);
    hwnd->bBlitOnly = true;
    hwnd->client->repaint(region);
    hwnd->bBlitOnly = false;
}

Hwnd MainWindow() {
    return Host().main;
}

QRect MainClientGlobalRect() {
    Hwnd h = Host().main;
    if (h == nullptr || h->client.isNull()) return QRect(0, 0, kClientWidth, kClientHeight);
    return QRect(h->client->mapToGlobal(QPoint(0, 0)), QSize(kClientWidth, kClientHeight));
}

}  // namespace qt

Hwnd CreateHostWindow(const std::string& title, const WindowClass& wc, Menu* pMenu) {
    qt::HostState& s = qt::Host();
    if (!s.app || wc.proc == nullptr) return nullptr;
    auto owned = std::make_unique<WindowObject>();
    Hwnd hwnd = owned.get();
    hwnd->kind = WindowObject::Kind::Main;
    hwnd->proc = wc.proc;
    hwnd->pMenu = pMenu;
    hwnd->surface = Bitmap(kClientWidth, kClientHeight, 0);
    FillWithPattern(hwnd->surface, wc.background);
    // The application's icon, so that the dialogs and message boxes wear it too.
    if (!wc.icon.empty()) {
        const QPixmap icon = qt::TransparentPixmap(wc.icon);
        if (!icon.isNull()) QApplication::setWindowIcon(QIcon(icon));
    }

    auto* frame = new HostFrame(hwnd);
    frame->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    frame->setWindowTitle(QString::fromStdString(title));
    qt::InstallBoardAccessible();  // before anyone asks for the client's interface
    auto* client = new HostClient(hwnd, frame);
    frame->setCentralWidget(client);
    hwnd->frame = frame;
    hwnd->client = client;
    qt::InstallMenuBar(hwnd, frame);
    frame->layout()->setSizeConstraint(QLayout::SetFixedSize);

    s.mainWindows.push_back(std::move(owned));
    s.main = hwnd;
    if (qt::Dispatch(hwnd, kWmCreate, 0, 0) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    return hwnd;
}

void ShowHostWindow(Hwnd hwnd) {
    if (hwnd == nullptr || hwnd->frame.isNull()) return;
    // Fixed before it is mapped, so that the window manager offers no maximize.
    hwnd->frame->adjustSize();
    hwnd->frame->setFixedSize(hwnd->frame->size());
    hwnd->frame->show();
    hwnd->frame->activateWindow();
    hwnd->client->setFocus();
    InvalidateRect(hwnd, nullptr);
}

void DestroyWindow(Hwnd hwnd) {
    if (hwnd == nullptr || hwnd->bDestroyed) return;
    qt::HostState& s = qt::Host();
    if (s.captured == hwnd) s.captured = nullptr;
    if (!hwnd->frame.isNull()) hwnd->frame->hide();
    qt::Dispatch(hwnd, kWmDestroy, 0, 0);
    hwnd->bDestroyed = true;
    if (s.main == hwnd) {
        s.main = nullptr;
        s.bPaintPending = false;
        s.hShownCursor = nullptr;
    }
    qt::EndMoves(hwnd);
    hwnd->pX11.reset();
    qt::ForgetWindow(hwnd);
    if (!hwnd->frame.isNull()) hwnd->frame->deleteLater();
}

Menu* GetMenu(Hwnd hwnd) {
    return hwnd != nullptr ? hwnd->pMenu : nullptr;
}

WindowDc::WindowDc(Hwnd hwnd) : hwnd(hwnd), dc(hwnd != nullptr ? &hwnd->surface : nullptr) {
    if (hwnd != nullptr) ++hwnd->nOpenDcs;
}

WindowDc::~WindowDc() {
    if (hwnd == nullptr) return;
    for (const Rect& r : dc.Changed()) hwnd->unshown.Add(r);
    if (--hwnd->nOpenDcs > 0) return;
    const ChangedRects rects = hwnd->unshown;
    hwnd->unshown.Clear();
    qt::FlushDirty(hwnd, rects);
}

}  // namespace talvenor
