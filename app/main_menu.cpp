// SPDX-License-Identifier: GPL-3.0-or-later
// The menu resource as a model: texts with their mnemonics and leading spaces kept exactly, in
// English (the menu bar shows them translated).
#include "app/main_menu.h"

#include "platform/translation.h"

namespace talvenor {

namespace {

Menu BuildChessMenu() {
    Menu m;
    // clang-format off
    m.popups = {
        // TRANSLATORS: "&" marks the letter that chooses an item, a different one for each item of
        // a menu and each menu of the bar.
        {N_("&Game"), false, false,
         {{kCmdRestartGame, N_("&Restart Game")},
          {},
          {kCmdHumanVsComputer, N_("Human vs &Computer"), true},
          {kCmdHumanVsHuman, N_("&Human vs Human")},
          {kCmdSetUpBoard, N_("&Set Up Board")},
          {},
          {kCmdUndoLastMove, N_("&Undo Last Move"), false, true},
          {},
          {kCmdExit, N_("E&xit")}}},
        {N_("&Pieces"), false, false,
         {{kCmdAnimals, N_("&Animals")},
          {kCmdDinosaurs, N_("&Dinosaurs")},
          {kCmdInsects, N_("&Insects")},
          {kCmdMythical1, N_("&Mythical 1")},
          {kCmdMythical2, N_("M&ythical 2")},
          {kCmdOcean1, N_("&Ocean 1")},
          {kCmdOcean2, N_("O&cean 2")},
          {kCmdRealistic, N_("&Realistic")},
          {kCmdReptiles, N_("R&eptiles")},
          {kCmdTraditional, N_("&Traditional"), true},
          {},
          {kCmdCustom, N_("C&ustom...")}}},
        {N_("&Difficulty"), false, false,
         {{1010, N_("  &1  Easy"), true},
          {1011, "  &2"},  // the bare numbers have nothing to translate
          {1012, "  &3"},
          {1013, "  &4"},
          {1014, "  &5"},
          {1015, "  &6"},
          {1016, "  &7"},
          {1017, "  &8"},
          {1018, "  &9"},
          {1019, N_("1&0  Hard")}}},
        {N_("&Music"), false, false, {{kCmdMusicOn, N_("Music &On"), true}, {kCmdMusicOff, N_("Music O&ff")}}},
        {N_("&Check"), true, false, {{kCmdEscapeMoves, N_("  &Escape Moves...")}}},
        {N_("&About"), false, true, {{kCmdAbout, N_("&About...")}}},
    };
    // clang-format on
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
