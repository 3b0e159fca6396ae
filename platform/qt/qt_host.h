// SPDX-License-Identifier: GPL-3.0-or-later
// What the Qt backend's files share: the window object behind an Hwnd, the depth-tracked dispatch
// that decides when posted messages may run, and the font and bitmap conversions.
#ifndef PLATFORM_QT_QT_HOST_H
#define PLATFORM_QT_QT_HOST_H

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/raster.h"
#include "platform/window.h"

class QDialog;
class QMainWindow;
class QPainter;
class QMenuBar;
struct xcb_connection_t;

namespace talvenor {

namespace qt {
class MenuMirror;

// A native X11 window of the client area: blocks of the surface put on it, and its pointer.
class X11Window {
  public:
    // The X11 window of a native widget, or null when it is no X11 window or does not take the
    // surface's words as they are (32 bits a pixel, 0x00RRGGBB).
    static std::unique_ptr<X11Window> Open(QWidget* pNative);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Queues block r of the surface for the window, scaled to its device pixels.
    void Put(const Bitmap& surface, const QRect& r);
    // Sends what was queued for the window (blocks, a pointer ask on its own connection).
    void Flush();

    // Where the pointer is, in surface pixels, and whether the left button is down.
    struct Pointer {
        QPoint p;
        bool bLeftDown;
    };
    // The connection a pointer ask goes on: Qt's, where it re-arms Qt's motion hint, or the
    // window's own (on which the blocks go too), where it re-arms nothing while Qt holds the
    // pointer grabbed and whose answer wakes no thread of Qt's.
    enum class Via { kQt, kOwn };
    // Adds motion hints to the window's core pointer events: after one motion event the server
    // sends the next only once the pointer has been queried. False when Qt takes no core motion
    // events on the window (XInput 2 in use).
    bool UseMotionHints();
    bool HasMotionHints() const { return bHints; }
    // Whether the window has a connection of its own (the display reached a second time).
    bool HasOwnConnection() const { return pOwn != nullptr; }
    // Asks where the pointer is without waiting for the answer (an answer not yet taken is
    // dropped): on Qt's connection at once, on the own one with the next Flush.
    void AskPointer(Via via);
    // The answer to the last ask once it has come; empty before, or when it failed or there was
    // no ask.
    std::optional<Pointer> TakePointer(Via via);
    // Whether an ask waits for its answer.
    bool Asking(Via via) const { return asks[int(via)].nSequence.has_value(); }
    // Forgets an ask not yet answered.
    void DropAsk(Via via);
    // The surface point of an xcb event that is a core motion event on the window made with the
    // left button held; empty for any other event.
    std::optional<QPoint> HeldMotion(const void* pXcbEvent) const;
    // Reads the device pixel ratio again (the window moved to another screen).
    void RatioChanged();

  private:
    X11Window() = default;
    void DropOwnEvents();
    struct Ask {
        xcb_connection_t* pConnection = nullptr;
        std::optional<unsigned> nSequence;  // the pointer query not yet answered
    };
    QPointer<QWidget> pWidget;  // the native widget, whose device pixel ratio applies
    qreal ratio = 1;            // its device pixel ratio, read when it may have changed
    xcb_connection_t* pQt = nullptr;
    xcb_connection_t* pOwn = nullptr;     // the window's own connection, when it could be opened
    xcb_connection_t* pOutput = nullptr;  // the one the blocks go on: the own one, else Qt's
    Ask asks[2];                          // by Via
    uint32_t nWindow = 0;
    uint32_t nGc = 0;
    uint8_t nDepth = 0;
    size_t nMaxBytes = 0;            // pixel bytes one request may carry
    std::vector<uint32_t> aStaging;  // the rows of a narrow block, packed
    bool bHints = false;
};
}  // namespace qt

struct WindowObject {
    enum class Kind { Main, Dialog };
    Kind kind = Kind::Main;
    WindowProc proc = nullptr;  // the window or dialog procedure
    Bitmap surface;           // retained client pixels (the main surface, a dialog's paint surface)
    QPointer<QWidget> frame;  // the top-level window
    QPointer<QWidget> client;             // the widget showing the surface
    std::unique_ptr<qt::X11Window> pX11;  // the client's own X11 window, when it has one
    bool bDestroyed = false;
    int nOpenDcs = 0;      // window DCs alive; the outermost one shows what all of them drew
    ChangedRects unshown;  // changed by the DCs still open

    // Main window.
    Menu* pMenu = nullptr;
    qt::MenuMirror* pMirror = nullptr;
    std::vector<Accelerator> accelerators;

    // Dialog.
    Hwnd owner = nullptr;
    std::map<int, QPointer<QWidget>> controls;
    bool bEnded = false;
    bool bInExec = false;
    intptr_t nResult = 0;
    bool bPainting = false;  // inside the client's paint: DCs leave the showing to it
    bool bBlitOnly = false;  // a repaint that only shows the surface, without the procedure
};

namespace qt {

// The colour that stands for transparent in the bitmaps of cursors and icons.
constexpr uint32_t kMagenta = 0xFF00FF;

// Calls hwnd's procedure, counting the depth so posted messages wait for every handler to end.
intptr_t Dispatch(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// Brackets a nested modal loop (message box, dialog): posted messages wait until it is over.
void EnterModal();
void LeaveModal();
// Shows a drawn rectangle of hwnd's surface at once (left to the paint when one is under way).
void FlushDirty(Hwnd hwnd, const Rect& r);
// The same for the rectangles that changed, each on its own.
void FlushDirty(Hwnd hwnd, const ChangedRects& rects);
// Tells the window holding the mouse capture that it lost the mouse (kWmCancelMode), unless a
// handler is running; a menu opening, a deactivation or a lost button release call it.
void LoseMouse();
// Drops the messages still queued for a window that is going away.
void ForgetWindow(Hwnd hwnd);
// The main window, null before it exists or after it is destroyed.
Hwnd MainWindow();
// Waits (up to a second, handling no input) until a main window just shown is on the screen, so
// that its place is known to the dialogs centred on it.
void WaitForMainWindowPlaced();
// The main window's client area in global screen pixels.
QRect MainClientGlobalRect();
// The application, made so that DiscardInput works.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv);

// For tests, as the headless backend's clock: with bFake, Sleep and WaitShowingWindows return at
// once (WaitShowingWindows after handling what waits but input) and move the tick count on by
// the time they were asked; false gives the real waits back (the tick count stays ahead).
void SetFakeClock(bool bFake);
// With the fake clock, moves the tick count on by nMilliseconds and returns true; false with
// the real one.
bool PassFakeTime(uint32_t nMilliseconds);

// The narrowest window whose title bar shows the whole caption, as the window manager draws
// it: the caption in the desktop's bold title font beside the bar's icon and buttons, taken as
// high as owner's title bar (a line of that font when owner is null or not yet framed).
int CaptionWidth(const QString& caption, const QWidget* owner);

// The Qt font for a Font (null: the application font), with a substitute for a missing face.
QFont MakeQFont(const Font* pFont);
// Where TextOut writes a text at (x, y): the text in the user's language, its font, its baseline
// and the pixels it covers.
struct TextPlace {
    QString text;
    QFont font;
    QPoint baseline;
    QRect rect;
};
TextPlace PlaceText(int32_t x, int32_t y, const std::string& text, const Font* pFont);
// Surface pixels at a device pixel ratio: device pixel n shows surface pixel floor(n / ratio).
// The surface pixel a device pixel shows.
int SurfaceOfDevice(int nDevice, qreal ratio);
// The surface pixel under a logical position (a device position divided by the ratio).
QPoint SurfacePoint(QPointF logical);
// The device pixels that show surface rectangle r.
QRect DeviceRect(const QRect& r, qreal ratio);
// Writes the device pixels of block device (a part of the scaled surface) to pOut, row after row,
// each with its top byte set (opaque).
void ScaleToDevice(const Bitmap& surface, qreal ratio, const QRect& device, uint32_t* pOut);
// Paints rectangle r of the surface on a widget at that ratio, every device pixel its own.
void PaintSurface(QPainter& painter, const Bitmap& surface, const QRect& r, qreal ratio);
// An update rectangle grown so that, at a ratio other than 1, the window system's rounding of
// it to device pixels leaves no pixel at its edges unpainted.
QRect WithSeamMargin(const QRect& r, qreal ratio);
// A bitmap resource with its magenta (0xFF00FF) pixels transparent; null pixmap when missing.
QPixmap TransparentPixmap(const std::string& name);
// The same for a bitmap at hand.
QPixmap TransparentPixmap(const Bitmap& bmp);
// A cursor from a bitmap whose magenta pixels are transparent, hot spot at the top left: a
// two-colour one when the rest is only black and white and bTwoColourAllowed, else a full-colour
// one.
QCursor MakeCursor(const Bitmap& bmp, bool bTwoColourAllowed);

// True when the window system can be reached; otherwise says on stderr which display could not
// be opened. Call before the QApplication exists, and EndDisplayProbe once it does.
bool CanOpenDisplay();
void EndDisplayProbe();
// Makes a window system that fails while the QApplication is made end the process with status 1
// and one line on stderr, instead of Qt's abort; false lets the failure through again.
void CatchDisplayFailure(bool bCatch);

// The QT_SCALE_FACTOR that shows the main window at the largest whole device pixel ratio at which
// it fits the primary screen's available area, saying why on stderr; empty when it fits at the
// screen's own ratio (or is at 1 already). Call once the QApplication exists, before any window.
std::optional<qreal> ScaleFactorThatFits();

// Makes a thread Qt cannot start (no room for its stack, no more threads) end the process with
// status 1 and one line on stderr: Qt would wait for it for good. Call before the QApplication
// is made.
void WatchThreadFailures();
// Starts the threads Qt's raster engine hands large fills and image conversions to, and keeps
// them, so that no paint needs a new thread. Call once the QApplication exists, before any window.
void StartDrawingThreads();

// Makes the application's style the desktop's own, but for the icon of a menu bar's overflow
// button, which is only made when the button is drawn (it loads every image plugin). Call once
// the QApplication exists, before any widget.
void InstallApplicationStyle();

// The Qt key sequence of an accelerator; empty for a key or modifier the backend does not take.
QKeySequence KeySequenceOf(const Accelerator& a);
// The keys of hwnd's first accelerator with this command; empty when none has it.
QKeySequence CommandKeys(Hwnd hwnd, uint32_t nCommand);

// Makes the words Qt writes itself (the keys beside menu items) come from the game's catalogue.
// Call once the QApplication exists.
void TranslateKeyNames();

// Creates the main window's menu bar from the model and keeps it in step.
void InstallMenuBar(Hwnd hwnd, QMainWindow* pWindow);

}  // namespace qt
}  // namespace talvenor

#endif  // PLATFORM_QT_QT_HOST_H
