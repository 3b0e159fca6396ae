// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's command ids and popup positions: plain constants with no includes, read by every
// layer that asks the menu for a setting or changes an item.
#ifndef MENU_IDS_COMMAND_IDS_H
#define MENU_IDS_COMMAND_IDS_H

namespace talvenor {

// ---- command ids ------------------------------------------------------------------------------
enum Command : unsigned {
    kCmdAbout = 1000,
    kCmdExit = 1001,
    kCmdSetUpBoard = 1002,
    kCmdRestartGame = 1003,
    kCmdHumanVsComputer = 1005,
    kCmdHumanVsHuman = 1006,
    kCmdUndoLastMove = 1007,
    kCmdTraditional = 1008,
    kCmdDinosaurs = 1009,
    kCmdLevel1 = 1010,
    kCmdLevel10 = 1019,
    kCmdEscapeMoves = 1020,
    kCmdRealistic = 1021,
    kCmdAnimals = 1022,
    kCmdCustom = 1023,
    kCmdMythical2 = 1036,
    kCmdInsects = 1037,
    kCmdMythical1 = 1038,
    kCmdOcean1 = 1039,
    kCmdOcean2 = 1040,
    kCmdReptiles = 1041,
    kCmdMusicOn = 1042,
    kCmdMusicOff = 1043,
    kCmdHelpKey = 1100,  // F1: nothing acts on it
};

// ---- popup positions --------------------------------------------------------------------------
constexpr int kPopupGame = 0;
constexpr int kPopupPieces = 1;
constexpr int kPopupDifficulty = 2;
constexpr int kPopupMusic = 3;
constexpr int kPopupCheck = 4;
constexpr int kPopupAbout = 5;

}  // namespace talvenor

#endif  // MENU_IDS_COMMAND_IDS_H
