// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a character as a piece bitmap pair: the mask (black over the figure, white elsewhere) and
// the image (the coloured figure on black).
#ifndef ARTGEN_PIECE_DRAWING_H
#define ARTGEN_PIECE_DRAWING_H

#include <QImage>
#include <vector>

#include "characters.h"
#include "icon_library.h"

namespace artgen {

// Per-pixel coverage of a composed figure at its final size, each value 0..1.
struct FigureCoverage {
    int width = 0, height = 0;
    std::vector<float> body;  // the solid figure, gaps inside it filled
    std::vector<float> ink;   // detail lines on the figure
    std::vector<float> mark;  // accent-coloured marks
    std::vector<float> pale;  // light on either side (tusks, teeth, a bald head); may be empty
};

// Composes the character's layers and fits them, standing on the bottom, into a width x height
// bitmap leaving `margin` pixels free on every side.
FigureCoverage ComposeFigure(const IconLibrary& icons, const Character& character, int width,
                             int height, int margin);

struct PieceArt {
    QImage image, mask;
};

// The piece pair of a character: light fill with a dark outline for White, dark fill with a
// light rim for Black, both tinted by the set's accent colour.
PieceArt DrawPiece(const IconLibrary& icons, const Character& character, int width, int height,
                   bool black, QRgb accent);

// The piece pair drawn from a composed figure (used for the program icon too).
PieceArt PaintFigure(const FigureCoverage& figure, bool black, QRgb accent);

// Draws a piece pair onto an image as the game does: AND the mask, then XOR the image.
void StampPiece(QImage& target, const PieceArt& art, int x, int y);

}  // namespace artgen

#endif  // ARTGEN_PIECE_DRAWING_H
