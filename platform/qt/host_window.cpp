// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt window host: the main window and its retained surface, the message queue and dispatch,
// mouse input, capture and confinement, cursors, beeps and the tick count.
#include <QtGui/qguiapplication_platform.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/install_paths.h"
#include "platform/menu.h"
#include "platform/qt/qt_host.h"
#include "platform/resources.h"

namespace talvenor {

struct CursorResource {
    QCursor cursor;
};

namespace {

constexpr uintptr_t kMkLButton = 0x0001;

struct PostedMessage {
    Hwnd hwnd;
    uint32_t msg;
    uintptr_t wParam;
    intptr_t lParam;
};

struct HostState {
    std::unique_ptr<QApplication> app;
    std::vector<std::unique_ptr<WindowObject>> mainWindows;
    Hwnd main = nullptr;
    std::deque<PostedMessage> queue;
    bool bPaintPending = false;
    bool bDrainScheduled = false;
    int nDepth = 0;
    int nModal = 0;
    bool bQuit = false;
    int nQuitCode = 0;
    bool bConfined = false;
    Hwnd captured = nullptr;  // SetCapture's window until ReleaseCapture
    int nLastActive = -1;
    Hcursor hShownCursor = nullptr;  // the cursor the main client shows
    std::map<std::string, std::unique_ptr<CursorResource>> cursors;

    // Mouse moves reach the window procedure at most once a display frame, the latest one.
    struct PendingMove {
        Hwnd hwnd;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::optional<PendingMove> pendingMove;
    QTimer* pMoveTimer = nullptr;
    std::chrono::steady_clock::time_point tLastMove;

    // Widgets, cursors and the application go while Qt's own statics still exist.
    void Teardown() {
        cursors.clear();
        for (auto& w : mainWindows) delete w->frame.data();
        main = nullptr;
        queue.clear();
        pMoveTimer = nullptr;  // a child of the application
        app.reset();
    }
};

// Never destroyed: Qt objects must not outlive Qt's statics, and a process that ends without
// RunMessageLoop (a second instance) leaves them to the exit.
HostState& State() {
    static auto* s = new HostState;
    return *s;
}

bool CanDeliver() {
    const HostState& s = State();
    return s.nDepth == 0 && s.nModal == 0 && !s.bQuit;
}

void Drain();

void ScheduleDrain() {
    HostState& s = State();
    if (s.bDrainScheduled || !s.app) return;
    if (s.queue.empty() && !s.bPaintPending) return;
    s.bDrainScheduled = true;
    QTimer::singleShot(0, s.app.get(), Drain);
}

// Delivers one queued message (the paint last, when nothing else waits) per turn of the event
// loop, so input and screen updates interleave with posted work.
void Drain() {
    HostState& s = State();
    s.bDrainScheduled = false;
    if (!CanDeliver()) return;  // rescheduled when the handler or modal loop ends
    if (!s.queue.empty()) {
        const PostedMessage m = s.queue.front();
        s.queue.pop_front();
        qt::Dispatch(m.hwnd, m.msg, m.wParam, m.lParam);
    } else if (s.bPaintPending) {
        s.bPaintPending = false;
        if (s.main != nullptr) qt::Dispatch(s.main, kWmPaint, 0, 0);
    }
    ScheduleDrain();
}

// About one refresh of the display.
constexpr auto kFrame = std::chrono::milliseconds(16);

qt::X11Window* X11Of(Hwnd hwnd);
QPoint ClampToClient(QPoint p);

// Hands the waiting mouse move to its window procedure. With motion hints the event only said
// that the pointer moved: where it is now is asked (which lets the server tell the next move).
void DeliverMove() {
    HostState& s = State();
    if (!s.pendingMove) return;
    HostState::PendingMove m = *s.pendingMove;
    s.pendingMove.reset();
    s.tLastMove = std::chrono::steady_clock::now();
    qt::X11Window* pX11 = X11Of(m.hwnd);
    if (pX11 != nullptr && pX11->HasMotionHints()) {
        // The button state stays the events' own: a release is on its way as an event.
        const bool bHeld = m.wParam & kMkLButton;
        const auto pointer = pX11->QueryPointer();
        if (pointer && (bHeld || QRect(0, 0, kClientWidth, kClientHeight).contains(pointer->p))) {
            const QPoint p = ClampToClient(pointer->p);
            m.lParam = MakePointParam(p.x(), p.y());
        }
    }
    qt::Dispatch(m.hwnd, kWmMouseMove, m.wParam, m.lParam);
}

// A mouse move for hwnd: delivered now when a frame has passed since the last one, else at the
// end of the frame, replaced meanwhile by any later move. The pointer reports moves far more
// often than the screen can show them; each move draws the held piece once more.
void QueueMove(Hwnd hwnd, uintptr_t wParam, intptr_t lParam) {
    HostState& s = State();
    s.pendingMove = HostState::PendingMove{hwnd, wParam, lParam};
    const auto elapsed = std::chrono::steady_clock::now() - s.tLastMove;
    if (elapsed >= kFrame || s.pMoveTimer == nullptr) {
        DeliverMove();
        return;
    }
    if (!s.pMoveTimer->isActive())
        s.pMoveTimer->start(std::chrono::ceil<std::chrono::milliseconds>(kFrame - elapsed));
}

QPoint ClampToClient(QPoint p) {
    if (!State().bConfined) return p;
    return QPoint(std::clamp(p.x(), 0, kClientWidth - 1), std::clamp(p.y(), 0, kClientHeight - 1));
}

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
    void paintEvent(QPaintEvent* e) override {
        const qreal ratio = devicePixelRatio();
        if (qt::X11Window* pX11 = Output()) {
            for (const QRect& r : e->region())
                pX11->Put(hwnd->surface, qt::WithSeamMargin(r, ratio));
            return;
        }
        QPainter p(this);
        qt::PaintSurface(p, hwnd->surface, e->rect() & rect(), ratio);
    }
    void mousePressEvent(QMouseEvent* e) override { Press(e); }
    // Without double-click styles a second press is just another press.
    void mouseDoubleClickEvent(QMouseEvent* e) override { Press(e); }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint p = ClampToClient(qt::SurfacePoint(e->position()));
        const bool bHeld = e->buttons() & Qt::LeftButton;
        // The release went to someone else (a grab elsewhere): the held button is gone.
        if (!bHeld) qt::LoseMouse();
        QueueMove(hwnd, bHeld ? kMkLButton : 0, MakePointParam(p.x(), p.y()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const QPoint p = ClampToClient(qt::SurfacePoint(e->position()));
        qt::Dispatch(hwnd, kWmLButtonUp, 0, MakePointParam(p.x(), p.y()));
    }

  private:
    void Press(QMouseEvent* e) {
        if (e->button() != Qt::LeftButton) return;
        const QPoint p = ClampToClient(qt::SurfacePoint(e->position()));
        qt::Dispatch(hwnd, kWmLButtonDown, kMkLButton, MakePointParam(p.x(), p.y()));
    }

    Hwnd hwnd;
    bool bDirect = false;  // the surface is put on the client's own X11 window
};

// The X11 window of a main window's client, or null.
qt::X11Window* X11Of(Hwnd hwnd) {
    if (hwnd->kind != WindowObject::Kind::Main || hwnd->client.isNull()) return nullptr;
    return static_cast<HostClient*>(hwnd->client.data())->Output();
}

// The top-level window: closing it asks the window procedure instead of closing.
class HostFrame : public QMainWindow {
  public:
    explicit HostFrame(Hwnd hwnd) : hwnd(hwnd) {}

  protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (hwnd->bDestroyed) return;
        // Asked while a handler lets the window system work (a glide): the handler ends first.
        if (State().nDepth > 0)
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

// With no session bus to be found, the D-Bus library would fork a helper to start one the first
// time Qt looks for the accessibility bus, and the first window waits for it; nothing that
// could use a bus started that way would be listening on it.
void KeepDbusFromAutolaunching() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &st) == 0 &&
        S_ISSOCK(st.st_mode))
        return;  // the user's bus, which the library finds there
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// fontconfig reads its whole configuration the first time anyone asks for a font, which the
// menu bar does before the window can show. Read it now on another core while Qt connects to
// the display; fontconfig keeps whichever finished configuration is published first.
void WarmUpFontconfig() {
    std::thread([] { FcInit(); }).detach();
}

void OnApplicationState(Qt::ApplicationState state) {
    HostState& s = State();
    const int bActive = state == Qt::ApplicationActive ? 1 : 0;
    if (!bActive) qt::LoseMouse();
    if (s.main == nullptr || bActive == s.nLastActive) return;
    s.nLastActive = bActive;
    qt::Dispatch(s.main, kWmActivateApp, uintptr_t(bActive), 0);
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

// While a modal box is open, neither it nor the main window stays minimized: some window
// managers offer a minimize on every window and take the whole program with a dialog.
class KeepModalShown : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::WindowStateChange || State().nModal == 0) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || !w->isWindow() || !w->isMinimized()) return false;
        QTimer::singleShot(0, this, [] {
            Hwnd main = State().main;
            if (main != nullptr && !main->frame.isNull() && main->frame->isMinimized())
                main->frame->showNormal();
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (modal->isMinimized()) modal->showNormal();
                modal->raise();
                modal->activateWindow();
            }
        });
        return false;
    }
};

}  // namespace

namespace qt {

// The transparent margin at the right and bottom is cut off: the same pixels, and less for an X
// server that draws the cursor itself (Xvfb) to redraw at every pointer move.
QCursor MakeCursor(const Bitmap& bmp, bool bTwoColourAllowed) {
    int32_t nWidth = 0, nHeight = 0;
    for (int32_t y = 0; y < bmp.Height(); ++y) {
        for (int32_t x = 0; x < bmp.Width(); ++x) {
            if ((bmp.Pixel(x, y) & 0xFFFFFF) == kMagenta) continue;
            nWidth = std::max(nWidth, x + 1);
            nHeight = std::max(nHeight, y + 1);
        }
    }
    if (nWidth == 0) return QCursor(Qt::BlankCursor);
    Bitmap shape(nWidth, nHeight);
    Blit(shape, 0, 0, nWidth, nHeight, bmp, 0, 0, Rop::Copy);
    if (!bTwoColourAllowed) return QCursor(qt::TransparentPixmap(shape), 0, 0);
    // Black and white only: a two-colour cursor, which an X server drawing it itself (Xvfb) draws
    // more cheaply than a full-colour one.
    QImage bits(nWidth, nHeight, QImage::Format_MonoLSB),
        mask(nWidth, nHeight, QImage::Format_MonoLSB);
    for (QImage* image : {&bits, &mask}) {
        image->setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // as QBitmap's color0, color1
        image->fill(0);
    }
    for (int32_t y = 0; y < nHeight; ++y) {
        for (int32_t x = 0; x < nWidth; ++x) {
            const uint32_t c = shape.Pixel(x, y) & 0xFFFFFF;
            if (c == kMagenta) continue;
            if (c != 0 && c != 0xFFFFFF) return QCursor(qt::TransparentPixmap(shape), 0, 0);
            mask.setPixel(x, y, 1);
            if (c == 0) bits.setPixel(x, y, 1);
        }
    }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), 0, 0);
}

intptr_t Dispatch(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (hwnd == nullptr || hwnd->proc == nullptr) return 0;
    if (hwnd->bDestroyed && msg != kWmDestroy) return 0;
    HostState& s = State();
    // A move still waiting for its frame happened before this message.
    if (msg != kWmMouseMove && s.nDepth == 0) DeliverMove();
    ++s.nDepth;
    const intptr_t r = hwnd->proc(hwnd, msg, wParam, lParam);
    --s.nDepth;
    if (s.nDepth == 0) {
        // Check marks are set straight on the model; show them once the handler is done.
        if (hwnd == s.main && msg != kWmMouseMove && !hwnd->bDestroyed) DrawMenuBar(hwnd);
        ScheduleDrain();
    }
    return r;
}

void FlushDirty(Hwnd hwnd, const Rect& r) {
    if (hwnd == nullptr || hwnd->client.isNull() || IsRectEmpty(r)) return;
    if (hwnd->bPainting) return;  // the paint under way shows it
    const QRect rect(r.left, r.top, r.Width(), r.Height());
    if (X11Window* pX11 = X11Of(hwnd)) {
        pX11->Put(hwnd->surface, rect);
        return;
    }
    hwnd->bBlitOnly = true;
    hwnd->client->repaint(WithSeamMargin(rect, hwnd->client->devicePixelRatio()));
    hwnd->bBlitOnly = false;
}

void LoseMouse() {
    HostState& s = State();
    // A handler's own modal box takes the mouse too; that handler releases it itself.
    if (s.captured == nullptr || s.nDepth > 0 || s.nModal > 0) return;
    Hwnd hwnd = s.captured;
    s.captured = nullptr;
    Dispatch(hwnd, kWmCancelMode, 0, 0);
}

void ForgetWindow(Hwnd hwnd) {
    std::erase_if(State().queue, [hwnd](const PostedMessage& m) { return m.hwnd == hwnd; });
}

void EnterModal() {
    ++State().nModal;
}

void LeaveModal() {
    --State().nModal;
    ScheduleDrain();
}

Hwnd MainWindow() {
    return State().main;
}

void WaitForMainWindowPlaced() {
    Hwnd h = State().main;
    if (h == nullptr || h->frame.isNull() || !h->frame->isVisible()) return;
    QWindow* window = h->frame->windowHandle();
    QElapsedTimer clock;
    clock.start();
    constexpr int kPlacingMs = 1000;
    while (window != nullptr && !window->isExposed() && clock.elapsed() < kPlacingMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

QRect MainClientGlobalRect() {
    Hwnd h = State().main;
    if (h == nullptr || h->client.isNull()) return QRect(0, 0, kClientWidth, kClientHeight);
    return QRect(h->client->mapToGlobal(QPoint(0, 0)), QSize(kClientWidth, kClientHeight));
}

}  // namespace qt

bool StartHost(int& argc, char** argv) {
    HostState& s = State();
    if (s.app) return true;
    if (!qt::CanOpenDisplay()) return false;
    WarmUpFontconfig();
    KeepDbusFromAutolaunching();
    // Pointer input through the core protocol: the game wants one mouse and its left button,
    // and XInput 2 reports every move twice (the core pointer and the device behind it) and
    // knows no motion hints.
    qputenv("QT_XCB_NO_XI2", "1");
    QApplication::setApplicationName("talvenor");
    // Ties the windows to the menu entry where the desktop matches them by id (Wayland's app id).
    QApplication::setDesktopFileName(kDesktopId);
    // The menus live in the window; asking the desktop for a global menu bar costs a session
    // bus connection before the window can show.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    qt::CatchDisplayFailure(true);
    s.app = std::make_unique<QApplication>(argc, argv);
    qt::InstallApplicationStyle();
    // A screen whose ratio would put the window off its edges: the application again at a ratio
    // that fits, before any window exists (Qt reads the scale factor as it starts).
    if (const std::optional<qreal> factor = qt::ScaleFactorThatFits()) {
        s.app.reset();
        qputenv("QT_SCALE_FACTOR", QByteArray::number(double(*factor), 'g', 10));
        s.app = std::make_unique<QApplication>(argc, argv);
        qt::InstallApplicationStyle();
    }
    qt::CatchDisplayFailure(false);
    qt::EndDisplayProbe();
    qt::TranslateKeyNames();
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(s.app.get(), &QGuiApplication::applicationStateChanged, OnApplicationState);
    s.app->installEventFilter(new KeepModalShown(s.app.get()));
    qt::InstallStaleClickFilter();
    s.pMoveTimer = new QTimer(s.app.get());
    s.pMoveTimer->setSingleShot(true);
    s.pMoveTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(s.pMoveTimer, &QTimer::timeout, DeliverMove);
    return true;
}

Hwnd CreateHostWindow(const std::string& title, const WindowClass& wc, Menu* pMenu) {
    HostState& s = State();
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
        modal->raise();
        modal->activateWindow();
        keyboard = modal;
    }
    TakeKeyboard(keyboard);
}

void DestroyWindow(Hwnd hwnd) {
    if (hwnd == nullptr || hwnd->bDestroyed) return;
    HostState& s = State();
    if (s.captured == hwnd) s.captured = nullptr;
    if (!hwnd->frame.isNull()) hwnd->frame->hide();
    qt::Dispatch(hwnd, kWmDestroy, 0, 0);
    hwnd->bDestroyed = true;
    if (s.main == hwnd) {
        s.main = nullptr;
        s.bPaintPending = false;
        s.hShownCursor = nullptr;
    }
    if (s.pendingMove && s.pendingMove->hwnd == hwnd) s.pendingMove.reset();
    hwnd->pX11.reset();
    qt::ForgetWindow(hwnd);
    if (!hwnd->frame.isNull()) hwnd->frame->deleteLater();
}

int RunMessageLoop() {
    HostState& s = State();
    if (!s.app) return 0;
    if (s.bQuit) return s.nQuitCode;
    ScheduleDrain();
    const int nCode = QApplication::exec();
    s.Teardown();
    return s.bQuit ? s.nQuitCode : nCode;
}

void PostQuitMessage(int nExitCode) {
    HostState& s = State();
    s.bQuit = true;
    s.nQuitCode = nExitCode;
    if (s.app) QCoreApplication::exit(nExitCode);
}

void PostMessage(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (hwnd == nullptr || hwnd->bDestroyed) return;
    State().queue.push_back({hwnd, msg, wParam, lParam});
    ScheduleDrain();
}

void InvalidateRect(Hwnd hwnd, const Rect*) {
    if (hwnd == nullptr || hwnd->bDestroyed) return;
    if (hwnd->kind == WindowObject::Kind::Dialog) {
        if (!hwnd->client.isNull()) hwnd->client->update();
        return;
    }
    State().bPaintPending = true;
    ScheduleDrain();
}

Menu* GetMenu(Hwnd hwnd) {
    return hwnd != nullptr ? hwnd->pMenu : nullptr;
}

WindowDc::WindowDc(Hwnd hwnd) : hwnd(hwnd), dc(hwnd != nullptr ? &hwnd->surface : nullptr) {
    if (hwnd != nullptr) ++hwnd->nOpenDcs;
}

WindowDc::~WindowDc() {
    if (hwnd == nullptr) return;
    UnionRect(hwnd->rcUnshown, hwnd->rcUnshown, dc.Dirty());
    if (--hwnd->nOpenDcs > 0) return;
    const Rect r = hwnd->rcUnshown;
    hwnd->rcUnshown = Rect{};
    qt::FlushDirty(hwnd, r);
}

// Qt keeps sending a widget its mouse events while a button pressed on it is held; the capture
// is only remembered, so that losing the mouse can be told to the window that holds it.
void SetCapture(Hwnd hwnd) {
    State().captured = hwnd;
}

void ReleaseCapture() {
    State().captured = nullptr;
}

void ClipCursorToClient(Hwnd, bool bConfine) {
    State().bConfined = bConfine;
}

Hcursor LoadCursor(const std::string& name) {
    HostState& s = State();
    const std::string key = AsciiLower(name);
    if (auto it = s.cursors.find(key); it != s.cursors.end()) return it->second.get();
    if (!s.app) return nullptr;
    BitmapPtr bmp = LoadBitmap(name);
    if (!bmp || bmp->Empty()) return nullptr;
    auto cursor = std::make_unique<CursorResource>();
    // Qt's Wayland backend shows only a cursor's pixmap: a two-colour one has none there.
    cursor->cursor = qt::MakeCursor(*bmp, QGuiApplication::platformName() == QLatin1String("xcb"));
    Hcursor h = cursor.get();
    s.cursors.emplace(key, std::move(cursor));
    return h;
}

void SetCursor(Hcursor hCursor) {
    HostState& s = State();
    Hwnd h = s.main;
    if (h == nullptr || h->client.isNull()) return;
    // Each change costs the X server a cursor redraw; the turn cursor is set at every move.
    if (hCursor == s.hShownCursor) return;
    s.hShownCursor = hCursor;
    if (hCursor != nullptr)
        h->client->setCursor(hCursor->cursor);
    else
        h->client->unsetCursor();
}

void MessageBeep(int) {
    QApplication::beep();
}

uint32_t GetTickCount() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Every drawing step has already been shown (WindowDc), so nothing waits to be flushed.
void Sleep(uint32_t nMilliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(nMilliseconds));
}

}  // namespace talvenor
