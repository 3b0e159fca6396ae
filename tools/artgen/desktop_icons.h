// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon: the game's own 32 x 32 "ChessIcon" and the desktop's theme icons (PNGs at
// the hicolor sizes and one SVG), all drawn from the same figure.
#ifndef ARTGEN_DESKTOP_ICONS_H
#define ARTGEN_DESKTOP_ICONS_H

#include <QImage>
#include <QString>

#include "icon_library.h"
#include "piece_drawing.h"

namespace artgen {

// The icon's figure, the Traditional knight lit in gold, as a size x size piece pair.
PieceArt ProgramIconArt(const IconLibrary& icons, int size);

// The theme icon of one size on a transparent ground: the piece pair itself up to 48 pixels,
// above that the figure drawn smooth with an outline that grows with the size.
QImage DesktopIcon(const IconLibrary& icons, int size);

// The same figure as a scalable SVG document; empty when the figure cannot be traced.
QByteArray DesktopIconSvg(const IconLibrary& icons);

// Writes talvenor-<size>.png for each hicolor size (16 ... 256) and talvenor.svg into dir;
// false (with a message on stderr) when one cannot be written.
bool WriteDesktopIcons(const IconLibrary& icons, const QString& dir);

}  // namespace artgen

#endif  // ARTGEN_DESKTOP_ICONS_H
