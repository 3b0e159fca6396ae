// SPDX-License-Identifier: GPL-3.0-or-later
// Figures are composed 8x larger than their bitmap, thresholded there, and reduced by area
// averaging; the mask is a hard threshold of the reduced figure grown by one outline pixel, so
// edges stay crisp and the outline is one pixel wide everywhere.
#include "piece_drawing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "pixel_figure.h"

namespace artgen {

namespace {

constexpr int kSuper = 8;
// How deep (in composing pixels) an outline drawing's outer stroke reaches into the figure.
constexpr int kLineArtRim = 2 * kSuper;
// How far from its edge a stroke of an outline drawing is still drawn as ink.
constexpr int kLineArtStroke = kSuper * 3 / 2;
// How far a Black piece's light parts (a bald head, tusks) go towards its light detail colour: far
// enough to show them, short of the white that would make the piece read as White.
constexpr double kBlackPale = 0.55;
// A stepped pedestal, with a groove between the steps.
constexpr const char* kPlinth =
    "<path fill-rule='evenodd' d='M20 0H80V36H90V64H98V100H2V64H10V36H20ZM14 52H86V56H14Z'/>";

// A row-major grid whose cells hold 0 or 1. Reads through get() outside the grid give 0, so
// neighbour tests at the border see background; at() does no such check, and its callers must stay
// in range.
struct Grid {
    int w = 0, h = 0;
    std::vector<uint8_t> v;
    Grid(int width, int height) : w(width), h(height), v(size_t(width) * height, 0) {}
    uint8_t& at(int x, int y) { return v[size_t(y) * w + x]; }
    uint8_t get(int x, int y) const {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : v[size_t(y) * w + x];
    }
};

// Alpha >= 50% of the icon painted with the given transform.
Grid RenderLayer(const IconLibrary& icons, const Layer& layer, const QTransform& base, int w,
                 int h) {
    QImage canvas(w, h, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    // The layer turns and mirrors about the centre of its own box. QTransform applies the last
    // call first, so a point is moved to the origin, mirrored, rotated and moved back; another
    // order would shift the layer.
    const QPointF c(layer.x + layer.w / 2, layer.y + layer.h / 2);
    QTransform local;
    local.translate(c.x(), c.y());
    local.rotate(layer.angle);
    local.scale(layer.mirror ? -1 : 1, 1);
    local.translate(-c.x(), -c.y());
    // With Qt's row vectors the left factor acts first: the layer's own turn happens in its units,
    // then base scales and places the result.
    icons.Paint(canvas, layer.icon, QRectF(layer.x, layer.y, layer.w, layer.h), local * base);
    Grid g(w, h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < w; ++x) g.at(x, y) = qAlpha(line[x]) >= 128;
    }
    return g;
}

// The shape with every gap that the outside cannot reach filled in.
Grid FillGaps(const Grid& shape) {
    // Floods the background from all four borders. Steps go in four directions only, so a diagonal
    // line of pixels is enough to close off a gap. Cells are marked before they are stacked, so
    // none is stacked twice, and the explicit stack keeps large areas from causing deep recursion.
    Grid outside(shape.w, shape.h);
    std::vector<std::pair<int, int>> stack;
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= shape.w || y >= shape.h) return;
        if (shape.get(x, y) || outside.get(x, y)) return;
        outside.at(x, y) = 1;
        stack.push_back({x, y});
    };
    for (int x = 0; x < shape.w; ++x) push(x, 0), push(x, shape.h - 1);
    for (int y = 0; y < shape.h; ++y) push(0, y), push(shape.w - 1, y);
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        push(x + 1, y), push(x - 1, y), push(x, y + 1), push(x, y - 1);
    }
    Grid filled(shape.w, shape.h);
    // What the flood did not reach is either the shape itself or a hole enclosed by it.
    for (size_t i = 0; i < filled.v.size(); ++i) filled.v[i] = !outside.v[i];
    return filled;
}

// Each pixel's 4-connected distance to the nearest pixel outside the shape.
std::vector<int> DistanceInside(const Grid& shape) {
    // A breadth-first search started from all outside pixels at once, with -1 for cells not yet
    // reached. The first visit is therefore the shortest distance: a row of 0 1 1 1 0, with the
    // shape filling the rows around it, gets 0 1 2 1 0.
    std::vector<int> d(shape.v.size(), -1);
    std::vector<size_t> queue;
    for (size_t i = 0; i < shape.v.size(); ++i)
        if (!shape.v[i]) d[i] = 0, queue.push_back(i);
    for (size_t head = 0; head < queue.size(); ++head) {
        const size_t i = queue[head];
        const int x = int(i % shape.w), y = int(i / shape.w);
        const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= shape.w || ny[k] >= shape.h) continue;
            const size_t j = size_t(ny[k]) * shape.w + nx[k];
            if (d[j] < 0) d[j] = d[i] + 1, queue.push_back(j);
        }
    }
    // Cells stay unreached only when the shape fills the whole grid, since the grid's border does
    // not count as outside. They get a distance larger than any real one.
    for (int& v : d) v = v < 0 ? 1 << 20 : v;
    return d;
}

// Averages each 8 x 8 block into one value from 0 to 1: 16 set cells of 64 give 0.25.
std::vector<float> Reduce(const Grid& g, int w, int h) {
    std::vector<float> out(size_t(w) * h, 0.f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int n = 0;
            for (int sy = 0; sy < kSuper; ++sy)
                for (int sx = 0; sx < kSuper; ++sx) n += g.get(x * kSuper + sx, y * kSuper + sy);
            out[size_t(y) * w + x] = float(n) / (kSuper * kSuper);
        }
    return out;
}

// Bounds of the composed layers; boxes may reach past the 100 x 100 canvas by half its size.
QRectF ComposedBounds(const IconLibrary& icons, const Character& character) {
    // The probe spans -50 to 150 layer units at 4 pixels a unit, so probe column 200 is 200 / 4 -
    // 50 = 0.
    constexpr int kScale = 4, kProbe = 200 * kScale;
    QTransform base(kScale, 0, 0, kScale, 50 * kScale, 50 * kScale);
    int x0 = kProbe, y0 = kProbe, x1 = -1, y1 = -1;
    for (const Layer& layer : character.layers) {
        // Marks do not count towards the size, so moving one never rescales the figure.
        if (layer.role == Role::Mark) continue;
        const Grid g = RenderLayer(icons, layer, base, kProbe, kProbe);
        for (int y = 0; y < kProbe; ++y)
            for (int x = 0; x < kProbe; ++x)
                if (g.get(x, y))
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                    y1 = std::max(y1, y);
    }
    // With nothing painted the whole canvas stands in, which keeps the later divisions by width
    // and height away from zero.
    if (x1 < 0) return QRectF(0, 0, 100, 100);
    return QRectF(double(x0) / kScale - 50, double(y0) / kScale - 50, double(x1 - x0 + 1) / kScale,
                  double(y1 - y0 + 1) / kScale);
}

// Blends each channel linearly and returns an opaque colour. Because t is clamped, callers may
// pass boosted coverage above 1.
QRgb Mix(QRgb a, QRgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int p, int q) { return int(std::lround(p + (q - p) * t)); };
    return qRgb(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)));
}

}  // namespace

FigureCoverage ComposeFigure(const IconLibrary& icons, const Character& character, int width,
                             int height, int margin) {
    const QRectF bounds = ComposedBounds(icons, character);
    const double boxW = (width - 2 * margin) * kSuper, boxH = (height - 2 * margin) * kSuper;
    // One scale fits both directions; the stretch then changes only the height, capped by the box.
    // For a 48 x 48 bitmap with margin 2 the box is 352 square: bounds of 100 x 50 give scaleX
    // 3.52, and a stretch of 1.5 gives scaleY 5.28 and a height of 264.
    const double scaleX = std::min(boxW / bounds.width(), boxH / bounds.height());
    const double scaleY = std::min(scaleX * character.stretch, boxH / bounds.height());
    const double figureW = bounds.width() * scaleX, figureH = bounds.height() * scaleY;
    // A figure much wider than the bitmap's shape stands on a pedestal instead of floating.
    const double spare = boxH - figureH;
    // A pedestal needs more than three final pixel rows of spare height and takes at most 22% of
    // the box. In the example above 88 is spare, so it is 77.44 high.
    const double plinthH =
        character.plinth && spare > 3 * kSuper ? std::min(spare, 0.22 * boxH) : 0;
    // The figure's foot sinks one final pixel into the pedestal, so no gap can open between them.
    const double standY = (height - margin) * kSuper - (plinthH > 0 ? plinthH - kSuper : 0);
    const QTransform base(scaleX, 0, 0, scaleY,
                          (width * kSuper - figureW) / 2 - bounds.x() * scaleX,
                          standY - (bounds.y() + bounds.height()) * scaleY);

    const int W = width * kSuper, H = height * kSuper;
    std::vector<Layer> layers;
    if (plinthH > 0) {
        // The pedestal follows the figure's width but stays between 60% and 100% of the box.
        const double plinthW = std::clamp(figureW * 0.8, boxW * 0.6, boxW);
        // This layer is already in composing pixels, so it is rendered without base. It comes
        // first so that the character's layers paint over it.
        layers.push_back(
            {kPlinth, (W - plinthW) / 2, (height - margin) * kSuper - plinthH, plinthW, plinthH});
    }
    const size_t ownLayers = layers.size();
    layers.insert(layers.end(), character.layers.begin(), character.layers.end());
    Grid body(W, H), ink(W, H), mark(W, H);
    for (size_t n = 0; n < layers.size(); ++n) {
        const Layer& layer = layers[n];
        const Grid shape = RenderLayer(icons, layer, n < ownLayers ? QTransform() : base, W, H);
        // Marks leave body and ink alone and are not gap-filled. A later layer that is not a mark
        // erases them where it covers them, so layer order matters.
        if (layer.role == Role::Mark) {
            for (size_t i = 0; i < shape.v.size(); ++i) mark.v[i] |= shape.v[i];
            continue;
        }
        const Grid filled = FillGaps(shape);
        // An outline drawing's outer stroke becomes the piece's own outline and only the strokes
        // inside it are detail; its solid areas keep just a stroke-wide edge of ink, so a light
        // piece stays light.
        std::vector<int> depth, thickness;
        // depth counts from the edge of the filled silhouette, thickness from the edge of the
        // drawn strokes.
        if (layer.role == Role::LineArt)
            depth = DistanceInside(filled), thickness = DistanceInside(shape);
        for (size_t i = 0; i < filled.v.size(); ++i) {
            if (!filled.v[i]) continue;
            body.v[i] = 1;
            mark.v[i] = 0;
            // The topmost layer decides the ink. In an ordinary icon the enclosed gaps become ink.
            // In an outline drawing a stroke pixel counts only when deeper than 16 and at most 12
            // from its stroke's edge: depth 20 with thickness 5 is ink, depth 16 is not.
            ink.v[i] = layer.role == Role::LineArt
                           ? shape.v[i] && depth[i] > kLineArtRim && thickness[i] <= kLineArtStroke
                           : !shape.v[i];
        }
    }
    FigureCoverage f;
    f.width = width;
    f.height = height;
    f.body = Reduce(body, width, height);
    f.ink = Reduce(ink, width, height);
    f.mark = Reduce(mark, width, height);
    return f;
}

PieceArt PaintFigure(const FigureCoverage& f, bool black, QRgb accent) {
    const int w = f.width, h = f.height;
    Grid solid(w, h);
    for (int i = 0; i < w * h; ++i) solid.v[i] = f.body[i] >= 0.5f;
    Grid covered(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool any = false;
            for (int dy = -1; dy <= 1 && !any; ++dy)
                for (int dx = -1; dx <= 1 && !any; ++dx) any = solid.get(x + dx, y + dy);
            covered.at(x, y) = any;
        }

    // The fills stay well clear of both tiles (L* 47 and 85), so that a piece's body, not only its
    // outline, shows its side on either.
    const QRgb fillTop =
        black ? Mix(qRgb(54, 50, 58), accent, 0.22) : Mix(qRgb(255, 253, 248), accent, 0.08);
    const QRgb fillBottom =
        black ? Mix(qRgb(22, 20, 26), accent, 0.16) : Mix(qRgb(238, 232, 220), accent, 0.14);
    const QRgb highlight = black ? Mix(qRgb(96, 92, 100), accent, 0.25) : qRgb(255, 255, 255);
    const QRgb edge = black ? qRgb(236, 230, 216) : qRgb(22, 18, 14);
    const QRgb inkColour = black ? Mix(qRgb(214, 208, 194), accent, 0.15) : qRgb(44, 34, 26);
    const QRgb markColour = black ? Mix(accent, qRgb(255, 255, 255), 0.15) : accent;

    int top = h, bottom = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (solid.get(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);

    PieceArt art{QImage(w, h, QImage::Format_RGB32), QImage(w, h, QImage::Format_RGB32)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            QRgb c = qRgb(0, 0, 0);
            if (solid.get(x, y)) {
                c = Mix(fillTop, fillBottom, bottom > top ? double(y - top) / (bottom - top) : 0);
                if (!solid.get(x - 1, y) || !solid.get(x, y - 1)) c = Mix(c, highlight, 0.6);
                c = Mix(c, inkColour, f.ink[i] * 1.6);
                c = Mix(c, markColour, f.mark[i] * 1.6);
                if (black && !f.pale.empty()) c = Mix(c, inkColour, f.pale[i] * kBlackPale);
            } else if (covered.get(x, y)) {
                c = edge;
            }
            art.image.setPixel(x, y, c);
            art.mask.setPixel(x, y, covered.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return art;
}

void StampPiece(QImage& target, const PieceArt& art, int x0, int y0) {
    for (int y = 0; y < art.mask.height(); ++y)
        for (int x = 0; x < art.mask.width(); ++x) {
            const int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= target.width() || ty >= target.height()) continue;
            // The black mask clears the target under the figure and the XOR puts the colour there.
            // Two opaque alpha bytes cancel to 0 in the XOR, so alpha is set again afterwards.
            const QRgb v = (target.pixel(tx, ty) & art.mask.pixel(x, y)) ^ art.image.pixel(x, y);
            target.setPixel(tx, ty, v | 0xFF000000);
        }
}

PieceArt DrawPiece(const IconLibrary& icons, const Character& character, int width, int height,
                   bool black, QRgb accent) {
    // A hand drawing wins over layers and carries its own free border. Composed figures get a
    // margin of 2: one pixel for the outline, one left empty.
    if (character.drawing)
        return PaintFigure(PixelFigure(character.drawing, width, height), black, accent);
    return PaintFigure(ComposeFigure(icons, character, width, height, 2), black, accent);
}

}  // namespace artgen
