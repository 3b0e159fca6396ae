// SPDX-License-Identifier: GPL-3.0-or-later
// The headless main window: an in-memory surface, the posted-message queue and recorded calls.
#include <map>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/resources.h"

namespace talvenor {

namespace headless {

// Plays the window system for tests from one static HostState. Calls from the game set a flag, add
// to a record or queue something for later. Window procedures are called at once for kWmCreate,
// kWmDestroy and the Press and Type helpers; everything queued waits for DeliverPosted, which
// RunMessageLoop also uses. Time is a counter moved on by GetTickCount and the two wait functions,
// so a test never really waits.
HostState& Host() {
    static HostState state;
    return state;
}

void Reset() {
    // Frees the windows, so every Hwnd from before is dead, and puts the clock back to 0 with a
    // step of 1.
    Host() = HostState{};
}

Bitmap& Surface(Hwnd hwnd) {
    return hwnd->surface;
}

void QueueMessageBoxAnswer(int nAnswer) {
    Host().messageBoxAnswers.push_back(nAnswer);
}

const std::vector<MessageBoxCall>& MessageBoxes() {
    return Host().messageBoxes;
}
const std::vector<DialogCall>& Dialogs() {
    return Host().dialogs;
}
const std::vector<TextOutCall>& TextOuts() {
    return Host().textOuts;
}
const std::vector<PostedMessage>& Posted() {
    return Host().posted;
}
bool PaintPending() {
    return Host().hwndPaint != nullptr;
}
int BeepCount() {
    return Host().nBeeps;
}
int MenuBarRedraws() {
    return Host().nMenuBarRedraws;
}
std::string CurrentCursorName() {
    return Host().cursorName;
}
bool IsCaptured() {
    return Host().bCaptured;
}
bool IsPointerConfined() {
    return Host().bConfined;
}
int QuitCode() {
    return Host().nQuitCode;
}
int BringToFrontCount() {
    return Host().nBringToFront;
}
void SetTickStep(uint32_t nStep) {
    Host().nTickStep = nStep;
}
void SetWaitHook(std::function<void()> hook) {
    Host().waitHook = std::move(hook);
}
const std::vector<uint32_t>& WindowWaits() {
    return Host().windowWaits;
}
void SetDisplayRefreshRate(uint32_t nRate) {
    Host().nRefreshRate = nRate;
}
void SetDrawHook(std::function<void()> hook) {
    Host().drawHook = std::move(hook);
}
const std::vector<uint32_t>& Sleeps() {
    return Host().sleeps;
}

bool PressAccelerator(Hwnd hwnd, uint32_t nVirtualKey, uint32_t nModifiers) {
    for (const Accelerator& a : Host().accelerators) {
        // Modifiers must match exactly: a key pressed with kAccelControl does not find an entry
        // for the plain key.
        if (a.nVirtualKey != nVirtualKey || a.nModifiers != nModifiers) continue;
        if (hwnd == nullptr || hwnd->proc == nullptr) return true;
        // A grayed command still counts as taken, so DeliverKey does not go on to send the key as
        // kWmKeyDown.
        if (!IsMenuCommandEnabled(hwnd->pMenu, a.nCommand)) return true;
        if (Host().bCaptured) {
            // Capture is dropped before the procedure hears of it, and kWmCancelMode goes ahead of
            // the command, so the command does not run in the middle of a drag.
            Host().bCaptured = false;
            hwnd->proc(hwnd, kWmCancelMode, 0, 0);
        }
        hwnd->proc(hwnd, kWmCommand, a.nCommand, 0);
        return true;
    }
    return false;
}

void PressKey(Hwnd hwnd, uint32_t nVirtualKey) {
    if (hwnd != nullptr && hwnd->proc != nullptr) hwnd->proc(hwnd, kWmKeyDown, nVirtualKey, 0);
}

namespace {

// The code points of UTF-8 text; a byte that starts no sequence stands for itself.
std::vector<uint32_t> CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = uint8_t(text[i]);
        // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four.
        const int nLength = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. For C3 A9 that leaves 3, and the loop below makes 3 << 6 | 0x29 = 0xE9.
        uint32_t nCode = nLength == 1 ? c : c & (0x3F >> (nLength - 1));
        for (int k = 1; k < nLength && i + size_t(k) < text.size(); ++k)
            nCode = nCode << 6 | (uint8_t(text[i + size_t(k)]) & 0x3F);
        out.push_back(nCode);
        i += size_t(nLength);
    }
    return out;
}

// The queued key as the Qt backend takes it: an accelerator's key first; any other key with a
// modifier is left to the menu bar, which has nothing for it.
void DeliverKey(Hwnd hwnd, uint32_t nVirtualKey, uint32_t nModifiers) {
    if (PressAccelerator(hwnd, nVirtualKey, nModifiers) || nModifiers != 0) return;
    PressKey(hwnd, nVirtualKey);
}

}  // namespace

void TypeText(Hwnd hwnd, const std::string& text) {
    if (hwnd == nullptr || hwnd->proc == nullptr) return;
    for (uint32_t c : CodePoints(text)) hwnd->proc(hwnd, kWmChar, c, 0);
}

const AccessibleBoard& AccessibleBoardShown() {
    return Host().accessibleBoard;
}
const std::vector<std::string>& Announcements() {
    return Host().announcements;
}
const AccessibleBoard& BoardWhenAnnounced(size_t nIndex) {
    // Throws std::out_of_range when there was no such announcement.
    return Host().announcedBoards.at(nIndex);
}

void QueueMouseInput(Hwnd hwnd, uint32_t nMsg, int32_t x, int32_t y) {
    const uintptr_t wParam = nMsg == kWmLButtonDown ? 1 : 0;
    // Reads the clock without moving it on, unlike GetTickCount, so queueing input does not alter
    // the timing under test.
    Host().input.push_back({{hwnd, nMsg, wParam, MakePointParam(x, y)}, Host().nTick});
}

void QueueKeyInput(Hwnd hwnd, uint32_t nVirtualKey, uint32_t nModifiers) {
    Host().input.push_back({{hwnd, kWmKeyDown, nVirtualKey, 0}, Host().nTick, nModifiers});
}

void QueueTypedInput(Hwnd hwnd, const std::string& text) {
    // Each character is an entry of its own, so the handler of the first can still discard the
    // rest.
    for (uint32_t c : CodePoints(text))
        Host().input.push_back({{hwnd, kWmChar, c, 0}, Host().nTick});
}

void DeliverPosted() {
    HostState& host = Host();
    // Bounded so that a message that posts itself again cannot hang a test.
    for (int nRound = 0; nRound < 10000; ++nRound) {
        // One item is delivered per round and the posted queue is looked at first each time, so a
        // message posted by an input's handler arrives before the next input.
        if (!host.posted.empty() || !host.input.empty()) {
            PostedMessage m;
            if (!host.posted.empty()) {
                // Copied and removed before the call, because the handler may post more messages
                // and so move the vector's contents.
                m = host.posted.front();
                host.posted.erase(host.posted.begin());
            } else {
                const HostState::QueuedInput q = host.input.front();
                host.input.pop_front();
                // Whether a key is an accelerator is decided on delivery, by the menu's state at
                // that time and not when the key was queued.
                if (q.m.nMsg == kWmKeyDown) {
                    DeliverKey(q.m.hwnd, uint32_t(q.m.wParam), q.nModifiers);
                    continue;
                }
                m = q.m;
            }
            if (m.hwnd && m.hwnd->proc) m.hwnd->proc(m.hwnd, m.nMsg, m.wParam, m.lParam);
            continue;
        }
        if (Hwnd hwnd = host.hwndPaint) {
            // Cleared before the call, so that an InvalidateRect made while painting asks for
            // another paint instead of being lost.
            host.hwndPaint = nullptr;
            if (hwnd->proc) hwnd->proc(hwnd, kWmPaint, 0, 0);
            continue;
        }
        return;
    }
}

}  // namespace headless

bool StartHost(int&, char**) {
    return true;
}

Hwnd CreateHostWindow(const std::string&, const WindowClass& wc, Menu* pMenu) {
    auto window = std::make_unique<WindowObject>();
    window->proc = wc.proc;
    window->pMenu = pMenu;
    window->surface = Bitmap(kClientWidth, kClientHeight);
    Hwnd hwnd = window.get();
    headless::Host().windows.push_back(std::move(window));
    // Runs before the caller has the handle, so the handler must use its own hwnd argument.
    hwnd->proc(hwnd, kWmCreate, 0, 0);
    return hwnd;
}

void SetAccelerators(Hwnd, const Accelerator* pTable, size_t nCount) {
    // Replaces any earlier table with a copy, so pTable need not outlive the call.
    headless::Host().accelerators.assign(pTable, pTable + nCount);
}

void ShowHostWindow(Hwnd hwnd) {
    InvalidateRect(hwnd, nullptr);
}

void BringHostWindowToFront(Hwnd) {
    ++headless::Host().nBringToFront;
}

void DestroyWindow(Hwnd hwnd) {
    // The object stays in the host's list, so its surface can still be examined until Reset.
    if (hwnd && hwnd->proc) hwnd->proc(hwnd, kWmDestroy, 0, 0);
}

// Returns as soon as nothing is left to deliver, not only on a quit; without a quit code the
// result is 0.
int RunMessageLoop() {
    headless::DeliverPosted();
    return headless::Host().nQuitCode < 0 ? 0 : headless::Host().nQuitCode;
}

void PostQuitMessage(int nExitCode) {
    // Only notes the code: messages still queued are delivered all the same.
    headless::Host().nQuitCode = nExitCode;
}

void PostMessage(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    headless::Host().posted.push_back({hwnd, msg, wParam, lParam});
}

void InvalidateRect(Hwnd hwnd, const Rect*) {
    headless::Host().hwndPaint = hwnd;
}

Menu* GetMenu(Hwnd hwnd) {
    return hwnd ? hwnd->pMenu : nullptr;
}

void DrawMenuBar(Hwnd) {
    ++headless::Host().nMenuBarRedraws;
}

WindowDc::WindowDc(Hwnd hwnd) : hwnd(hwnd), dc(hwnd ? &hwnd->surface : nullptr) {}
WindowDc::~WindowDc() {
    // A hook that makes a WindowDc of its own is called again when that one is released.
    if (headless::Host().drawHook) headless::Host().drawHook();
}

void SetCapture(Hwnd) {
    headless::Host().bCaptured = true;
}
void ReleaseCapture() {
    headless::Host().bCaptured = false;
}
void ClipCursorToClient(Hwnd, bool bConfine) {
    headless::Host().bConfined = bConfine;
}

void DiscardInput(Hwnd hwnd) {
    headless::HostState& host = headless::Host();
    std::erase_if(host.input, [&](const headless::HostState::QueuedInput& q) {
        const uint32_t n = q.m.nMsg;
        // Mouse moves stay queued, as do posted messages, which are kept in another list.
        const bool bDropped =
            n == kWmLButtonDown || n == kWmLButtonUp || n == kWmKeyDown || n == kWmChar;
        // The signed difference holds across the counter's wrap: time 0xFFFFFFF0 against tick 0x10
        // gives -32, so the entry counts as earlier and goes.
        return q.m.hwnd == hwnd && bDropped && int32_t(q.nTime - host.nTick) <= 0;
    });
}

Hcursor LoadCursor(const std::string& name) {
    // Map nodes do not move, so a handle stays valid as more cursors load, and loading a name
    // again gives the same handle. Reset does not touch them.
    static std::map<std::string, CursorResource> cursors;
    if (FindResource(name).empty()) return nullptr;
    CursorResource& c = cursors[name];
    c.name = name;
    return &c;
}

void SetCursor(Hcursor hCursor) {
    headless::Host().cursorName = hCursor ? hCursor->name : "";
}

void MessageBeep(int) {
    ++headless::Host().nBeeps;
}

uint32_t GetTickCount() {
    headless::HostState& host = headless::Host();
    // Moved on before it is read: the first call after Reset returns 1. With a step of 0 only the
    // waits move the clock.
    host.nTick += host.nTickStep;
    return host.nTick;
}

void Sleep(uint32_t nMilliseconds) {
    headless::HostState& host = headless::Host();
    host.sleeps.push_back(nMilliseconds);
    // Moved on before the hook runs, so input the hook queues is stamped with the end of the wait.
    host.nTick += nMilliseconds;
    if (host.waitHook) host.waitHook();
}

void WaitShowingWindows(uint32_t nMilliseconds) {
    headless::HostState& host = headless::Host();
    host.windowWaits.push_back(nMilliseconds);
    host.nTick += nMilliseconds;
    if (host.waitHook) host.waitHook();
}

uint32_t GetDisplayRefreshRate() {
    return headless::Host().nRefreshRate;
}

void UpdateAccessibleBoard(Hwnd, const AccessibleBoard& board) {
    headless::Host().accessibleBoard = board;
}

void SetBoardDescriber(Hwnd, BoardDescriber pDescribe) {
    headless::Host().pDescribe = pDescribe;
}

void Announce(Hwnd hwnd, const std::string& text) {
    headless::HostState& host = headless::Host();
    // Refreshed before the copy below is taken; without a describer the copy is the board last
    // shown.
    if (host.pDescribe != nullptr) UpdateAccessibleBoard(hwnd, host.pDescribe());
    host.announcements.push_back(text);
    host.announcedBoards.push_back(host.accessibleBoard);
}

int MessageBox(Hwnd, const std::string& text, const std::string& caption, uint32_t style) {
    headless::HostState& host = headless::Host();
    // Only the low four bits choose the default, so flags in higher bits do not affect it.
    int nAnswer = (style & 0x0F) == kMbYesNo ? kIdNo : kIdOk;
    // A queued answer is returned as it is, without a check that the box offers that button.
    if (!host.messageBoxAnswers.empty()) {
        nAnswer = host.messageBoxAnswers.front();
        host.messageBoxAnswers.pop_front();
    }
    host.messageBoxes.push_back({text, caption, style, nAnswer});
    return nAnswer;
}

}  // namespace talvenor
