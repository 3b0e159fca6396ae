// SPDX-License-Identifier: GPL-3.0-or-later
// The table of characters. Layer boxes are on a 100 x 100 canvas; the composed figure is then
// fitted to the piece's bitmap, standing on its bottom edge.
#include "characters.h"

#include <QString>
#include <QStringList>

#include "drawings_animals.h"
#include "drawings_dinosaurs.h"
#include "drawings_insects.h"
#include "drawings_mythical1.h"
#include "drawings_mythical2.h"
#include "drawings_ocean1.h"
#include "drawings_ocean2.h"
#include "drawings_people.h"
#include "drawings_reptiles.h"

namespace artgen {

// Holds the tables that pair each art set's characters with the chess piece kinds, and builds
// resource names and a text listing from them. A kind is a plain index shared by both tables: it
// picks a row in PieceKinds and the character at the same place in a set. ImageName and MaskName
// join a set's prefix with the code of that row, and CharacterListing walks both tables through
// them, so its names cannot drift from theirs. The tables are built on first use and only read
// afterwards.
const std::array<PieceKind, kKinds>& PieceKinds() {
    // The row order is the meaning of the index: 0 is the king and 5 the pawn. Moving a row here
    // without moving the characters in every set would give pieces the wrong figures and names.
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

// Each set lists its characters in the order of PieceKinds, so in Animals the Lion is the king (0)
// and the Wolf the pawn (5). The order of the sets is the order of the blocks in the listing.
const std::vector<ArtSetDesign>& ArtSets() {
    // A character is given either by a named drawing or by a list of layers, each with its source
    // and its box. A box may leave the canvas: the second layer of the Traditional king starts at
    // -26 and is 34 high, so it ends at 8 and overlaps the top of the first layer.
    static const std::vector<ArtSetDesign> sets = {
        {"Animals",
         "Anim",
         qRgb(196, 128, 40),
         {{{.name = "Lion", .drawing = kLionDrawing},
           {.name = "Tiger", .drawing = kTigerDrawing},
           {.name = "Rhinoceros", .drawing = kRhinocerosDrawing},
           {.name = "Bear", .drawing = kBearDrawing},
           {.name = "Eagle", .drawing = kEagleDrawing},
           {.name = "Wolf", .drawing = kWolfDrawing}}}},
        {"Dinosaurs",
         "Dino",
         qRgb(90, 150, 60),
         {{{.name = "Tyrannosaurus Rex", .drawing = kTyrannosaurusDrawing},
           {.name = "Anklyosaurus", .drawing = kAnkylosaurusDrawing},
           {.name = "Triceratops", .drawing = kTriceratopsDrawing},
           {.name = "Stegosaurus", .drawing = kStegosaurusDrawing},
           {.name = "Pteranodon", .drawing = kPteranodonDrawing},
           {.name = "Raptor", .drawing = kRaptorDrawing}}}},
        {"Insects",
         "Inse",
         qRgb(200, 60, 40),
         {{{.name = "Tarantula", .drawing = kTarantulaDrawing},
           {.name = "Black Widow", .drawing = kBlackWidowDrawing},
           {.name = "Scorpion", .drawing = kScorpionDrawing},
           {.name = "Praying Mantis", .drawing = kPrayingMantisDrawing},
           {.name = "Bee", .drawing = kBeeDrawing},
           {.name = "Beetle", .drawing = kBeetleDrawing}}}},
        {"Mythical 1",
         "Myt1",
         qRgb(150, 70, 190),
         {{{"Dragon", {{"g:spiked-dragon-head", 0, 0, 100, 100}}},
           {.name = "Sorceress", .drawing = kSorceressDrawing},
           {.name = "Chimera", .drawing = kChimeraDrawing},
           {.name = "Griffin", .drawing = kGriffinDrawing},
           {.name = "Wyvern", .drawing = kWyvernDrawing},
           {.name = "Skeleton", .drawing = kSkeletonDrawing}}}},
        {"Mythical 2",
         "Myt2",
         qRgb(220, 90, 30),
         {{{.name = "Phoenix", .drawing = kPhoenixDrawing},
           {.name = "Harpy", .drawing = kHarpyDrawing},
           {.name = "Hydra", .drawing = kHydraDrawing},
           {.name = "Ghost", .drawing = kGhostDrawing},
           {.name = "Gargoyle", .drawing = kGargoyleDrawing},
           {.name = "Zombie", .drawing = kZombieDrawing}}}},
        {"Ocean 1",
         "Oce1",
         qRgb(40, 130, 200),
         {{{.name = "Walrus", .drawing = kWalrusDrawing},
           {.name = "Octopus", .drawing = kOctopusDrawing},
           {"Shark", {{"g:shark-jaws", 0, 0, 100, 100}}},
           {.name = "Eel", .drawing = kEelDrawing},
           {.name = "Ray", .drawing = kRayDrawing},
           {.name = "Jellyfish", .drawing = kJellyfishDrawing}}}},
        {"Ocean 2",
         "Oce2",
         qRgb(30, 160, 150),
         {{{.name = "Whale", .drawing = kWhaleDrawing},
           {.name = "Horseshoe Crab", .drawing = kHorseshoeCrabDrawing},
           {.name = "Crab", .drawing = kCrabDrawing},
           {.name = "Starfish", .drawing = kStarfishDrawing},
           {.name = "Sea Horse", .drawing = kSeaHorseDrawing},
           {.name = "Lobster", .drawing = kLobsterDrawing}}}},
        {"Realistic",
         "Real",
         qRgb(180, 150, 60),
         {{{.name = "Human King", .drawing = kHumanKingDrawing},
           {.name = "Human Queen", .drawing = kHumanQueenDrawing},
           {.name = "Archer on Tower", .drawing = kArcherOnTowerDrawing},
           {.name = "Human Bishop", .drawing = kHumanBishopDrawing},
           {.name = "Human Knight", .drawing = kHumanKnightDrawing},
           {.name = "Foot Soldier", .drawing = kFootSoldierDrawing}}}},
        {"Reptiles",
         "Rept",
         qRgb(120, 160, 40),
         {{{.name = "Cobra", .drawing = kCobraDrawing},
           {.name = "Komodo Dragon", .drawing = kKomodoDragonDrawing},
           {.name = "Python", .drawing = kPythonDrawing},
           {.name = "Alligator", .drawing = kAlligatorDrawing},
           {"Frog", {{"g:frog", 0, 0, 100, 100}}},
           {.name = "Tortoise", .drawing = kTortoiseDrawing}}}},
        {"Traditional",
         "",
         qRgb(150, 120, 80),
         {{{"King Chess Piece",
            {{"g:chess-king", 0, 0, 100, 100},
             {"<path d='M36 0h28v30h32v24h-32v46h-28v-46h-32v-24h32z'/>", 38, -26, 24, 34}},
            1.35,
            false},
           {"Queen Chess Piece", {{"g:chess-queen", 0, 0, 100, 100}}, 1.35, false},
           {"Rook Chess Piece", {{"g:chess-rook", 0, 0, 100, 100}}, 1.35, false},
           {"Bishop Chess Piece", {{"g:chess-bishop", 0, 0, 100, 100}}, 1.35, false},
           {"Knight Chess Piece", {{"g:chess-knight", 0, 0, 100, 100}}, 1.35, false},
           {"Pawn Chess Piece", {{"g:chess-pawn", 0, 0, 100, 100}}, 1.35, false}}},
         false},
    };
    return sets;
}

// For the white king of Animals this gives "AnimKg_wh". kind must be from 0 to kKinds - 1, as the
// table lookup does not check it.
QString ImageName(const ArtSetDesign& set, int kind, bool black) {
    const PieceKind& k = PieceKinds()[kind];
    // The first character of the prefix decides the code: a set with a prefix takes code, one
    // without takes traditionalCode. Starting from a QString makes each + join text, where two
    // plain C strings could not be added.
    return QString(set.prefix) + (*set.prefix ? k.code : k.traditionalCode) + "_" +
           (black ? "bk" : "wh");
}

// The colour comes before the underscore here, so the white king of Animals has the mask
// "AnimKgwh_m" beside the image "AnimKg_wh". The choice of code must stay the same as in
// ImageName, or a piece's two names would stop matching.
QString MaskName(const ArtSetDesign& set, int kind, bool black) {
    const PieceKind& k = PieceKinds()[kind];
    return QString(set.prefix) + (*set.prefix ? k.code : k.traditionalCode) +
           (black ? "bk" : "wh") + "_m";
}

// One line per set and kind, with seven fields parted by tabs: set, kind, character, then image
// and mask for white and the same for black. There is no heading line, and the last line ends with
// a line break too.
QString CharacterListing() {
    QString t;
    // Sets are the outer loop, so the six pieces of one set stand together, king first.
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
