// SPDX-License-Identifier: GPL-3.0-or-later
// The scenery bitmaps: the table with board, trays and caption strip, the tiles, the captions,
// the window pattern, the turn cursors, the program icon and the start-up pictures.
#ifndef ARTGEN_SCENERY_H
#define ARTGEN_SCENERY_H

#include <QImage>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "icon_library.h"

namespace artgen {

using NamedImages = std::vector<std::pair<QString, QImage>>;

// Every scenery bitmap under its resource name, the words in the English pictures in English.
// Adds to problems every text too wide for its place.
NamedImages DrawScenery(const IconLibrary& icons, QStringList& problems);
// The pictures whose words the catalogue in use translates, drawn in that language and named
// "<name>@<language>". Adds to problems every text too wide for its place.
NamedImages DrawTranslatedScenery(const IconLibrary& icons, const QString& language,
                                  QStringList& problems);

}  // namespace artgen

#endif  // ARTGEN_SCENERY_H
