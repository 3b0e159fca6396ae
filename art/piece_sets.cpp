// SPDX-License-Identifier: GPL-3.0-or-later
// The art store, the set naming rule and the loader driven by the menu's check marks.
#include "art/piece_sets.h"

#include "art/art_state.h"
#include "diag/log.h"
#include "menu_ids/command_ids.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/translation.h"

namespace talvenor {

// Fills a shared store of piece images and masks from named bitmap resources and records which set
// each piece type came from. Start-up loads the Traditional set; later loads follow the first
// checked set command, or the Custom dialog's lists when no set is checked but Custom is. Both
// paths end in LoadType, which builds the two resource names and replaces a type's image, mask and
// set number together or not at all. Sprites only borrow these bitmaps, so the store must outlive
// their drawing.
std::array<std::array<BitmapPtr, kKindCount>, kColourCount> hbmPieceImage;
std::array<std::array<BitmapPtr, kKindCount>, kColourCount> hbmPieceMask;
std::array<int32_t, kPieceTypeCount> anPieceSet = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
BitmapPtr hbmHiWh;
BitmapPtr hbmHiBk;

// Lookups use id - 1 as the index, so the rows must stay in identifier order.
const ArtSet aArtSets[10] = {
    {1, kCmdAnimals, "&Animals", N_("Animal Chess Pieces?"), "Anim"},
    {2, kCmdDinosaurs, "&Dinosaurs", N_("Dinosaur Chess Pieces?"), "Dino"},
    {3, kCmdInsects, "&Insects", N_("Insect Chess Pieces?"), "Inse"},
    {4, kCmdMythical1, "&Mythical 1", N_("Mythical 1 Chess Pieces?"), "Myt1"},
    {5, kCmdMythical2, "M&ythical 2", N_("Mythical 2 Chess Pieces?"), "Myt2"},
    {6, kCmdOcean1, "&Ocean 1", N_("Ocean 1 Chess Pieces?"), "Oce1"},
    {7, kCmdOcean2, "O&cean 2", N_("Ocean 2 Chess Pieces?"), "Oce2"},
    {8, kCmdRealistic, "&Realistic", N_("Realistic Chess Pieces?"), "Real"},
    {9, kCmdReptiles, "R&eptiles", N_("Reptiles Chess Pieces?"), "Rept"},
    {10, kCmdTraditional, "&Traditional", N_("Traditional Chess Pieces?"), ""},
};

namespace {

// Kind codes by kind index (King, Queen, Rook, Bishop, Knight, Pawn).
constexpr const char* kSetKindCodes[kKindCount] = {"Kg", "Qu", "Rk", "Bi", "Kn", "Pn"};
constexpr const char* kTraditionalKindCodes[kKindCount] = {"Kg",   "Quee", "Rook",
                                                           "Bish", "Knig", "Pawn"};
constexpr const char* kColourCodes[kColourCount] = {"wh", "bk"};

// The order the check marks are tested in.
constexpr int kCheckOrder[] = {10, 2, 8, 1, 3, 4, 5, 6, 7, 9};
// The order the types are loaded in: pawns, rooks, knights, bishops, queens, kings.
constexpr int kLoadOrder[] = {kPawn, kRook, kKnight, kBishop, kQueen, kKing};

// Set 1 with the king gives "AnimKg"; set 10 has an empty prefix and longer codes, so its queen
// gives "Quee".
std::string Stem(int nSetId, int nKind) {
    const ArtSet& set = aArtSets[nSetId - 1];
    return std::string(set.pszPrefix) +
           (nSetId == kTraditionalSet ? kTraditionalKindCodes : kSetKindCodes)[nKind];
}

// Loads one type of one set into the store; keeps the old pictures when either bitmap is missing.
void LoadType(int nSetId, int nColour, int nKind) {
    BitmapPtr image = LoadBitmap(PieceImageName(nSetId, nColour, nKind));
    BitmapPtr mask = LoadBitmap(PieceMaskName(nSetId, nColour, nKind));
    // Sprite::SetBitmaps refuses a mask and image of different sizes, so such a pair never enters
    // the store.
    if (!image || !mask || image->Width() != mask->Width() || image->Height() != mask->Height()) {
        WriteLog("LoadPieceSet: no usable bitmaps %s / %s, keeping the old pictures",
                 PieceImageName(nSetId, nColour, nKind).c_str(),
                 PieceMaskName(nSetId, nColour, nKind).c_str());
        return;
    }
    // The assignment destroys the previous bitmap; a sprite still pointing at it needs SetBitmaps
    // again before it draws.
    hbmPieceImage[nColour][nKind] = std::move(image);
    hbmPieceMask[nColour][nKind] = std::move(mask);
    anPieceSet[nColour * kKindCount + nKind] = nSetId;
}

void LoadWholeSet(int nSetId) {
    for (int nColour = 0; nColour < kColourCount; ++nColour)
        for (int nKind : kLoadOrder) LoadType(nSetId, nColour, nKind);
}

}  // namespace

std::string PieceImageName(int nSetId, int nColour, int nKind) {
    return Stem(nSetId, nKind) + "_" + kColourCodes[nColour];
}

std::string PieceMaskName(int nSetId, int nColour, int nKind) {
    return Stem(nSetId, nKind) + kColourCodes[nColour] + "_m";
}

void LoadStartupArt() {
    LoadWholeSet(kTraditionalSet);
    hbmHiWh = LoadBitmap("HiWh");
    hbmHiBk = LoadBitmap("HiBk");
}

// The first checked command in kCheckOrder wins and ends the search, so hdlgCustom is read only
// when no set is checked.
void LoadPieceSet(Menu* pMenu, Hwnd hdlgCustom) {
    for (int nSetId : kCheckOrder) {
        if (IsMenuChecked(pMenu, aArtSets[nSetId - 1].nCommand)) {
            LoadWholeSet(nSetId);
            return;
        }
    }
    if (!IsMenuChecked(pMenu, kCmdCustom)) return;
    for (int nColour = 0; nColour < kColourCount; ++nColour) {
        for (int nKind : kLoadOrder) {
            const int nType = nColour * kKindCount + nKind;
            // The black queen is type 1 * 6 + 1 = 7, so her list is 1024 + 7 = 1031.
            const int nIndex = ComboGetCurSel(hdlgCustom, kFirstCustomBox + nType);
            // A list without a usable selection skips its own type only; the others still load.
            if (nIndex < 0 || nIndex >= kArtSetCount) {
                WriteLog("LoadPieceSet: box %i has no selection, keeping its pictures",
                         kFirstCustomBox + nType);
                continue;
            }
            // List positions count from 0 and set ids from 1: position 2 loads set 3, so the lists
            // must follow identifier order.
            LoadType(nIndex + 1, nColour, nKind);
        }
    }
}

// Empties the pointers but leaves anPieceSet as it was; sprites must not draw from the store
// afterwards.
void FreePieceArt() {
    for (auto& row : hbmPieceImage)
        for (BitmapPtr& p : row) p.reset();
    for (auto& row : hbmPieceMask)
        for (BitmapPtr& p : row) p.reset();
    hbmHiWh.reset();
    hbmHiBk.reset();
}

}  // namespace talvenor
