// SPDX-License-Identifier: GPL-3.0-or-later
// What the headless backend's files share: the window objects and the recorded state.
#ifndef PLATFORM_HEADLESS_HEADLESS_HOST_H
#define PLATFORM_HEADLESS_HEADLESS_HOST_H

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/headless/headless.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Holds the state that stands in for a window system. An Hwnd points to a WindowObject, whether it
// is the main window or a dialog; HostState gathers the scripted answers, the queues awaiting
// delivery and the records of calls. The platform functions and the test controls share it through
// Host().
struct ComboState {
    std::vector<std::string> entries;
    int nSelection = -1;
};

// A host window sets proc and a dialog sets dialogProc; senders test the one they need, so a
// posted message never reaches a dialog's procedure.
struct WindowObject {
    bool bDialog = false;
    WindowProc proc = nullptr;
    DialogProc dialogProc = nullptr;
    Menu* pMenu = nullptr;
    Bitmap surface;
    // Dialogs only.
    Hwnd owner = nullptr;
    DialogLayout layout;
    Rect rcWindow;
    bool bEnded = false;
    intptr_t nResult = 0;
    std::map<int, ComboState> combos;
    // Borrowed pointers: the caller keeps the fonts alive.
    std::map<int, const Font*> fonts;
    std::vector<std::string> accessibleTexts;
    std::map<int, int> labelsFor;  // static text id -> the control its letter focuses
};

struct CursorResource {
    std::string name;
};

namespace headless {

struct HostState {
    // Owns the host windows, not the dialogs; each object keeps its address as the vector grows,
    // so an Hwnd stays valid.
    std::vector<std::unique_ptr<WindowObject>> windows;
    std::deque<int> messageBoxAnswers;
    std::deque<DialogScript> dialogScripts;
    bool bFailNextDialog = false;
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<DialogCall> dialogs;
    std::vector<TextOutCall> textOuts;
    std::vector<PostedMessage> posted;
    struct QueuedInput {
        PostedMessage m;
        uint32_t nTime;
        uint32_t nModifiers = 0;  // of a kWmKeyDown
    };
    std::deque<QueuedInput> input;
    std::function<void()> waitHook;
    std::function<void()> drawHook;
    // A single slot, so repeated requests before delivery merge into one paint.
    Hwnd hwndPaint = nullptr;  // window with a paint pending
    int nBeeps = 0;
    int nMenuBarRedraws = 0;
    std::string cursorName;
    bool bCaptured = false;
    bool bConfined = false;
    int nQuitCode = -1;
    int nBringToFront = 0;
    uint32_t nTick = 0;
    uint32_t nTickStep = 1;
    std::vector<uint32_t> sleeps;
    std::vector<uint32_t> windowWaits;
    uint32_t nRefreshRate = 60;
    std::vector<Accelerator> accelerators;
    BoardDescriber pDescribe = nullptr;
    AccessibleBoard accessibleBoard;
    std::vector<std::string> announcements;
    // Grows in step with announcements: the same index belongs to the same call.
    std::vector<AccessibleBoard> announcedBoards;
};

// The backend's one state record.
HostState& Host();

}  // namespace headless
}  // namespace talvenor

#endif  // PLATFORM_HEADLESS_HEADLESS_HOST_H
