// SPDX-License-Identifier: GPL-3.0-or-later
// The Custom Pieces box: the character lists, their filling, and OK moving the art check mark.
#include "dialogs/custom_pieces.h"

#include "art/art_state.h"
#include "art/dialog_templates.h"
#include "art/piece_sets.h"
#include "diag/log.h"
#include "menu_ids/command_ids.h"
#include "platform/dialog.h"
#include "platform/translation.h"

namespace talvenor {

namespace {

// By set (Animals ... Traditional) and kind (King, Queen, Rook, Bishop, Knight, Pawn).
// clang-format off
constexpr const char* kCharacters[kArtSetCount][kKindCount] = {
    {N_("Lion"), N_("Tiger"), N_("Rhinoceros"), N_("Bear"), N_("Eagle"), N_("Wolf")},
    {N_("Tyrannosaurus Rex"), N_("Anklyosaurus"), N_("Triceratops"), N_("Stegosaurus"), N_("Pteranodon"), N_("Raptor")},
    {N_("Tarantula"), N_("Black Widow"), N_("Scorpion"), N_("Praying Mantis"), N_("Bee"), N_("Beetle")},
    {N_("Dragon"), N_("Sorceress"), N_("Chimera"), N_("Griffin"), N_("Wyvern"), N_("Skeleton")},
    {N_("Phoenix"), N_("Harpy"), N_("Hydra"), N_("Ghost"), N_("Gargoyle"), N_("Zombie")},
    {N_("Walrus"), N_("Octopus"), N_("Shark"), N_("Eel"), N_("Ray"), N_("Jellyfish")},
    {N_("Whale"), N_("Horseshoe Crab"), N_("Crab"), N_("Starfish"), N_("Sea Horse"), N_("Lobster")},
    {N_("Human King"), N_("Human Queen"), N_("Archer on Tower"), N_("Human Bishop"), N_("Human Knight"), N_("Foot Soldier")},
    {N_("Cobra"), N_("Komodo Dragon"), N_("Python"), N_("Alligator"), N_("Frog"), N_("Tortoise")},
    {N_("King Chess Piece"), N_("Queen Chess Piece"), N_("Rook Chess Piece"), N_("Bishop Chess Piece"),
     N_("Knight Chess Piece"), N_("Pawn Chess Piece")},
};
// clang-format on

// The Black King's list spells the Insects king its own way.
constexpr int kInsectsSet = 3;
constexpr const char* kBlackInsectKing = N_("Tarancula");

// The labels of the White and the Black lists, King to Pawn, one id after the other.
constexpr int kFirstWhiteLabel = 2500;
constexpr int kFirstBlackLabel = 2507;

// Each label's letter moves the focus to the list beside it.
void LabelTheLists(Hwnd hdlg) {
    for (int nType = 0; nType < kPieceTypeCount; ++nType) {
        const int nKind = nType % kKindCount;
        const int nLabel = (nType < kKindCount ? kFirstWhiteLabel : kFirstBlackLabel) + nKind;
        SetLabelFor(hdlg, nLabel, kFirstCustomBox + nType);
    }
}

// OK: Custom takes the check mark from the ten sets, and the store is loaded from the lists.
void ApplyCustomChoices(Hwnd hdlg) {
    Menu* pMenu = GetMenu(GetParent(hdlg));
    if (pMenu == nullptr) {
        WriteLog("Custom Pieces: no menu to check Custom in");
        return;
    }
    if (!IsMenuChecked(pMenu, kCmdCustom)) {
        CheckMenuItem(pMenu, kCmdCustom, true);
        for (const ArtSet& set : aArtSets) CheckMenuItem(pMenu, set.nCommand, false);
    }
    LoadPieceSet(pMenu, hdlg);
}

}  // namespace

const char* CustomCharacterName(int nSetId, int nColour, int nKind) {
    if (nSetId < 1 || nSetId > kArtSetCount || nKind < 0 || nKind >= kKindCount) return "";
    if (nSetId == kInsectsSet && nColour == kBlack && nKind == kKing) return kBlackInsectKing;
    return kCharacters[nSetId - 1][nKind];
}

void FillCustomBoxes(Hwnd hdlg) {
    for (int nType = 0; nType < kPieceTypeCount; ++nType) {
        const int nId = kFirstCustomBox + nType;
        const int nColour = nType / kKindCount, nKind = nType % kKindCount;
        ComboResetContent(hdlg, nId);
        for (int nSetId = 1; nSetId <= kArtSetCount; ++nSetId)
            ComboAddString(hdlg, nId, CustomCharacterName(nSetId, nColour, nKind));
        ComboSetCurSel(hdlg, nId, anPieceSet[nType] - 1);
    }
}

intptr_t CustomPiecesProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
        case kWmInitDialog:
            CenterDialog(hdlg, kDialogCustomPieces, 0);
            LabelTheLists(hdlg);
            // Filled here and not at every paint, so that a repaint keeps what the user chose.
            FillCustomBoxes(hdlg);
            return 1;
        case kWmCommand:
            switch (wParam & 0xFFFF) {
                case kIdOk:
                    ApplyCustomChoices(hdlg);
                    EndDialog(hdlg, kIdOk);
                    return 1;
                case kIdCancel:
                    EndDialog(hdlg, kIdCancel);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

}  // namespace talvenor
