// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing's rows are read as written, after the newline that opens the raw string.
#include "pixel_figure.h"

#include <QByteArray>
#include <QList>

namespace artgen {

namespace {

constexpr int kFreeBorder = 2;  // the outline takes one pixel, the bitmap's edge stays empty
// How much of the accent a tinted pixel takes: enough to show, little enough that a white piece's
// tint stays light and a black piece's dark.
constexpr float kTint = 0.3f;

QList<QByteArray> Rows(const char* drawing) {
    QByteArray text(drawing);
    if (text.startsWith('\n')) text.remove(0, 1);
    if (text.endsWith('\n')) text.chop(1);
    return text.split('\n');
}

}  // namespace

QString PixelFigureProblem(const char* drawing, int width, int height) {
    const QList<QByteArray> rows = Rows(drawing);
    if (rows.size() != height) return QString("has %1 rows, not %2").arg(rows.size()).arg(height);
    int figure = 0;
    for (int y = 0; y < height; ++y) {
        if (rows[y].size() != width)
            return QString("row %1 is %2 pixels wide, not %3")
                .arg(y)
                .arg(rows[y].size())
                .arg(width);
        for (int x = 0; x < width; ++x) {
            const char c = rows[y][x];
            if (c == '.') continue;
            if (c != '#' && c != 'o' && c != '*' && c != '+' && c != '-')
                return QString("row %1 has '%2' at %3").arg(y).arg(QChar(c)).arg(x);
            if (x < kFreeBorder || y < kFreeBorder || x >= width - kFreeBorder ||
                y >= height - kFreeBorder)
                return QString("row %1 reaches the border at %2").arg(y).arg(x);
            ++figure;
        }
    }
    return figure > 0 ? QString() : QString("is empty");
}

FigureCoverage PixelFigure(const char* drawing, int width, int height) {
    const QList<QByteArray> rows = Rows(drawing);
    FigureCoverage f;
    f.width = width;
    f.height = height;
    f.body.assign(size_t(width) * height, 0.f);
    f.ink = f.body;
    f.mark = f.body;
    f.pale = f.body;
    for (int y = 0; y < height && y < rows.size(); ++y)
        for (int x = 0; x < width && x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const size_t i = size_t(y) * width + x;
            f.body[i] = c != '.';
            f.ink[i] = c == 'o';
            f.mark[i] = c == '*' ? 1.f : c == '+' ? kTint : 0.f;
            f.pale[i] = c == '-';
        }
    return f;
}

QStringList DrawingProblems() {
    QStringList problems;
    for (const ArtSetDesign& set : ArtSets())
        for (int kind = 0; kind < kKinds; ++kind) {
            const Character& c = set.characters[kind];
            if (!c.drawing) continue;
            const PieceKind& k = PieceKinds()[kind];
            const QString problem = PixelFigureProblem(c.drawing, k.width, k.height);
            if (!problem.isEmpty()) problems << QString("%1 %2").arg(c.name, problem);
        }
    return problems;
}

}  // namespace artgen
