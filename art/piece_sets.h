// SPDX-License-Identifier: GPL-3.0-or-later
// The ten piece-art sets: resource names, the loader that fills the art store from the menu's
// check marks (or the Custom dialog's boxes), and the start-up filling.
#ifndef ART_PIECE_SETS_H
#define ART_PIECE_SETS_H

#include <string>

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

struct ArtSet {
    int nId;               // 1-10
    uint32_t nCommand;     // its menu command
    const char* pszMenuText;
    const char* pszQuestion;
    const char* pszPrefix;  // "" for Traditional
};

// The sets in identifier order (index = id - 1).
extern const ArtSet aArtSets[10];

// Id of the Custom dialog's first list (the White King's); list id = kFirstCustomBox + piece type.
constexpr int kFirstCustomBox = 1024;

// Resource name of the image of a set's piece type, e.g. "AnimKg_wh".
std::string PieceImageName(int nSetId, int nColour, int nKind);
// Resource name of the mask, e.g. "AnimKgwh_m".
std::string PieceMaskName(int nSetId, int nColour, int nKind);
// Fills the store with the Traditional set and loads the two highlight tiles (start-up).
void LoadStartupArt();
// Replaces the store from the checked set, or from the Custom dialog's boxes when Custom is checked.
void LoadPieceSet(Menu* pMenu, Hwnd hdlgCustom);
// Deletes the store's bitmaps and the highlight tiles (window destroyed).
void FreePieceArt();

}  // namespace talvenor

#endif  // ART_PIECE_SETS_H
