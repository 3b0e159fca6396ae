// SPDX-License-Identifier: GPL-3.0-or-later
// The small theme icons are the game's own pixel drawing at their size. The large ones and the SVG
// need an outline that grows with them, so the figure is traced as a vector path (what the icon's
// SVG paints, recorded by a paint engine) and fitted the way the pixel drawing fits it.
#include "desktop_icons.h"

#include <QFile>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>

#include "characters.h"

namespace artgen {

namespace {

constexpr QRgb kIconAccent = 0xC8A060;
// The pixel drawing's grid: the figure fits size - 2 * kMargin, the outline is one grid unit.
constexpr int kGrid = 32, kMargin = 1;
constexpr int kLargestPixelIcon = 48;
constexpr int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kSvgSize = 256;
// White's colours in the pixel drawing (PaintFigure) for this accent: the fill is 8% of it over
// (255, 253, 248) at the top and 14% over (238, 232, 220) at the bottom.
const QColor kFillTop(251, 246, 236), kFillBottom(233, 222, 203);
const QColor kEdge(22, 18, 14);
constexpr double kHighlightOpacity = 0.6;

const Character& IconCharacter() {
    return ArtSets().back().characters[4];
}

// Unites everything painted on it into one path, in device coordinates.
class PathRecorder final : public QPaintEngine {
  public:
    PathRecorder() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyTransform) transform = state.transform();
    }
    void drawPath(const QPainterPath& path) override {
        traced = traced.united(transform.map(path));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        path.closeSubpath();
        drawPath(path);
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return User; }

    QPainterPath traced;

  private:
    QTransform transform;
};

class TracingDevice final : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &recorder; }
    mutable PathRecorder recorder;

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
            case PdmHeight:
            case PdmWidthMM:
            case PdmHeightMM:
                return 100;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(m);
        }
    }
};

// The character's solid layers as one path on the 100 x 100 composing canvas.
QPainterPath TraceCharacter(const IconLibrary& icons, const Character& character) {
    TracingDevice device;
    for (const Layer& layer : character.layers) {
        if (layer.role == Role::Mark) continue;
        QSvgRenderer renderer(icons.Svg(layer.icon));
        if (!renderer.isValid()) return {};
        const QPointF c(layer.x + layer.w / 2, layer.y + layer.h / 2);
        QPainter p(&device);
        p.translate(c);
        p.rotate(layer.angle);
        p.scale(layer.mirror ? -1 : 1, 1);
        p.translate(-c);
        renderer.render(&p, QRectF(layer.x, layer.y, layer.w, layer.h));
    }
    return device.recorder.traced;
}

// The traced figure fitted into the kGrid square as ComposeFigure fits it: as wide as it may be,
// as much taller as the character's stretch allows, standing on the bottom margin, centred.
// (The icon's character stands without a pedestal.)
QPainterPath FittedFigure(const IconLibrary& icons) {
    const Character& character = IconCharacter();
    const QPainterPath traced = TraceCharacter(icons, character);
    const QRectF bounds = traced.boundingRect();
    if (bounds.isEmpty()) return {};
    const double box = kGrid - 2 * kMargin;
    const double scaleX = std::min(box / bounds.width(), box / bounds.height());
    const double scaleY = std::min(scaleX * character.stretch, box / bounds.height());
    QTransform fit;
    fit.translate((kGrid - bounds.width() * scaleX) / 2, kGrid - kMargin);
    fit.scale(scaleX, scaleY);
    fit.translate(-bounds.x(), -bounds.bottom());
    return fit.map(traced);
}

// The figure's lit top and left edges, one grid unit deep.
QPainterPath Rim(const QPainterPath& figure) {
    return figure.subtracted(figure.translated(1, 1));
}

QLinearGradient FillGradient(const QPainterPath& figure) {
    const QRectF r = figure.boundingRect();
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, kFillTop);
    g.setColorAt(1, kFillBottom);
    return g;
}

QImage SmoothIcon(const QPainterPath& figure, int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(double(size) / kGrid, double(size) / kGrid);
    // Twice the outline's width: the inner half goes under the fill.
    p.strokePath(figure, QPen(kEdge, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(figure, FillGradient(figure));
    QColor highlight(Qt::white);
    highlight.setAlphaF(kHighlightOpacity);
    p.fillPath(Rim(figure), highlight);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QString SvgPathData(const QPainterPath& path) {
    QString d;
    auto xy = [](const QPainterPath::Element& e) {
        return QString::number(e.x, 'f', 2) + " " + QString::number(e.y, 'f', 2);
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            d += "M" + xy(e);
        } else if (e.isLineTo()) {
            d += "L" + xy(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            d += "C" + xy(e) + " " + xy(path.elementAt(i + 1)) + " " + xy(path.elementAt(i + 2));
            i += 2;
        }
    }
    return d;
}

QString SvgColour(const QColor& c) {
    return c.name(QColor::HexRgb);
}

}  // namespace

PieceArt ProgramIconArt(const IconLibrary& icons, int size) {
    return PaintFigure(ComposeFigure(icons, IconCharacter(), size, size, kMargin), false,
                       kIconAccent);
}

QImage DesktopIcon(const IconLibrary& icons, int size) {
    if (size > kLargestPixelIcon) {
        const QPainterPath figure = FittedFigure(icons);
        return figure.isEmpty() ? QImage() : SmoothIcon(figure, size);
    }
    const PieceArt art = ProgramIconArt(icons, size);
    QImage img = art.image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (art.mask.pixel(x, y) != qRgb(0, 0, 0)) img.setPixel(x, y, qRgba(0, 0, 0, 0));
    return img;
}

QByteArray DesktopIconSvg(const IconLibrary& icons) {
    const QPainterPath grid = FittedFigure(icons);
    if (grid.isEmpty()) return {};
    const double scale = double(kSvgSize) / kGrid;
    const QPainterPath figure = QTransform::fromScale(scale, scale).map(grid);
    const QPainterPath rim = QTransform::fromScale(scale, scale).map(Rim(grid));
    const QRectF r = figure.boundingRect();
    const QString rule = figure.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero";
    const QString d = SvgPathData(figure);
    QString svg;
    svg += QString(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
               "viewBox=\"0 0 %1 %1\">\n")
               .arg(kSvgSize);
    svg += QString(
               "<defs><linearGradient id=\"fill\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" "
               "y1=\"%1\" x2=\"0\" y2=\"%2\"><stop offset=\"0\" stop-color=\"%3\"/>"
               "<stop offset=\"1\" stop-color=\"%4\"/></linearGradient></defs>\n")
               .arg(r.top(), 0, 'f', 2)
               .arg(r.bottom(), 0, 'f', 2)
               .arg(SvgColour(kFillTop), SvgColour(kFillBottom));
    svg += QString(
               "<path d=\"%1\" fill-rule=\"%2\" fill=\"%3\" stroke=\"%3\" stroke-width=\"%4\" "
               "stroke-linejoin=\"round\"/>\n")
               .arg(d, rule, SvgColour(kEdge))
               .arg(2 * scale, 0, 'f', 2);
    svg += QString("<path d=\"%1\" fill-rule=\"%2\" fill=\"url(#fill)\"/>\n").arg(d, rule);
    svg += QString("<path d=\"%1\" fill-rule=\"%2\" fill=\"#ffffff\" fill-opacity=\"%3\"/>\n")
               .arg(SvgPathData(rim), rim.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero")
               .arg(kHighlightOpacity);
    svg += "</svg>\n";
    return svg.toUtf8();
}

bool WriteDesktopIcons(const IconLibrary& icons, const QString& dir) {
    for (int size : kThemeSizes) {
        const QString path = QString("%1/talvenor-%2.png").arg(dir).arg(size);
        const QImage icon = DesktopIcon(icons, size);
        if (icon.isNull() || !icon.save(path)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    const QByteArray svg = DesktopIconSvg(icons);
    QFile file(dir + "/talvenor.svg");
    if (svg.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(svg) != svg.size()) {
        std::fprintf(stderr, "artgen: cannot write %s/talvenor.svg\n", qPrintable(dir));
        return false;
    }
    return true;
}

}  // namespace artgen
