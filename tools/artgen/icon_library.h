// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the two Iconify icon packages and renders their icons as coverage images.
#ifndef ARTGEN_ICON_LIBRARY_H
#define ARTGEN_ICON_LIBRARY_H

#include <QImage>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace artgen {

class IconLibrary {
  public:
    // Loads every package folder under dir (each holding an icons.json); false when none loads.
    bool Load(const QString& dir);
    // True when a reference names a known icon. References are "prefix:name", "g:name" for
    // game-icons, "f:name" for the fluent emoji, or, starting with "<", an SVG body on a
    // 100 x 100 view box.
    bool Has(const QString& ref) const;
    // The icon's own view box size, e.g. 512 x 512 for game-icons.
    QSizeF Size(const QString& ref) const;
    // A standalone SVG document of the icon, drawn in black; empty when unknown.
    QByteArray Svg(const QString& ref) const;
    // Paints the icon in black into the rectangle of an ARGB image (transform applied to the
    // rectangle first); returns false when the icon is unknown.
    bool Paint(QImage& target, const QString& ref, const QRectF& rect, const QTransform& xf) const;

    // The full "prefix:name" of a short reference.
    static QString FullName(const QString& ref);

  private:
    struct Icon {
        QString body;
        double width = 0, height = 0;
    };
    QMap<QString, Icon> icons;  // keyed by "prefix:name"
};

}  // namespace artgen

#endif  // ARTGEN_ICON_LIBRARY_H
