// SPDX-License-Identifier: GPL-3.0-or-later
// How plainly a piece's body tells its side on the board, measured on the drawn bitmaps, and the
// floor every character must reach beside the Traditional set's pieces.
#ifndef ARTGEN_SIDE_LEGIBILITY_H
#define ARTGEN_SIDE_LEGIBILITY_H

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "contact_sheet.h"
#include "piece_drawing.h"

namespace artgen {

// The lowest share of Traditional's weakest piece that any character may score.
inline constexpr double kSideFloor = 0.6;

// The share (0..1) of the figure's pixels, as the board draws the piece on the tile, that lie in
// an area at least 3 x 3 pixels wide of the side's own tone (lighter than mid-grey for White,
// darker for Black). Outlines, rims and detail lines are of the other tone, so a figure made
// mostly of edges scores low however its outline runs.
double SideLegibility(const PieceArt& piece, bool black, const QImage& tile);

struct SideFigure {
    QString set, character;
    double white = 0, black = 0;  // the lower of the two tiles for each side
    double Weaker() const { return white < black ? white : black; }
};

// Every character's figures, in the order of the character table (Traditional last).
std::vector<SideFigure> SideFigures(const ArtLookup& art);
// The floor the figures give: kSideFloor times the weakest Traditional figure.
double SideFloorOf(const std::vector<SideFigure>& figures);
// The characters whose weaker side falls below the floor, each with its figure.
QStringList SideProblems(const std::vector<SideFigure>& figures);
// A table of the figures, one character a line, with the reference and the floor.
QString SideReport(const std::vector<SideFigure>& figures);

}  // namespace artgen

#endif  // ARTGEN_SIDE_LEGIBILITY_H
