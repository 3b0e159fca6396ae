// SPDX-License-Identifier: GPL-3.0-or-later
// The table of characters. Layer boxes are on a 100 x 100 canvas; the composed figure is then
// fitted to the piece's bitmap, standing on its bottom edge.
#include "characters.h"

#include <QString>
#include <QStringList>

#include "drawings_land.h"
#include "drawings_myth.h"
#include "drawings_people.h"
#include "drawings_reptiles.h"
#include "drawings_sea.h"

namespace artgen {

// Holds the fixed tables of piece kinds and art sets, and builds resource names and a text listing
// from them. A piece kind is an index from 0 to 5, king to pawn, and the same index picks a row of
// PieceKinds and an entry in a set's characters, so both must keep that order. ImageName and
// MaskName join a set's prefix with the kind's code and a colour, and CharacterListing walks both
// tables through them to print a line for each character. Both tables are built on first use and
// are not changed afterwards.
const std::array<PieceKind, kKinds>& PieceKinds() {
    // The last two numbers of a row are the bitmap's width and height in pixels, so a king is 28
    // by 46 and a pawn 22 by 29.
    static const std::array<PieceKind, kKinds> kinds = {{
        {"King", "Kg", "Kg", 28, 46},
        {"Queen", "Qu", "Quee", 26, 39},
        {"Rook", "Rk", "Rook", 24, 35},
        {"Bishop", "Bi", "Bish", 24, 37},
        {"Knight", "Kn", "Knig", 24, 34},
        {"Pawn", "Pn", "Pawn", 22, 29},
    }};
    return kinds;
}

// Entries come in two forms: a list of layers, or .name with .drawing, which leaves the layers
// empty. Members left out keep the defaults from the header, so a figure has stretch 1.0 and a
// plinth unless its entry says otherwise.
const std::vector<ArtSetDesign>& ArtSets() {
    // After the layers come stretch and plinth: the chess pieces give 1.35 and false, to stand
    // taller with no pedestal. The lone false that closes the Traditional set is its mirrorBlack.
    // Layers are listed in order, as with the Black Widow, whose second layer is a Mark and so
    // takes the accent colour.
    static const std::vector<ArtSetDesign> sets = {
        {"Animals",
         "Anim",
         qRgb(196, 128, 40),
         {{{"Lion", {{"g:lion", 0, 0, 100, 100}}},
           {"Tiger", {{"g:tiger-head", 0, 0, 100, 100}}},
           {.name = "Rhinoceros", .drawing = kRhinocerosDrawing},
           {"Bear", {{"g:bear-head", 0, 0, 100, 100}}},
           {"Eagle", {{"g:eagle-head", 0, 0, 100, 100}}},
           {.name = "Wolf", .drawing = kWolfDrawing}}}},
        {"Dinosaurs",
         "Dino",
         qRgb(90, 150, 60),
         {{{"Tyrannosaurus Rex", {{"g:dinosaur-rex", 0, 0, 100, 100}}},
           {.name = "Anklyosaurus", .drawing = kAnkylosaurusDrawing},
           {.name = "Triceratops", .drawing = kTriceratopsDrawing},
           {.name = "Stegosaurus", .drawing = kStegosaurusDrawing},
           {"Pteranodon", {{"g:pterodactylus", 0, 0, 100, 100}}},
           {"Raptor", {{"g:velociraptor", 0, 0, 100, 100}}}}}},
        {"Insects",
         "Inse",
         qRgb(200, 60, 40),
         {{{"Tarantula", {{"g:spider-alt", 0, 0, 100, 100}}},
           {"Black Widow",
            {{"g:hanging-spider", 0, 0, 100, 100},
             {"<path d='M40 58h20l-7 10 7 10h-20l7-10z'/>", 0, 0, 100, 100, Role::Mark}}},
           {"Scorpion", {{"g:scorpion", 0, 0, 100, 100}}},
           {"Praying Mantis", {{"g:praying-mantis", 0, 0, 100, 100}}},
           {.name = "Bee", .drawing = kBeeDrawing},
           {.name = "Beetle", .drawing = kBeetleDrawing}}}},
        {"Mythical 1",
         "Myt1",
         qRgb(150, 70, 190),
         {{{"Dragon", {{"g:spiked-dragon-head", 0, 0, 100, 100}}},
           {.name = "Sorceress", .drawing = kSorceressDrawing},
           {.name = "Chimera", .drawing = kChimeraDrawing},
           {"Griffin", {{"g:griffin-symbol", 0, 0, 100, 100}}},
           {.name = "Wyvern", .drawing = kWyvernDrawing},
           {"Skeleton", {{"g:skeleton", 0, 0, 100, 100}}}}}},
        {"Mythical 2",
         "Myt2",
         qRgb(220, 90, 30),
         {{{.name = "Phoenix", .drawing = kPhoenixDrawing},
           {.name = "Harpy", .drawing = kHarpyDrawing},
           {.name = "Hydra", .drawing = kHydraDrawing},
           {"Ghost", {{"g:ghost", 0, 0, 100, 100}}},
           {.name = "Gargoyle", .drawing = kGargoyleDrawing},
           {.name = "Zombie", .drawing = kZombieDrawing}}}},
        {"Ocean 1",
         "Oce1",
         qRgb(40, 130, 200),
         {{{"Walrus", {{"g:walrus-head", 0, 0, 100, 100}}},
           {"Octopus", {{"g:octopus", 0, 0, 100, 100}}},
           {"Shark", {{"g:shark-jaws", 0, 0, 100, 100}}},
           {.name = "Eel", .drawing = kEelDrawing},
           {"Ray", {{"g:manta-ray", 0, 0, 100, 100}}},
           {"Jellyfish", {{"g:jellyfish", 0, 0, 100, 100}}}}}},
        {"Ocean 2",
         "Oce2",
         qRgb(30, 160, 150),
         {{{.name = "Whale", .drawing = kWhaleDrawing},
           {"Horseshoe Crab",
            {{"<path fill-rule='evenodd' d='M50 2C18 2 2 22 2 44v14l14-8 16-3 18 4 18-4 16 3 14 "
              "8V44C98 22 82 2 50 2zM45 10h10v36H45zM26 20l9 26h-6l-9-24zM74 20l-9 26h6l9-24zM26 "
              "50h48l-4 8 8 2-8 4 4 6-10 6H36l-10-6 4-6-8-4 8-2zM47 76h6l-2 24h-2z'/>",
              0, 0, 100, 140}},
            1.0,
            false},
           {.name = "Crab", .drawing = kCrabDrawing},
           {"Starfish", {{"g:sea-star", 0, 0, 100, 100}}},
           {"Sea Horse", {{"g:seahorse", 0, 0, 100, 100}}},
           {.name = "Lobster", .drawing = kLobsterDrawing}}}},
        {"Realistic",
         "Real",
         qRgb(180, 150, 60),
         {{{.name = "Human King", .drawing = kHumanKingDrawing},
           {.name = "Human Queen", .drawing = kHumanQueenDrawing},
           {.name = "Archer on Tower", .drawing = kArcherOnTowerDrawing},
           {.name = "Human Bishop", .drawing = kHumanBishopDrawing},
           {"Human Knight", {{"g:black-knight-helm", 0, 0, 100, 100}}},
           {"Foot Soldier", {{"g:swordman", 0, 0, 100, 100}}}}}},
        {"Reptiles",
         "Rept",
         qRgb(120, 160, 40),
         {{{.name = "Cobra", .drawing = kCobraDrawing},
           {.name = "Komodo Dragon", .drawing = kKomodoDragonDrawing},
           {.name = "Python", .drawing = kPythonDrawing},
           {.name = "Alligator", .drawing = kAlligatorDrawing},
           {"Frog", {{"g:frog", 0, 0, 100, 100}}},
           {"Tortoise", {{"g:tortoise", 0, 0, 100, 100}}}}}},
        {"Traditional",
         "",
         qRgb(150, 120, 80),
         {{{"King Chess Piece", {{"g:chess-king", 0, 0, 100, 100}}, 1.35, false},
           {"Queen Chess Piece", {{"g:chess-queen", 0, 0, 100, 100}}, 1.35, false},
           {"Rook Chess Piece", {{"g:chess-rook", 0, 0, 100, 100}}, 1.35, false},
           {"Bishop Chess Piece", {{"g:chess-bishop", 0, 0, 100, 100}}, 1.35, false},
           {"Knight Chess Piece", {{"g:chess-knight", 0, 0, 100, 100}}, 1.35, false},
           {"Pawn Chess Piece", {{"g:chess-pawn", 0, 0, 100, 100}}, 1.35, false}}},
         false},
    };
    return sets;
}

// The underscore stands before the colour here, while MaskName puts it after, so a piece's image
// and mask never share a name.
QString ImageName(const ArtSetDesign& set, int kind, bool black) {
    // The index is not checked, so kind must be from 0 to kKinds - 1.
    const PieceKind& k = PieceKinds()[kind];
    // An empty prefix selects the longer traditional code: the Traditional queen in black gives ""
    // + "Quee" + "_" + "bk", or "Quee_bk", where Ocean 2 gives "Oce2Qu_bk". The test reads the
    // prefix's first character, so the prefix may be empty but not null.
    return QString(set.prefix) + (*set.prefix ? k.code : k.traditionalCode) + "_" +
           (black ? "bk" : "wh");
}

// Chooses the code by the same prefix test as ImageName, and the two must stay in step for an
// image to be paired with its mask. The black Traditional knight gives "Knigbk_m".
QString MaskName(const ArtSetDesign& set, int kind, bool black) {
    const PieceKind& k = PieceKinds()[kind];
    return QString(set.prefix) + (*set.prefix ? k.code : k.traditionalCode) +
           (black ? "bk" : "wh") + "_m";
}

// Ten sets of six kinds make 60 lines, each ended by a newline, the last included. The first holds
// Animals, King, Lion, AnimKg_wh, AnimKgwh_m, AnimKg_bk and AnimKgbk_m. Tabs part the fields
// because titles and names may contain spaces, as in "Human King".
QString CharacterListing() {
    QString t;
    for (const ArtSetDesign& set : ArtSets())
        for (int kind = 0; kind < kKinds; ++kind)
            t += QStringList{set.title,
                             PieceKinds()[kind].name,
                             set.characters[kind].name,
                             ImageName(set, kind, false),
                             MaskName(set, kind, false),
                             ImageName(set, kind, true),
                             MaskName(set, kind, true)}
                     .join('\t') +
                 '\n';
    return t;
}

}  // namespace artgen
