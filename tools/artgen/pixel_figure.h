// SPDX-License-Identifier: GPL-3.0-or-later
// Figures drawn by hand pixel by pixel, for characters that no icon shows well at piece size.
// A drawing is a raw string with one line per bitmap row: '.' background, '#' figure, 'o' a detail
// line on the figure, '*' the set's accent on the figure, '+' the figure tinted with the accent,
// '-' the figure light on either side (Black's goes part of the way to its light detail lines).
// The outline is added around the figure as for every other piece, so a drawing leaves its two
// outermost rows and columns free.
#ifndef ARTGEN_PIXEL_FIGURE_H
#define ARTGEN_PIXEL_FIGURE_H

#include <QString>
#include <QStringList>

#include "piece_drawing.h"

namespace artgen {

// What is wrong with a drawing for a width x height bitmap; empty when nothing is.
QString PixelFigureProblem(const char* drawing, int width, int height);
// The drawing's figure as coverage, one bitmap pixel per character; the drawing must be sound.
FigureCoverage PixelFigure(const char* drawing, int width, int height);
// The problems of every hand drawing in the character table, each naming its character.
QStringList DrawingProblems();

}  // namespace artgen

#endif  // ARTGEN_PIXEL_FIGURE_H
