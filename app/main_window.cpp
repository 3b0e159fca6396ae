// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the main window procedure's dispatch and the orderly end.
#include "app/main_window.h"

#include <cstdio>
#include <iterator>

#include "app/app_state.h"
#include "app/board_access.h"
#include "app/board_cursor.h"
#include "app/command_line.h"
#include "app/commands.h"
#include "app/keyboard.h"
#include "app/main_menu.h"
#include "app/mouse.h"
#include "app/one_instance.h"
#include "app/painting.h"
#include "art/piece_sets.h"
#include "board/layout.h"
#include "diag/display_mode.h"
#include "diag/log.h"
#include "menu_ids/command_ids.h"
#include "music/music_state.h"
#include "platform/exit_guard.h"
#include "platform/files.h"
#include "platform/resource_limits.h"
#include "platform/translation.h"

namespace talvenor {

namespace {

// Accelerator table 100, with the desktop's keys for restarting, undoing and quitting.
constexpr Accelerator kAccelerators[] = {
    {kVkF1, kCmdHelpKey},
    {'N', kCmdRestartGame, kAccelControl},
    {'Z', kCmdUndoLastMove, kAccelControl},
    {'Q', kCmdExit, kAccelControl},
};

// The messages whose handlers may draw on the board or change what stands on it.
bool TouchesBoard(uint32_t msg) {
    switch (msg) {
        case kWmPaint:
        case kWmCommand:
        case kWmLButtonDown:
        case kWmLButtonUp:
        case kWmCancelMode:
        case kWmKeyDown:
        case kWmChar:
            return true;
        default:
            return false;
    }
}

// Handlers running; a nested one (a message served while another waits) leaves the keyboard
// cursor and the screen reader's grid to the outermost.
int nHandlerDepth = 0;

intptr_t HandleMessage(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case kWmCreate:
            return 0;
        case kWmDestroy:
            // From here the program ends within the exit deadline, whatever its libraries do.
            ExitWithin(0);
            music.Close();  // whatever path closed the window, no timer callback runs after this
            FreePieceArt();
            LeaveFullScreenMode();
            PostQuitMessage(0);
            return 0;
        case kWmPaint:
            OnPaint(hwnd);
            return 0;
        case kWmClose:
            DestroyWindow(hwnd);
            return 0;
        case kWmActivateApp:
            music.OnActivateApp(wParam);
            return 0;
        case kWmCommand:
            OnCommand(hwnd, hMenuMain, uint32_t(wParam & 0xFFFF), lParam);
            return 0;
        case kWmMouseMove:
            // The keyboard carries its piece on its own.
            if (!bKeyHeld) OnMouseMove(hwnd, PointParamX(lParam), PointParamY(lParam));
            return 0;
        case kWmLButtonDown:
            // The mouse takes over: a piece the keyboard holds goes back, the cursor goes.
            if (bKeyHeld) PutHeldPieceBack(hwnd, hMenuMain);
            bCursorActive = 0;
            OnLButtonDown(hwnd, PointParamX(lParam), PointParamY(lParam));
            return 0;
        case kWmLButtonUp:
            OnLButtonUp(hwnd, hMenuMain, PointParamX(lParam), PointParamY(lParam));
            return 0;
        case kWmCancelMode:
            PutHeldPieceBack(hwnd, hMenuMain);
            return 0;
        case kWmKeyDown:
            OnKeyDown(hwnd, hMenuMain, uint32_t(wParam));
            return 0;
        case kWmChar:
            OnChar(hwnd, hMenuMain, uint32_t(wParam));
            return 0;
        default:
            return 0;
    }
}

}  // namespace

intptr_t MainWndProc(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    hMenuMain = GetMenu(hwnd);
    const bool bOuter = nHandlerDepth == 0 && TouchesBoard(msg);
    if (bOuter) EraseBoardCursor(hwnd);
    ++nHandlerDepth;
    const intptr_t nResult = HandleMessage(hwnd, msg, wParam, lParam);
    --nHandlerDepth;
    if (bOuter && hwndMain == hwnd) {
        if (bCursorActive) DrawBoardCursor(hwnd);
        UpdateBoardAccess(hwnd);
    }
    return nResult;
}

bool CreateMainWindow() {
    const WindowClass wc{MainWndProc, "ChessIcon", "DotPattern"};
    Hwnd hwnd = CreateHostWindow("TALVENOR", wc, ChessMenu());
    if (hwnd == nullptr) return false;
    SetAccelerators(hwnd, kAccelerators, std::size(kAccelerators));
    hwndMain = hwnd;
    ForgetBoardCursor();
    SetBoardDescriber(hwnd, DescribeBoard);
    EnterFullScreenMode(hwnd);
    LoadStartupArt();
    AssignPieceArt();
    ShowHostWindow(hwnd);
    return true;
}

int TalvenorMain(int argc, char** argv) {
    StartTranslation(FindCatalogueDir(GetExecutableDirectory()));
    const CommandLineAnswer answer = ReadCommandLine(argc, argv);
    if (!answer.bStartGame) {
        std::fputs(answer.output.c_str(), stdout);
        std::fputs(answer.error.c_str(), stderr);
        return answer.nExitCode;
    }
    if (const std::string refusal = PrepareResourceLimits(); !refusal.empty()) {
        std::fprintf(stderr, "talvenor: %s\n", refusal.c_str());
        return 1;
    }
    EnableExitGuard();
    const std::string name = InstanceMutexName();
    WriteLog("%s", name.c_str());
    // Before any window system is touched: a later start needs no display to raise the first.
    OneInstance oneInstance;
    if (!oneInstance.Check(name)) return 0;
    if (!StartHost(argc, argv)) return 1;
    if (!CreateMainWindow()) return 1;
    oneInstance.ListenForLaterStarts(hwndMain);
    return RunMessageLoop();
}

}  // namespace talvenor
