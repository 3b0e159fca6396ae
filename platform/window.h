// SPDX-License-Identifier: GPL-3.0-or-later
// The window host: the main window and its surface, messages, paint and window DCs, mouse capture,
// cursors, beeps, the tick count and message boxes. Implemented once per backend.
#ifndef PLATFORM_WINDOW_H
#define PLATFORM_WINDOW_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/raster.h"

namespace talvenor {

class Menu;
struct WindowObject;  // the backend's window (main window or dialog)
using Hwnd = WindowObject*;

// ---- messages -------------------------------------------------------------------------------
enum Message : uint32_t {
    kWmCreate = 1,
    kWmDestroy,
    kWmClose,
    kWmPaint,
    kWmActivateApp,  // wParam: 1 when the program becomes active
    kWmCommand,      // wParam: command id in the low 16 bits; lParam: the program's own parameter
    kWmMouseMove,    // lParam: x in the low 16 bits, y in the high 16 bits
    kWmLButtonDown,
    kWmLButtonUp,
    kWmInitDialog,  // dialogs only
    kWmCtlColorDlg,
    kWmCtlColorStatic,
    kWmCancelMode,  // the window lost the mouse while a button was held (menu, other window)
    kWmKeyDown,     // wParam: a key the board takes (kVk...), pressed without Ctrl or Alt
    kWmChar,        // wParam: a typed character, as a Unicode code point
};

// The keys kWmKeyDown names.
constexpr uint32_t kVkBack = 0x08;
constexpr uint32_t kVkReturn = 0x0D;
constexpr uint32_t kVkEscape = 0x1B;
constexpr uint32_t kVkSpace = 0x20;
constexpr uint32_t kVkLeft = 0x25;
constexpr uint32_t kVkUp = 0x26;
constexpr uint32_t kVkRight = 0x27;
constexpr uint32_t kVkDown = 0x28;

using WindowProc = intptr_t (*)(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);

// Packs a client point into a mouse message parameter.
constexpr intptr_t MakePointParam(int32_t x, int32_t y) {
    return intptr_t((uint32_t(y) & 0xFFFF) << 16 | (uint32_t(x) & 0xFFFF));
}
constexpr int32_t PointParamX(intptr_t l) {
    return int32_t(uint32_t(l) & 0xFFFF);
}
constexpr int32_t PointParamY(intptr_t l) {
    return int32_t((uint32_t(l) >> 16) & 0xFFFF);
}

// Fixed client size of the playing surface.
constexpr int32_t kClientWidth = 794;
constexpr int32_t kClientHeight = 548;
// The screen the dialogs are centred on.
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

// ---- the main window ------------------------------------------------------------------------
// What the main window is made of: its procedure, and the resource names of its icon and of the
// bitmap tiled under its first paint ("" for none).
struct WindowClass {
    WindowProc proc = nullptr;
    std::string icon;
    std::string background;
};

// A key that sends a command to the main window, whatever has the keyboard inside it; with
// kAccelControl in nModifiers, the key together with Ctrl.
struct Accelerator {
    uint32_t nVirtualKey;  // kVkF1 to kVkF1 + 11, or a capital letter 'A' to 'Z'
    uint32_t nCommand;
    uint32_t nModifiers = 0;
};
constexpr uint32_t kVkF1 = 0x70;
constexpr uint32_t kAccelControl = 0x08;

// Starts the backend; call once before any window exists. False, said on stderr, when there is
// no display to open.
bool StartHost(int& argc, char** argv);
// Creates the main window with its fixed client area; sends kWmCreate. Null on failure.
Hwnd CreateHostWindow(const std::string& title, const WindowClass& wc, Menu* pMenu);
// Makes each key of the table send kWmCommand with its command to hwnd, as choosing the menu item
// with that command would: nothing while the item or its popup is grayed, and a held piece is
// let go first (kWmCancelMode) as when a menu opens. The menu shows each item's key beside it.
void SetAccelerators(Hwnd hwnd, const Accelerator* pTable, size_t nCount);
// Shows the window (the first paint follows through the message loop).
void ShowHostWindow(Hwnd hwnd);
// Restores a minimized window and brings it to the front.
void BringHostWindowToFront(Hwnd hwnd);
// Sends kWmDestroy and takes the window away.
void DestroyWindow(Hwnd hwnd);
// Runs the message loop until PostQuitMessage; returns its exit code.
int RunMessageLoop();
// Ends the message loop with the given exit code once the current handler returns.
void PostQuitMessage(int nExitCode);
// Queues a message; delivered only when no handler or modal loop is running.
void PostMessage(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// Asks for one kWmPaint covering r (the whole client area when r is null).
void InvalidateRect(Hwnd hwnd, const Rect* r);
// The menu the window shows.
Menu* GetMenu(Hwnd hwnd);

// ---- drawing --------------------------------------------------------------------------------
// A device context on a window's surface; its destructor shows the drawn area at once (a DC
// opened while another is open leaves the showing to the outermost one).
class WindowDc {
  public:
    explicit WindowDc(Hwnd hwnd);
    ~WindowDc();
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    Dc& operator*() { return dc; }
    Dc* operator->() { return &dc; }

  private:
    Hwnd hwnd;
    Dc dc;
};

// ---- mouse, cursor, sound, time -------------------------------------------------------------
// Sends every mouse message to hwnd until ReleaseCapture.
void SetCapture(Hwnd hwnd);
void ReleaseCapture();
// Keeps the pointer inside the client area (clamps its coordinates); false lets it go.
void ClipCursorToClient(Hwnd hwnd, bool bConfine);
// Drops the mouse button presses and releases and the keys made on hwnd (its menu bar and its
// shortcuts included) up to now that still wait to be handled: clicks and keys made while the
// program could not answer are never replayed later. Moves are kept; without their press they
// drag nothing.
void DiscardInput(Hwnd hwnd);

struct CursorResource;
using Hcursor = const CursorResource*;
// A cursor from the program's resources by name (ignoring case); null when there is none.
Hcursor LoadCursor(const std::string& name);
// Makes the cursor current at once.
void SetCursor(Hcursor hCursor);

// Sounds the default beep.
void MessageBeep(int nType);
// Milliseconds since some fixed moment.
uint32_t GetTickCount();
// Waits the given milliseconds without handling any message; what was drawn stays shown.
void Sleep(uint32_t nMilliseconds);
// Waits the given milliseconds as Sleep does while the window system's own work goes on:
// uncovered parts of the windows are shown again and activation is told (kWmActivateApp).
// Input waits, keeping the time it was made, and closing the main window waits until no
// handler runs.
void WaitShowingWindows(uint32_t nMilliseconds);
// The display's refresh rate in frames a second; 60 when it cannot be told.
uint32_t GetDisplayRefreshRate();

// ---- message boxes --------------------------------------------------------------------------
constexpr uint32_t kMbOk = 0x00;
constexpr uint32_t kMbYesNo = 0x04;
constexpr uint32_t kMbIconQuestion = 0x20;
constexpr uint32_t kMbIconExclamation = 0x30;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// Shows a modal message box owned by hwnd; returns the button pressed (kIdYes, kIdNo, kIdOk).
// Text and caption are English: the Qt backend shows them in the user's language.
int MessageBox(Hwnd hwnd, const std::string& text, const std::string& caption, uint32_t style);

}  // namespace talvenor

#endif  // PLATFORM_WINDOW_H
