// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt window host's own state, shared by its files (the message queue, the main window,
// mouse input, cursors, activation and start): one HostState, reached through Host().
#ifndef PLATFORM_QT_HOST_STATE_H
#define PLATFORM_QT_HOST_STATE_H

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPoint>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_host.h"
#include "platform/window.h"

namespace talvenor {

struct CursorResource {
    QCursor cursor;
};

namespace qt {

constexpr uintptr_t kMkLButton = 0x0001;
// About one refresh of the display: mouse moves are delivered at most once in it.
constexpr auto kFrame = std::chrono::milliseconds(16);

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
    // The move delivered when the pointer was last asked about (motion hints): the answer tells
    // where the pointer went on to without another event.
    std::optional<PendingMove> asked;
    // A carry (carry.cpp): the move last delivered while the left button is held and the
    // pointer is asked about every frame, whether it stands still waiting on Qt's motion hint,
    // and for how many frames it has not moved.
    std::optional<PendingMove> carried;
    bool bCarryWaiting = false;
    int nStillFrames = 0;
    QTimer* pMoveTimer = nullptr;
    std::chrono::steady_clock::time_point tLastMove;

    // The fake clock of tests (clock.cpp): the milliseconds its waits have moved the tick count.
    bool bFakeClock = false;
    uint32_t nFakeClockAhead = 0;

    // Widgets, cursors and the application go while Qt's own statics still exist.
    void Teardown();
};

// The host's state. Never destroyed: Qt objects must not outlive Qt's statics, and a process
// that ends without RunMessageLoop (a second instance) leaves them to the exit.
HostState& Host();

// ---- message queue (message_queue.cpp) -----------------------------------------------------
// Asks the event loop to deliver the next queued message, once no handler or modal loop runs.
void ScheduleDrain();

// ---- mouse input (mouse_input.cpp) ---------------------------------------------------------
// A point kept inside the client area while the pointer is confined.
QPoint ClampToClient(QPoint p);
// A mouse move for hwnd: delivered now when a display frame has passed since the last one, else
// at the end of the frame, replaced meanwhile by any later move.
void QueueMove(Hwnd hwnd, uintptr_t wParam, intptr_t lParam);
// Hands the waiting mouse move, if any, to its window procedure; with none, the position the
// last pointer ask answered when it differs from the move delivered then.
void DeliverMove();
// Makes the frame timer that QueueMove waits on: call once the QApplication exists.
void InstallMoveTimer();
// Drops every move of hwnd's not yet delivered or asked about, and ends its carry: the button
// went up, and the release tells where the pointer is.
void EndMoves(Hwnd hwnd);

// ---- a held piece carried (carry.cpp) ------------------------------------------------------
// Starts following the pointer once a frame after move m, just delivered with the left button
// held; false when it cannot (no held button, no X11 window with a connection of its own).
bool StartCarry(const HostState::PendingMove& m);
// Whether a carry follows the pointer (not waiting on a motion event).
bool CarryRunning();
// A frame of the running carry: the pointer's move delivered, the next ask sent.
void CarryFrame();
// Whether a running carry has delivered exactly that move last.
bool CarriedTo(Hwnd hwnd, uintptr_t wParam, intptr_t lParam);
// Ends hwnd's carry, if any (the mouse was lost, the button went up, the window goes).
void EndCarry(Hwnd hwnd);
// Makes a carry waiting on Qt's motion hint take the X event itself: call once the
// QApplication exists.
void InstallCarryFilter();

// ---- the main window (host_window.cpp) -----------------------------------------------------
// The X11 window of a main window's client, or null.
X11Window* X11Of(Hwnd hwnd);
// The same, null too once the window is being destroyed.
X11Window* LiveX11Of(Hwnd hwnd);

// ---- keys on the board (board_keys.cpp) ----------------------------------------------------
// Hands a key pressed on the main window's client to its procedure; false when the board does
// not take it (a key with Ctrl or Alt, one that types nothing).
bool BoardKeyPress(Hwnd hwnd, QKeyEvent* e);

// ---- the board for assistive technology (board_accessible.cpp) -----------------------------
// Makes the main window's client read as the board's grid: call once the QApplication exists.
void InstallBoardAccessible();

// ---- activation (activation.cpp) -----------------------------------------------------------
// Tells the main window when the application becomes active or inactive, and minimizes and
// shows again a modal box and the main window together: call once the QApplication exists.
void InstallActivation();

// ---- the title bar (title_bar_keeper.cpp) --------------------------------------------------
// Moves the main window's frame back onto the screen whenever a window manager frames it above
// or left of the screen (X11 only): call once the QApplication exists.
void InstallTitleBarKeeper();

}  // namespace qt
}  // namespace talvenor

#endif  // PLATFORM_QT_HOST_STATE_H
