// SPDX-License-Identifier: GPL-3.0-or-later
// The contact sheet: every set's pieces on dark and light tiles at 1:1 and at 3x, and the board
// with the Traditional pieces on their start squares.
#ifndef ARTGEN_CONTACT_SHEET_H
#define ARTGEN_CONTACT_SHEET_H

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

namespace artgen {

// Looks a drawn bitmap up by its resource name (a null image when there is none).
using ArtLookup = std::function<QImage(const QString&)>;

// The sheet of all ten sets.
QImage ContactSheet(const ArtLookup& art);
// The board bitmap with one set (an index into ArtSets) laid out for a new game.
QImage StartPosition(const ArtLookup& art, int set);

// A grid of icons drawn large with their names, for choosing icons.
QImage IconPreview(const class IconLibrary& icons, const QStringList& refs);

}  // namespace artgen

#endif  // ARTGEN_CONTACT_SHEET_H
