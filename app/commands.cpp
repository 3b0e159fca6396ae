// SPDX-License-Identifier: GPL-3.0-or-later
// Menu commands: each question, the check marks it moves, and the new game that follows.
#include "app/commands.h"

#include <string>

#include "app/app_state.h"
#include "app/main_menu.h"
#include "app/new_game.h"
#include "app/setup_mode.h"
#include "art/dialog_templates.h"
#include "art/piece_sets.h"
#include "board/board_state.h"
#include "diag/log.h"
#include "dialogs/custom_pieces.h"
#include "dialogs/dialog_boxes.h"
#include "dialogs/escape_box.h"
#include "music/music_state.h"
#include "platform/translation.h"
#include "rules/rules_state.h"
#include "rules/undo.h"

namespace talvenor {

namespace {

// Turns command numbers into changes of the game. OnCommand finds the handler, and the switchers
// for mode, level and piece set share one path: stop if the item is already checked, ask, move the
// check marks, then call StartGameForMode. The menu's check marks are themselves the record of the
// chosen mode, and StartGameForMode reads them back, so they must be moved before it is called.
constexpr const char* kCaption = N_("Talvenor");
constexpr uint32_t kQuestion = kMbYesNo | kMbIconQuestion;
constexpr uint32_t kModeCommands[] = {kCmdHumanVsComputer, kCmdHumanVsHuman, kCmdSetUpBoard};
// Must match the span from kCmdLevel1 to kCmdLevel10 that OnCommand lets through, because the
// offset in that span indexes kLevelQuestions.
constexpr int kLevelCount = 10;
// Written out, so that each has its own entry in the catalogue.
constexpr const char* kLevelQuestions[kLevelCount] = {
    N_("Difficulty 1?"), N_("Difficulty 2?"), N_("Difficulty 3?"), N_("Difficulty 4?"),
    N_("Difficulty 5?"), N_("Difficulty 6?"), N_("Difficulty 7?"), N_("Difficulty 8?"),
    N_("Difficulty 9?"), N_("Difficulty 10?")};

// An answer other than Yes counts as a refusal, so callers change nothing unless the player
// agreed.
bool Ask(Hwnd hwnd, const std::string& question, const char* pszCaption = kCaption) {
    return MessageBox(hwnd, question, pszCaption, kQuestion) == kIdYes;
}

// Checks one item of a group and clears the others.
template <size_t N>
void CheckOnly(Menu* pMenu, const uint32_t (&group)[N], uint32_t nChecked) {
    // Each item is set one way or the other, so exactly one ends up checked, provided nChecked
    // belongs to the group.
    for (uint32_t nId : group) CheckMenuItem(pMenu, nId, nId == nChecked);
}

void SwitchMode(Hwnd hwnd, Menu* pMenu, uint32_t nCommand, const char* pszQuestion) {
    if (IsMenuChecked(pMenu, nCommand) || !Ask(hwnd, pszQuestion)) return;
    CheckOnly(pMenu, kModeCommands, nCommand);
    // Set before the new game starts, so that whatever runs from there on sees the flag agree with
    // the check mark.
    bSetupMode = nCommand == kCmdSetUpBoard;
    StartGameForMode(hwnd, pMenu);
}

void SwitchLevel(Hwnd hwnd, Menu* pMenu, uint32_t nCommand) {
    // The fourth level is kCmdLevel1 + 3, giving index 3 and "Difficulty 4?". OnCommand's range
    // test keeps the index inside the table.
    const int nIndex = int(nCommand - kCmdLevel1);
    if (IsMenuChecked(pMenu, nCommand) || !Ask(hwnd, kLevelQuestions[nIndex])) return;
    for (int i = 0; i < kLevelCount; ++i)
        CheckMenuItem(pMenu, kCmdLevel1 + i, kCmdLevel1 + i == nCommand);
    StartGameForMode(hwnd, pMenu);
}

// The result points into aArtSets itself, so it stays valid after the loop; null means the command
// chooses no piece set.
const ArtSet* ArtSetOfCommand(uint32_t nCommand) {
    for (const ArtSet& set : aArtSets)
        if (set.nCommand == nCommand) return &set;
    return nullptr;
}

void SwitchArtSet(Hwnd hwnd, Menu* pMenu, const ArtSet& set) {
    if (IsMenuChecked(pMenu, set.nCommand) || !Ask(hwnd, set.pszQuestion)) return;
    for (const ArtSet& other : aArtSets)
        CheckMenuItem(pMenu, other.nCommand, other.nCommand == set.nCommand);
    // Custom is handled apart from the sets in the loop, so its mark has to be cleared here or two
    // choices would show as checked.
    CheckMenuItem(pMenu, kCmdCustom, false);
    LoadPieceSet(pMenu, nullptr);
    StartGameForMode(hwnd, pMenu);
}

}  // namespace

// Modes are tried in a fixed order, so at most one of the three flags is true; with no mode
// checked, nothing happens.
void StartGameForMode(Hwnd hwnd, Menu* pMenu) {
    const bool bVsComputer = IsMenuChecked(pMenu, kCmdHumanVsComputer);
    const bool bVsHuman = !bVsComputer && IsMenuChecked(pMenu, kCmdHumanVsHuman);
    const bool bSetUp = !bVsComputer && !bVsHuman && IsMenuChecked(pMenu, kCmdSetUpBoard);
    if (!bVsComputer && !bVsHuman && !bSetUp) return;
    // Difficulty matters only against the computer, so its popup is disabled in the other modes,
    // and the bar is redrawn to show it.
    EnableMenuPopup(pMenu, kPopupDifficulty, bVsComputer);
    DrawMenuBar(hwnd);
    NewGame(hwnd, pMenu);
    if (bSetUp) {
        // Drawn at once; a later paint repaints the pieces where they stand.
        bBoardPlaced = 1;
        LayOutSetupTrays(hwnd, pMenu);
    } else {
        InvalidateRect(hwnd, nullptr);  // the next paint lays out the initial position
    }
}

// True means the command was recognised, even if the player declined the question or the state
// ruled it out.
bool OnCommand(Hwnd hwnd, Menu* pMenu, uint32_t nCommand, intptr_t lParam) {
    if (const ArtSet* pSet = ArtSetOfCommand(nCommand)) {
        SwitchArtSet(hwnd, pMenu, *pSet);
        return true;
    }
    if (nCommand >= kCmdLevel1 && nCommand <= kCmdLevel10) {
        SwitchLevel(hwnd, pMenu, nCommand);
        return true;
    }
    switch (nCommand) {
        case kCmdAbout:
            RunDialog(hwnd, kDialogAbout, AboutDialogProc, 0);
            return true;
        case kCmdExit:
            if (Ask(hwnd, N_("Are you sure?"), N_("Quit"))) {
                // The music stops at once, while the window goes only when the posted message is
                // served; kWmDestroy then calls Close a second time.
                music.Close();
                PostMessage(hwnd, kWmClose, 0, 0);
            }
            return true;
        case kCmdRestartGame:
            WriteLog("LParam %i", int(lParam));
            // A nonzero lParam restarts without asking; zero asks first.
            if (lParam != 0 || Ask(hwnd, N_("Restart game?"))) StartGameForMode(hwnd, pMenu);
            return true;
        case kCmdHumanVsComputer:
            SwitchMode(hwnd, pMenu, nCommand, N_("Human vs Computer?"));
            return true;
        case kCmdHumanVsHuman:
            SwitchMode(hwnd, pMenu, nCommand, N_("Human vs Human?"));
            return true;
        case kCmdSetUpBoard:
            SwitchMode(hwnd, pMenu, nCommand, N_("Set Up Board?"));
            return true;
        case kCmdCustom:
            // The box moves the check mark and reloads the art; the new game starts here.
            if (RunDialog(hwnd, kDialogCustomPieces, CustomPiecesProc, 0) == kIdOk)
                StartGameForMode(hwnd, pMenu);
            return true;
        case kCmdMusicOn:
            if (IsMenuChecked(pMenu, kCmdMusicOn)) return true;
            CheckMenuItem(pMenu, kCmdMusicOn, true);
            CheckMenuItem(pMenu, kCmdMusicOff, false);
            music.bMusicOff = 0;
            music.Play();
            return true;
        case kCmdMusicOff:
            if (IsMenuChecked(pMenu, kCmdMusicOff)) return true;
            CheckMenuItem(pMenu, kCmdMusicOff, true);
            CheckMenuItem(pMenu, kCmdMusicOn, false);
            music.TurnOff();
            return true;
        case kCmdUndoLastMove:
            // The state is tested here as well, so the command does nothing in set-up mode or with
            // no move to undo, however the menu item looks.
            if (!bSetupMode && !bNothingToUndo) UndoLastMove(pMenu, hwnd);
            return true;
        case kCmdEscapeMoves:
            // The box explains a check: only while a king is in check, when its popup is enabled.
            if (IsMenuPopupEnabled(pMenu, kPopupCheck)) RunEscapeMovesBox(hwnd);
            return true;
        default:
            return false;
    }
}

}  // namespace talvenor
