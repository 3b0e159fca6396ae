// SPDX-License-Identifier: GPL-3.0-or-later
// Iconify JSON: {"prefix", "width", "height", "icons": {name: {"body", "width"?, "height"?}},
// "aliases": {name: {"parent"}}}.
#include "icon_library.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>

namespace artgen {

// Loads icon packages into one map and hands their icons out as SVG text or painted pixels. Load
// has to run first; the other methods only read the map, after FullName has expanded a short
// reference to its key. A reference starting with "<" bypasses the map and is itself the drawing.
// Paint builds on Svg, so both report an unknown icon, one with false and the other with an empty
// result.
bool IconLibrary::Load(const QString& dir) {
    bool any = false;
    const QStringList packages = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& package : packages) {
        QFile file(dir + "/" + package + "/icons.json");
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        const QString prefix = root.value("prefix").toString();
        // The package's size serves icons that give none of their own; 16 is the Iconify default
        // when the package is silent too.
        const double width = root.value("width").toDouble(16),
                     height = root.value("height").toDouble(16);
        const QJsonObject list = root.value("icons").toObject();
        for (auto it = list.begin(); it != list.end(); ++it) {
            const QJsonObject o = it.value().toObject();
            icons.insert(prefix + ":" + it.key(),
                         {o.value("body").toString(), o.value("width").toDouble(width),
                          o.value("height").toDouble(height)});
        }
        // Runs after the icons are in the map, because an alias is stored as a copy of its
        // parent's entry. An alias whose parent is not there yet is left out.
        const QJsonObject aliases = root.value("aliases").toObject();
        for (auto it = aliases.begin(); it != aliases.end(); ++it) {
            const QString parent = prefix + ":" + it.value().toObject().value("parent").toString();
            if (icons.contains(parent)) icons.insert(prefix + ":" + it.key(), icons.value(parent));
        }
        // A folder whose JSON does not parse yields an empty list and does not count as loaded.
        any = any || !list.isEmpty();
    }
    return any;
}

QString IconLibrary::FullName(const QString& ref) {
    if (ref.startsWith("g:")) return "game-icons:" + ref.mid(2);
    if (ref.startsWith("f:")) return "fluent-emoji-high-contrast:" + ref.mid(2);
    return ref;
}

bool IconLibrary::Has(const QString& ref) const {
    return ref.startsWith('<') || icons.contains(FullName(ref));
}

QSizeF IconLibrary::Size(const QString& ref) const {
    if (ref.startsWith('<')) return QSizeF(100, 100);
    const auto it = icons.find(FullName(ref));
    return it == icons.end() ? QSizeF() : QSizeF(it->width, it->height);
}

// The pointer refers either to the local inline shape or to the map's entry; both outlast its use
// here.
QByteArray IconLibrary::Svg(const QString& ref) const {
    Icon inlineShape{ref, 100, 100};
    const auto it = ref.startsWith('<')
                        ? &inlineShape
                        : (icons.contains(FullName(ref)) ? &*icons.find(FullName(ref)) : nullptr);
    if (!it) return {};
    QString body = it->body;
    // A standalone document has no surrounding text colour to inherit, so black is written in. The
    // body is a copy, and the stored icon stays as loaded.
    body.replace("currentColor", "#000000");
    // The body goes in last: a percent sign with a digit in it would otherwise be taken for a
    // placeholder by a later arg call.
    return QString("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\">%3</svg>")
        .arg(it->width)
        .arg(it->height)
        .arg(body)
        .toUtf8();
}

// The rectangle is given in the coordinates before xf, which maps it to pixels. The target must
// have no other active painter. On failure nothing has been painted.
bool IconLibrary::Paint(QImage& target, const QString& ref, const QRectF& rect,
                        const QTransform& xf) const {
    const QByteArray svg = Svg(ref);
    if (svg.isEmpty()) return false;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return false;
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(xf);
    renderer.render(&p, rect);
    return true;
}

}  // namespace artgen
