// SPDX-License-Identifier: GPL-3.0-or-later
// The menu resource as a model: texts with their mnemonics and leading spaces kept exactly.
#include "app/main_menu.h"

namespace talvenor {

namespace {

Menu BuildChessMenu() {
    Menu m;
    m.popups = {
        {"&Game", false, false,
         {{kCmdRestartGame, "&Restart Game"},
          {},
          {kCmdHumanVsComputer, "Human vs &Computer", true},
          {kCmdHumanVsHuman, "&Human vs Human"},
          {kCmdSetUpBoard, "&Set Up Board"},
          {},
          {kCmdUndoLastMove, "&Undo Last Move", false, true},
          {},
          {kCmdExit, "E&xit"}}},
        {"&Pieces", false, false,
         {{kCmdAnimals, "&Animals"},
          {kCmdDinosaurs, "&Dinosaurs"},
          {kCmdInsects, "&Insects"},
          {kCmdMythical1, "&Mythical 1"},
          {kCmdMythical2, "M&ythical 2"},
          {kCmdOcean1, "&Ocean 1"},
          {kCmdOcean2, "O&cean 2"},
          {kCmdRealistic, "&Realistic"},
          {kCmdReptiles, "R&eptiles"},
          {kCmdTraditional, "&Traditional", true},
          {},
          {kCmdCustom, "C&ustom..."}}},
        {"&Difficulty", false, false,
         {{1010, "  &1  Easy", true},
          {1011, "  &2"},
          {1012, "  &3"},
          {1013, "  &4"},
          {1014, "  &5"},
          {1015, "  &6"},
          {1016, "  &7"},
          {1017, "  &8"},
          {1018, "  &9"},
          {1019, "1&0  Hard"}}},
        {"&Music", false, false, {{kCmdMusicOn, "Music &On", true}, {kCmdMusicOff, "Music O&ff"}}},
        {"&Check", true, false, {{kCmdEscapeMoves, "  &Escape Moves..."}}},
        {"&About", false, true, {{kCmdAbout, "&About..."}}},
    };
    return m;
}

Menu& TheMenu() {
    static Menu menu = BuildChessMenu();
    return menu;
}

}  // namespace

Menu* ChessMenu() { return &TheMenu(); }

void ResetChessMenu() { TheMenu() = BuildChessMenu(); }

}  // namespace talvenor
