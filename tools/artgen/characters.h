// SPDX-License-Identifier: GPL-3.0-or-later
// The character table: which icons each set's pieces are made of, the set's accent colour, and
// the piece kinds with their resource codes and bitmap sizes.
#ifndef ARTGEN_CHARACTERS_H
#define ARTGEN_CHARACTERS_H

#include <QRgb>
#include <array>
#include <vector>

namespace artgen {

enum class Role {
    Body,     // a silhouette: filled areas are the figure, enclosed gaps are detail lines
    LineArt,  // an outline drawing: strokes are detail lines, enclosed areas are the figure
    Mark,     // painted in the set's accent colour where it lies on the figure
};

struct Layer {
    const char* icon;   // "g:name" (game-icons), "f:name" (fluent emoji), or an SVG body
    double x, y, w, h;  // where the icon goes on a 100 x 100 composing canvas
    Role role = Role::Body;
    bool mirror = false;  // flipped left to right
    double angle = 0;     // degrees clockwise about the box centre
};

struct Character {
    const char* name;
    std::vector<Layer> layers = {};
    double stretch = 1.0;           // how much taller than its icon the figure may be drawn
    bool plinth = true;             // a short figure stands on a pedestal that fills the height
    const char* drawing = nullptr;  // drawn by hand at the bitmap's size instead (pixel_figure.h)
};

struct PieceKind {
    const char* name;
    const char* code;             // "Kg", "Qu", ...
    const char* traditionalCode;  // "Kg", "Quee", ...
    int width, height;
};

struct ArtSetDesign {
    const char* title;   // "Animals"
    const char* prefix;  // "Anim"; "" for Traditional
    QRgb accent;
    std::array<Character, 6> characters;  // king, queen, rook, bishop, knight, pawn
    bool mirrorBlack = true;              // Black's figures turned to face White across the board
};

inline constexpr int kKinds = 6;
inline constexpr int kSets = 10;

// King, Queen, Rook, Bishop, Knight, Pawn.
const std::array<PieceKind, kKinds>& PieceKinds();
// The ten sets in menu order, Traditional last.
const std::vector<ArtSetDesign>& ArtSets();
// Resource name of a piece image, e.g. "AnimKg_wh".
QString ImageName(const ArtSetDesign& set, int kind, bool black);
// Resource name of a piece mask, e.g. "AnimKgwh_m".
QString MaskName(const ArtSetDesign& set, int kind, bool black);
// One line per character: set title, kind, name, White image and mask, Black image and mask,
// separated by tabs.
QString CharacterListing();

}  // namespace artgen

#endif  // ARTGEN_CHARACTERS_H
