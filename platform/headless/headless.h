// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend's test controls: the in-memory window surface, scripted answers for
// message boxes and dialogs, and the record of every call a test may want to check.
#ifndef PLATFORM_HEADLESS_HEADLESS_H
#define PLATFORM_HEADLESS_HEADLESS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/accessible.h"
#include "platform/dialog.h"
#include "platform/raster.h"
#include "platform/window.h"

namespace talvenor::headless {

// ---- recorded calls -------------------------------------------------------------------------
struct MessageBoxCall {
    std::string text;
    std::string caption;
    uint32_t nStyle;
    int nAnswer;
};

struct DialogCall {
    DialogLayout layout;                       // the template as the dialog manager read it
    intptr_t nResult;                          // what the modal loop returned
    std::vector<std::string> accessibleTexts;  // SetDialogAccessibleText's lines, by index
};

struct PostedMessage {
    Hwnd hwnd;
    uint32_t nMsg;
    uintptr_t wParam;
    intptr_t lParam;
};

struct TextOutCall {
    int32_t x, y;
    std::string text;
    uint32_t nColor;
};

// Forgets every window, script and record (call at the start of each test).
void Reset();

// The main window's surface (794 x 548), as the game drew it.
Bitmap& Surface(Hwnd hwnd);
// The surface of the dialog in its modal loop (what its paint DC drew on).
Bitmap& DialogSurface(Hwnd hdlg);

// ---- scripted answers -----------------------------------------------------------------------
// The answer the next message box gives (kIdYes, kIdNo, kIdOk); without one: kIdOk / kIdNo.
void QueueMessageBoxAnswer(int nAnswer);
// What the next dialog does inside its modal loop, after kWmInitDialog and one kWmPaint.
// Without a script a dialog receives kWmCommand kIdOk.
using DialogScript = std::function<void(Hwnd hdlg)>;
void QueueDialogScript(DialogScript script);
// The next dialog cannot be created: DialogBoxIndirectParam returns -1 without running it.
void FailNextDialog();
// Sends kWmCommand with a control id to the dialog's procedure, as a click would.
void PressDialogButton(Hwnd hdlg, int nId);
// Sends kWmPaint to the dialog's procedure.
void PaintDialog(Hwnd hdlg);
// True once EndDialog was called for hdlg.
bool DialogEnded(Hwnd hdlg);
// The combo box's entries (empty when there is no such box).
std::vector<std::string> ComboEntries(Hwnd hdlg, int nId);
// The dialog's current outer rectangle (after MoveWindow), in screen pixels.
Rect DialogRect(Hwnd hdlg);
// The font last set on a control (null when none).
const Font* DialogItemFont(Hwnd hdlg, int nId);
// The control the letter of static text nLabelId moves the focus to; -1 when it has none.
int LabelFor(Hwnd hdlg, int nLabelId);

// ---- records --------------------------------------------------------------------------------
const std::vector<MessageBoxCall>& MessageBoxes();
const std::vector<DialogCall>& Dialogs();
const std::vector<TextOutCall>& TextOuts();
// Messages posted and not yet delivered.
const std::vector<PostedMessage>& Posted();
// Queues a mouse message (kWmLButtonDown, kWmMouseMove, kWmLButtonUp at x, y) as the window
// system would while a handler runs, stamped with the fake clock's time now.
void QueueMouseInput(Hwnd hwnd, uint32_t nMsg, int32_t x, int32_t y);
// Queues a key the same way, delivered as PressAccelerator takes it where an accelerator has
// that key (with the modifiers, kAccelControl), else as PressKey.
void QueueKeyInput(Hwnd hwnd, uint32_t nVirtualKey, uint32_t nModifiers = 0);
// Queues the UTF-8 text the same way, delivered as TypeText delivers it.
void QueueTypedInput(Hwnd hwnd, const std::string& text);
// Delivers the posted messages, then the queued mouse and key input (and a pending paint) as
// the message loop would.
void DeliverPosted();
// Whether InvalidateRect asked for a paint that has not been delivered.
bool PaintPending();
int BeepCount();
int MenuBarRedraws();
// The name of the cursor last made current ("" when none).
std::string CurrentCursorName();
bool IsCaptured();
bool IsPointerConfined();
// The exit code given to PostQuitMessage, -1 before.
int QuitCode();
// Whether the window was brought to the front.
int BringToFrontCount();
// Presses the key (with the modifiers, kAccelControl) as the Qt backend takes it: the command of
// its accelerator goes to hwnd's procedure unless its menu item is grayed, after a kWmCancelMode
// while the mouse is captured. False when no accelerator has that key.
bool PressAccelerator(Hwnd hwnd, uint32_t nVirtualKey, uint32_t nModifiers = 0);

// Presses a key the board takes (kVk...) as the Qt backend hands it over: kWmKeyDown to hwnd.
void PressKey(Hwnd hwnd, uint32_t nVirtualKey);
// Types the UTF-8 text one character at a time: a kWmChar for each.
void TypeText(Hwnd hwnd, const std::string& text);

// ---- assistive technology -------------------------------------------------------------------
// The board as UpdateAccessibleBoard last showed it.
const AccessibleBoard& AccessibleBoardShown();
// Every text Announce was given, in order.
const std::vector<std::string>& Announcements();
// The board as it was shown when announcement nIndex was made.
const AccessibleBoard& BoardWhenAnnounced(size_t nIndex);

// ---- clock ----------------------------------------------------------------------------------
// Each GetTickCount call advances the fake clock by this many milliseconds (busy waits end).
void SetTickStep(uint32_t nStep);
// The waits asked of Sleep, in milliseconds; each returns at once, the fake clock moved on by it.
const std::vector<uint32_t>& Sleeps();
// The waits asked of WaitShowingWindows, in milliseconds; each returns at once, the fake clock
// moved on by it.
const std::vector<uint32_t>& WindowWaits();
// Called at every Sleep and WaitShowingWindows, after the fake clock has moved on: what a user
// does meanwhile (null for nothing).
void SetWaitHook(std::function<void()> hook);
// Called whenever a window DC is released, each drawing step shown (null for nothing).
void SetDrawHook(std::function<void()> hook);
// What GetDisplayRefreshRate answers (60 unless set).
void SetDisplayRefreshRate(uint32_t nRate);

}  // namespace talvenor::headless

#endif  // PLATFORM_HEADLESS_HEADLESS_H
