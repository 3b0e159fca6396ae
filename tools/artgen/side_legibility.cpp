// SPDX-License-Identifier: GPL-3.0-or-later
// The tone of a pixel is its CIE lightness L*, which follows how light the eye finds it; a glance
// reads a side from the areas of one tone, not from one-pixel lines, hence the 3 x 3 opening.
#include "side_legibility.h"

#include <algorithm>
#include <cmath>

#include "characters.h"

namespace artgen {

namespace {

// L* runs from 0 for black to 100 for white. The grey 119,119,119 comes out just above 50 and
// counts as light, 118,118,118 just below and counts as dark.
constexpr double kMidLightness = 50;

double Lightness(QRgb c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double y =
        0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    // Near black the cube root gives way to a straight line, which makes pure black come out as
    // exactly 0: f is 16 / 116, and 116 * f - 16 is 0.
    const double f = y > 216.0 / 24389 ? std::cbrt(y) : (24389.0 / 27 * y + 16) / 116;
    return 116 * f - 16;
}

PieceArt Lookup(const ArtLookup& art, const ArtSetDesign& set, int kind, bool black) {
    return {art(ImageName(set, kind, black)), art(MaskName(set, kind, black))};
}

}  // namespace

double SideLegibility(const PieceArt& piece, bool black, const QImage& tile) {
    const int w = piece.mask.width(), h = piece.mask.height();
    // Centres the piece on the tile. The tile must be at least as large as the piece, since the
    // board is read back at these offsets.
    const int x0 = (tile.width() - w) / 2, y0 = (tile.height() - h) / 2;
    QImage board = tile.convertToFormat(QImage::Format_RGB32);
    StampPiece(board, piece, x0, y0);
    std::vector<char> own(size_t(w) * h, 0), core(own.size(), 0);
    int figure = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A black mask pixel belongs to the figure, outline included, so edges count in the
            // total that the share is taken of.
            if (qRed(piece.mask.pixel(x, y)) != 0) continue;
            ++figure;
            const bool light = Lightness(board.pixel(x0 + x, y0 + y)) >= kMidLightness;
            // White's own tone is light and Black's is dark: a light pixel gives true != false for
            // White, but true != true, so 0, for Black.
            own[size_t(y) * w + x] = light != black;
        }
    // An empty mask scores 0, which also keeps the division at the end from dividing by zero.
    if (figure == 0) return 0;
    // Places outside the bitmap count as not own, so a pixel on the bitmap's edge can't be a
    // centre.
    auto ownAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && own[size_t(y) * w + x];
    };
    // Centres of 3 x 3 areas of the own tone, then every pixel such an area covers.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx) all = ownAt(x + dx, y + dy);
            core[size_t(y) * w + x] = all;
        }
    int solid = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool any = false;
            for (int dy = -1; dy <= 1 && !any; ++dy)
                for (int dx = -1; dx <= 1 && !any; ++dx) {
                    const int cx = x + dx, cy = y + dy;
                    any = cx >= 0 && cy >= 0 && cx < w && cy < h && core[size_t(cy) * w + cx];
                }
            // A lone 3 x 3 block of own tone has one centre and counts all 9 pixels; a line two
            // pixels wide has no centre and counts none. Only own pixels can be covered, so solid
            // never exceeds figure.
            solid += any;
        }
    return double(solid) / figure;
}

std::vector<SideFigure> SideFigures(const ArtLookup& art) {
    const QImage tiles[] = {art("WhiteTile"), art("BlackTile")};
    std::vector<SideFigure> figures;
    for (const ArtSetDesign& set : ArtSets())
        for (int kind = 0; kind < kKinds; ++kind) {
            // Both sides start at 1, the highest share possible, so the minimum over the two tiles
            // replaces it.
            SideFigure f{set.title, set.characters[kind].name, 1, 1};
            for (const QImage& tile : tiles) {
                f.white =
                    std::min(f.white, SideLegibility(Lookup(art, set, kind, false), false, tile));
                f.black =
                    std::min(f.black, SideLegibility(Lookup(art, set, kind, true), true, tile));
            }
            figures.push_back(f);
        }
    return figures;
}

// The reference is whichever set stands last in ArtSets(), matched by title. If its weakest figure
// is 0.50, the floor is 0.6 * 0.50 = 0.30; with no figures from that set the reference stays 1.
double SideFloorOf(const std::vector<SideFigure>& figures) {
    double reference = 1;
    for (const SideFigure& f : figures)
        if (f.set == ArtSets().back().title) reference = std::min(reference, f.Weaker());
    return kSideFloor * reference;
}

QStringList SideProblems(const std::vector<SideFigure>& figures) {
    // The comparison uses unrounded values and a figure exactly on the floor passes; only the text
    // is rounded to two decimals.
    const double floor = SideFloorOf(figures);
    QStringList problems;
    for (const SideFigure& f : figures)
        if (f.Weaker() < floor)
            problems << QString("%1 (%2) %3 < %4")
                            .arg(f.character, f.set)
                            .arg(f.Weaker(), 0, 'f', 2)
                            .arg(floor, 0, 'f', 2);
    return problems;
}

QString SideReport(const std::vector<SideFigure>& figures) {
    const double floor = SideFloorOf(figures);
    QString t = QString(
                    "# side legibility: share of the figure in 3x3 areas of its side's tone\n"
                    "# floor %1 (%2 x Traditional's weakest piece)\n")
                    .arg(floor, 0, 'f', 2)
                    .arg(kSideFloor);
    t += "set\tcharacter\twhite\tblack\n";
    for (const SideFigure& f : figures)
        t += QString("%1\t%2\t%3\t%4\n")
                 .arg(f.set, f.character)
                 .arg(f.white, 0, 'f', 2)
                 .arg(f.black, 0, 'f', 2);
    t += "# by set: the weakest piece and the mean of the weaker sides\n";
    for (const ArtSetDesign& set : ArtSets()) {
        double weakest = 1, sum = 0;
        // Counts the set's figures for the mean; a set without any reports a weakest of 1 and a
        // mean of 0.
        int n = 0;
        for (const SideFigure& f : figures)
            if (f.set == set.title) weakest = std::min(weakest, f.Weaker()), sum += f.Weaker(), ++n;
        t += QString("# %1\t%2\t%3\n")
                 .arg(set.title)
                 .arg(weakest, 0, 'f', 2)
                 .arg(n ? sum / n : 0, 0, 'f', 2);
    }
    return t;
}

}  // namespace artgen
