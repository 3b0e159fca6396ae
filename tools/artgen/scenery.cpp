// SPDX-License-Identifier: GPL-3.0-or-later
// Textures come from a fixed integer hash, so every run draws the same pixels. Board squares are
// pasted from the two tile bitmaps, which lets the game repaint one square with a tile copy.
#include "scenery.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <utility>

#include "characters.h"
#include "desktop_icons.h"
#include "piece_drawing.h"
#include "platform/translation.h"

namespace artgen {

namespace {

// Paints the board, its tiles, the cursors, the icon and the pictures with words, and returns them
// as named images. The wood and felt are computed per pixel from a hash through noise and
// blending, while text and smooth shapes go through QPainter, whose use alternates with direct
// pixel writes. Words pass through one Wording object that translates, picks the face, measures
// and counts. The full set is drawn once with every picture in it; a translated set keeps only
// pictures in which some text changed. Text that does not fit is reported in a list, and the
// picture is drawn all the same.
constexpr int kBoardW = 794, kBoardH = 548;
constexpr int kBoardLeft = 204, kBoardTop = 28, kSquare = 48;
// Tray cells are as large as a square, so a pitch of 49 leaves one line of wood between them.
constexpr int kTrayPitch = 49;
constexpr int kLeftTrayLeft = 90, kRightTrayLeft = 606, kTrayTop = 24;
constexpr int kCaptionX = 342, kCaptionY = 425, kCaptionW = 112, kCaptionH = 12;
constexpr QRgb kMagenta = 0xFF00FF;
// The board's wooden frame and the plaque that holds the caption.
constexpr QRect kFrame(kBoardLeft - 10, kBoardTop - 10, 8 * kSquare + 20, 8 * kSquare + 20);
// The plaque reaches 6 pixels past the caption at the sides, 2 above and 4 below.
constexpr QRect kPlaque(kCaptionX - 6, kCaptionY - 2, kCaptionW + 12, kCaptionH + 6);

// The wooden box around a tray's cells.
constexpr QRect TrayBox(int left) {
    // The last cell has no gap after it, hence the -1, and 4 pixels of wood surround the cells:
    // the box is 105 wide and 399 high.
    return QRect(left - 4, kTrayTop - 4, 2 * kTrayPitch - 1 + 8, 8 * kTrayPitch - 1 + 8);
}
constexpr QRgb kCaptionGround = 0x2A1A0E;
constexpr QRgb kCaptionText = 0xF0D28C;

// Mixes the coordinates and seed into a value from 0 to 1, both ends included. The arithmetic is
// unsigned, so overflow wraps in a defined way and negative coordinates work. Changing a constant
// changes every texture.
double Hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// Smooth value noise, 0..1.
double Noise(double x, double y, int seed) {
    // floor, unlike a plain cast, keeps the lattice even below zero: -0.3 belongs to cell -1 with
    // fraction 0.7.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    // The smoothstep curve flattens at both ends of a cell, which hides the lattice: a fraction of
    // 0.25 becomes 0.15625.
    const double ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    // Blends the two upper corners, then the two lower ones, then both results by height.
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

// t is clamped before blending and the result is opaque, whatever alpha the inputs carry; the
// colour constants here have none.
QRgb Mix(QRgb a, QRgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int p, int q) { return int(std::lround(p + (q - p) * t)); };
    return qRgb(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)));
}

// Wood with its grain running along x; `ring` sets how tight the grain is.
QRgb Wood(int x, int y, QRgb dark, QRgb light, double ring, int seed) {
    // Slow noise bends the grain by up to 18 rows, so the lines waver. The sine repeats every 2 *
    // pi / ring rows, about 11 for a ring of 0.55.
    const double warp = 6 * Noise(x * 0.012, y * 0.06, seed);
    const double grain = 0.5 + 0.5 * std::sin((y + warp * 3) * ring);
    const double fibre = Noise(x * 0.25, y * 1.3, seed + 7);
    // The weights add up to 1, so the blend runs from 0.25 to 1 and pure dark never appears.
    return Mix(dark, light, 0.25 + 0.45 * grain + 0.3 * fibre);
}

QImage Tile(QRgb dark, QRgb light, int seed) {
    QImage tile(kSquare, kSquare, QImage::Format_RGB32);
    // Coordinates start at 0 in each tile, so the grain begins afresh on every square.
    for (int y = 0; y < kSquare; ++y)
        for (int x = 0; x < kSquare; ++x) tile.setPixel(x, y, Wood(x, y, dark, light, 0.55, seed));
    return tile;
}

QImage Highlighted(const QImage& tile, QRgb glow) {
    QImage out = tile;
    for (int y = 0; y < kSquare; ++y)
        for (int x = 0; x < kSquare; ++x) {
            // 23.5 is the middle of pixels 0 to 47. The glow grows from 0.30 there to 0.55 at 24
            // pixels away, and the two-pixel rim takes 0.85.
            const double dx = (x - 23.5) / 24, dy = (y - 23.5) / 24;
            const double r = std::sqrt(dx * dx + dy * dy);
            const bool rim = x < 2 || y < 2 || x >= kSquare - 2 || y >= kSquare - 2;
            const double t = rim ? 0.85 : 0.30 + 0.25 * std::clamp(r, 0.0, 1.0);
            out.setPixel(x, y, Mix(tile.pixel(x, y), glow, t));
        }
    return out;
}

// A raised (or, with `sunk`, recessed) bevel of the given width around a rectangle.
void Bevel(QImage& img, QRect r, int width, bool sunk, double strength) {
    // Each pass handles a ring one pixel further in. Light falls from the top left, and `sunk`
    // swaps the lit and dark sides.
    for (int i = 0; i < width; ++i) {
        const QRect e = r.adjusted(i, i, -i, -i);
        for (int x = e.left(); x <= e.right(); ++x)
            for (int y : {e.top(), e.bottom()}) {
                const bool lit = (y == e.top()) != sunk;
                img.setPixel(x, y, Mix(img.pixel(x, y), lit ? 0xFFF0D8 : 0x000000, strength));
            }
        // The corners were blended with the horizontal edges; starting one row in keeps them from
        // being blended twice.
        for (int y = e.top() + 1; y < e.bottom(); ++y)
            for (int x : {e.left(), e.right()}) {
                const bool lit = (x == e.left()) != sunk;
                img.setPixel(x, y, Mix(img.pixel(x, y), lit ? 0xFFF0D8 : 0x000000, strength));
            }
    }
}

void FillWood(QImage& img, QRect r, QRgb dark, QRgb light, double ring, int seed) {
    // QRect's bottom() and right() are the last row and column inside it, hence <=. The grain
    // follows image coordinates, not the rectangle's corner.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            img.setPixel(x, y, Wood(x, y, dark, light, ring, seed));
}

QFont Font(const char* family, int pixels, bool bold) {
    QFont f(family);
    // A size in pixels keeps the text's size independent of the screen's resolution setting.
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The words of the pictures in the language being drawn: each English text's translation, in the
// language's own face where the pictures' faces lack its script. A text that does not fit its
// place, at the smallest size it may take, is added to the problems.
class Wording {
  public:
    // The list is held by reference and must outlive this object. The language chooses the face
    // and labels the problems; it is not passed to Translate, which must already be set to the
    // same language.
    Wording(const QString& language, QStringList& problems)
        : language(language),
          face(talvenor::LanguageFace(language.toStdString())),
          problems(problems) {}

    QString Text(const char* pszEnglish) {
        const QString text = QString::fromStdString(talvenor::Translate(pszEnglish));
        // A translation that equals the English text does not count as translated.
        if (text != QString::fromUtf8(pszEnglish)) ++nTranslated;
        return text;
    }
    QFont Face(const char* pszFamily, int nPixels, bool bBold) const {
        // A missing face is only reported; a font is still returned, so drawing goes on.
        if (!face.isEmpty() && !QFontDatabase::hasFamily(face))
            problems << QString("the face %1 of %2 is not installed").arg(face, language);
        return Font(face.isEmpty() ? pszFamily : qPrintable(face), nPixels, bBold);
    }
    // Only measures and reports. Choosing a smaller size is up to the caller, before this call.
    void Fits(const QFont& f, const QString& text, int nWidth) const {
        const int n = QFontMetrics(f).horizontalAdvance(text);
        if (n > nWidth)
            problems << QString("\"%1\" (%2) is %3 pixels wide, %4 at most")
                            .arg(text, language)
                            .arg(n)
                            .arg(nWidth);
    }
    // Records that a text of this language does not fit its picture.
    void Problem(const QString& what) const { problems << QString("%1 (%2)").arg(what, language); }
    // How many texts came out translated so far.
    int Translated() const { return nTranslated; }

  private:
    QString language;
    QString face;
    QStringList& problems;
    // It only rises, so comparing it before and after a picture tells whether that picture holds a
    // translated text.
    int nTranslated = 0;
};

// A caption on the strip's ground, at the largest size that fits.
// The caption's text as drawn on its plaque, moved down by nDown rows, with kCaptionMargin rows
// of room above and below the plaque's own, so that what would be cut off shows.
constexpr int kCaptionMargin = 6;
QImage CaptionText(const QFont& f, const QString& text, int nDown) {
    QImage img(kCaptionW, kCaptionH + 2 * kCaptionMargin, QImage::Format_RGB32);
    img.fill(kCaptionGround);
    QPainter p(&img);
    p.setFont(f);
    p.setPen(QColor(kCaptionText));
    // The text box covers rows 5 to 17 for the plaque's rows 6 to 17, one more at the top, when
    // nDown is 0.
    p.drawText(QRect(0, kCaptionMargin - 1 + nDown, kCaptionW, kCaptionH + 1), Qt::AlignCenter,
               text);
    return img;
}

// The first and last rows of the drawn text's pixels.
std::pair<int, int> InkRows(const QImage& drawn) {
    // With no ink at all the result is {height, -1}, which the caller's range test accepts as
    // fitting.
    int nTop = drawn.height(), nBottom = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if ((drawn.pixel(x, y) & 0xFFFFFF) != kCaptionGround) {
                nTop = std::min(nTop, y);
                nBottom = y;
                break;
            }
    return {nTop, nBottom};
}

// The caption at the largest size whose width fits. Text that the centred placement would cut
// off at the top or bottom (an accent on a capital such as the dot of a Turkish İ, CJK glyphs
// that fill the em) is moved into the plaque's rows when it is low enough, else drawn smaller.
QImage Caption(Wording& w, const char* pszEnglish) {
    const QString text = w.Text(pszEnglish);
    constexpr int kFirstRow = kCaptionMargin, kLastRow = kCaptionMargin + kCaptionH - 1;
    QFont f = w.Face("DejaVu Sans Condensed", 11, true);
    QImage drawn;
    // Tries 11 down to 8 pixels. A size that is too wide is skipped without drawing.
    for (int px = 11; px > 7; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(text) > kCaptionW - 4) continue;
        drawn = CaptionText(f, text, 0);
        const auto [nTop, nBottom] = InkRows(drawn);
        if (nTop >= kFirstRow && nBottom <= kLastRow) break;
        // The ink is short enough for the plaque's 12 rows but sits badly, so it is drawn again,
        // shifted. Ink on rows 4 to 14 moves down 2 to 6 to 16; ink on rows 9 to 19 moves up 2.
        if (nBottom - nTop <= kLastRow - kFirstRow) {
            drawn = CaptionText(f, text, nTop < kFirstRow ? kFirstRow - nTop : kLastRow - nBottom);
            break;
        }
        // Dropping the failed attempt lets a null image after the loop mean that no size worked.
        drawn = QImage();
    }
    // f holds the accepted size, or 8 when none was, so width is judged at the size that is drawn.
    w.Fits(f, text, kCaptionW - 4);
    if (drawn.isNull()) {
        w.Problem(QString("\"%1\" does not fit the caption's %2 rows").arg(text).arg(kCaptionH));
        drawn = CaptionText(f, text, 0);
    }
    // Cuts away the extra rows that were there only to reveal overflow.
    return drawn.copy(0, kCaptionMargin, kCaptionW, kCaptionH);
}

QImage Table(const QImage& darkTile, const QImage& lightTile) {
    QImage img(kBoardW, kBoardH, QImage::Format_RGB32);
    // Planks of the table top.
    constexpr int kPlank = 61;
    for (int y = 0; y < kBoardH; ++y) {
        const int plank = y / kPlank;
        for (int x = 0; x < kBoardW; ++x) {
            // The shift along x and the seed both depend on the plank, so the grain breaks at each
            // seam. Row 122, for example, starts plank 2 and is darkened as its seam.
            QRgb c = Wood(x + plank * 997, y, 0x4A2C16, 0x8A5A32, 0.22, 11 + plank);
            if (y % kPlank == 0) c = Mix(c, 0x000000, 0.55);
            if (y % kPlank == 1) c = Mix(c, 0xFFE0B0, 0.12);
            img.setPixel(x, y, c);
        }
    }
    // A soft shadow under the board and the trays.
    QImage shadow(kBoardW, kBoardH, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before blending onto it.
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 22));
        // Six rectangles from large to small overlap, so their faint alpha adds up to a dark core
        // with a soft edge. The offsets of 4 and 5 push the shadow down and to the right.
        for (int g = 6; g >= 1; --g)
            for (const QRect& r :
                 {kFrame, TrayBox(kLeftTrayLeft), TrayBox(kRightTrayLeft), kPlaque})
                p.drawRoundedRect(QRectF(r.adjusted(4 - g, 5 - g, 4 + g, 5 + g)), 6, 6);
    }
    {
        // The block ends this painter before the direct pixel writes below.
        QPainter p(&img);
        p.drawImage(0, 0, shadow);
    }
    // The board's frame, then the squares from the tiles.
    FillWood(img, kFrame, 0x2E180A, 0x5C341A, 0.7, 3);
    Bevel(img, kFrame, 2, false, 0.35);
    // This sunken ring is two pixels wide and starts two pixels out, so it ends just where the
    // squares begin.
    Bevel(img, QRect(kBoardLeft - 2, kBoardTop - 2, 8 * kSquare + 4, 8 * kSquare + 4), 2, true,
          0.45);
    for (int s = 0; s < 64; ++s) {
        const int col = s % 8, row = s / 8;
        const QImage& tile = (row + col) % 2 == 0 ? darkTile : lightTile;
        QPainter p(&img);
        p.drawImage(kBoardLeft + kSquare * col, kBoardTop + kSquare * row, tile);
    }
    // The trays: a recessed box of felt cells.
    for (int left : {kLeftTrayLeft, kRightTrayLeft}) {
        const QRect box = TrayBox(left);
        // The tray's left position doubles as the seed, giving each tray its own grain.
        FillWood(img, box, 0x2E180A, 0x5C341A, 0.7, left);
        Bevel(img, box, 2, false, 0.35);
        Bevel(img, box.adjusted(3, 3, -3, -3), 1, true, 0.5);
        for (int k = 0; k < 16; ++k) {
            // Cells fill row by row in two columns: k = 5 is column 1 of row 2, at left + 49 and
            // 24 + 98.
            const int cx = left + kTrayPitch * (k % 2), cy = kTrayTop + kTrayPitch * (k / 2);
            for (int y = 0; y < kSquare; ++y)
                for (int x = 0; x < kSquare; ++x) {
                    // Half smooth noise and half single-pixel hash make the felt both patchy and
                    // rough.
                    const double n = Noise((cx + x) * 0.7, (cy + y) * 0.7, 5) * 0.5 +
                                     Hash(cx + x, cy + y, 9) * 0.5;
                    QRgb c = Mix(0x1C4A34, 0x2C6A4C, n);
                    // Darkening the top and left lines makes the cell look recessed.
                    if (x == 0 || y == 0) c = Mix(c, 0x000000, 0.35);
                    img.setPixel(cx + x, cy + y, c);
                }
        }
    }
    // The strip for the mode caption.
    FillWood(img, kPlaque, 0x2E180A, 0x5C341A, 0.7, 21);
    Bevel(img, kPlaque, 2, false, 0.35);
    // The ground goes one pixel past the caption on each side, in the same colour as the caption
    // pictures, so one laid there shows no seam. The bevel below runs just outside it.
    for (int y = kCaptionY - 1; y <= kCaptionY + kCaptionH; ++y)
        for (int x = kCaptionX - 1; x <= kCaptionX + kCaptionW; ++x)
            img.setPixel(x, y, kCaptionGround);
    Bevel(img, QRect(kCaptionX - 2, kCaptionY - 2, kCaptionW + 4, kCaptionH + 4), 1, true, 0.6);
    // The name, carved into the table.
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(Font("DejaVu Serif", 26, true));
        const QRect r(0, 458, kBoardW, 60);
        // A faint light copy one pixel down and right lies under the dark one, which makes the
        // letters look cut in.
        p.setPen(QColor(255, 225, 180, 60));
        p.drawText(r.translated(1, 1), Qt::AlignCenter, "TALVENOR");
        p.setPen(QColor(20, 10, 4, 150));
        p.drawText(r, Qt::AlignCenter, "TALVENOR");
    }
    return img;
}

QImage DotPattern() {
    QImage img(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixel(
                x, y,
                (x % 4 == 0 && y % 4 == 0) || (x % 4 == 2 && y % 4 == 2) ? 0x6A4426 : 0x3A2414);
    return img;
}

// An arrow pointer with its tip at (0, 0); everything around it is magenta.
QImage Cursor(QRgb fill, QRgb outline) {
    // The shape is first drawn in plain black and white without smoothing, so each pixel is
    // clearly inside or outside before colours are chosen.
    QImage shape(32, 32, QImage::Format_RGB32);
    shape.fill(Qt::black);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const QPoint arrow[] = {{0, 0}, {0, 20}, {5, 15}, {9, 24}, {12, 23}, {8, 14}, {15, 14}};
        p.drawPolygon(arrow, 7);
    }
    // Points beyond the image count as outside, so the arrow's pixels along the image border
    // become outline.
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 32 && y < 32 && qRed(shape.pixel(x, y)) > 128;
    };
    QImage img(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            QRgb c = kMagenta;
            if (in(x, y)) {
                const bool border =
                    !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
                c = border || x == 0 ? outline : fill;
            }
            img.setPixel(x, y, c);
        }
    // Sets the tip whatever the polygon fill did with that corner pixel.
    img.setPixel(0, 0, outline);
    return img;
}

QImage ProgramIcon(const IconLibrary& icons) {
    const PieceArt art = ProgramIconArt(icons, 32);
    QImage img = art.image;
    // The mask is white exactly where neither figure nor outline lies, and those pixels turn
    // magenta.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (art.mask.pixel(x, y) == 0xFFFFFFFF) img.setPixel(x, y, kMagenta);
    return img;
}

QImage IntroPicture(const IconLibrary& icons, Wording& w) {
    QImage img(320, 200, QImage::Format_RGB32);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient sky(160, 60, 220);
        sky.setColorAt(0, QColor(52, 40, 78));
        sky.setColorAt(1, QColor(10, 8, 20));
        p.fillRect(img.rect(), sky);
        // A board in perspective under the pieces.
        const double horizon = 118, bottom = 206, vanishX = 160;
        for (int r = 0; r < 6; ++r)
            for (int c = -6; c < 6; ++c) {
                auto at = [&](double col, double row) {
                    // Squaring the depth squeezes distant rows together: row 3 of 6 lies at y =
                    // 118 + 88 * 0.25 = 140. The nearest edge, at 206, falls below the picture and
                    // is cut off.
                    const double depth = row / 6.0;
                    const double y = horizon + (bottom - horizon) * depth * depth;
                    const double half = 30 + 170 * depth * depth;
                    return QPointF(vanishX + col / 6.0 * half * 2, y);
                };
                QPolygonF q;
                q << at(c, r) << at(c + 1, r) << at(c + 1, r + 1) << at(c, r + 1);
                p.setPen(Qt::NoPen);
                p.setBrush((r + c + 12) % 2 ? QColor(196, 164, 118) : QColor(92, 58, 34));
                p.drawPolygon(q);
            }
        // The far rows fade into the sky's outer colour, which hides the board's hard back edge.
        QLinearGradient fade(0, horizon - 2, 0, horizon + 40);
        fade.setColorAt(0, QColor(10, 8, 20, 255));
        fade.setColorAt(1, QColor(10, 8, 20, 0));
        p.fillRect(QRectF(0, horizon - 2, 320, 44), fade);
    }
    const auto& traditional = ArtSets().back();
    // Stamped after the background painter has closed, as this writes pixels directly. The figures
    // differ in height, but 92 + 96 and 108 + 80 both give 188, so they stand level. Margin 1
    // leaves just enough room for the outline.
    StampPiece(img,
               PaintFigure(ComposeFigure(icons, traditional.characters[0], 56, 96, 1), false,
                           traditional.accent),
               58, 92);
    StampPiece(img,
               PaintFigure(ComposeFigure(icons, traditional.characters[4], 56, 80, 1), true,
                           traditional.accent),
               206, 108);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(Font("DejaVu Serif", 40, true));
    const QRect title(0, 14, 320, 56);
    p.setPen(QColor(0, 0, 0));
    p.drawText(title.translated(2, 2), Qt::AlignCenter, "TALVENOR");
    p.setPen(QColor(240, 204, 120));
    p.drawText(title, Qt::AlignCenter, "TALVENOR");
    const QString tagline = w.Text(N_("a game of chess"));
    p.setFont(w.Face("DejaVu Serif", 13, false));
    // The tagline has one fixed size, so a long translation is reported rather than shrunk. The
    // limit keeps 4 pixels free at each side.
    w.Fits(p.font(), tagline, 320 - 8);
    p.setPen(QColor(200, 190, 220));
    p.drawText(QRect(0, 68, 320, 20), Qt::AlignCenter, tagline);
    return img;
}

QImage CopyrightPicture(Wording& w) {
    QImage img(320, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(20, 20, 20));
    const QString copyright = w.Text(N_("\u00A9 2026 The Talvenor developers"));
    p.setFont(w.Face("DejaVu Sans", 13, true));
    w.Fits(p.font(), copyright, 312);
    p.drawText(QRect(0, 4, 320, 20), Qt::AlignCenter, copyright);
    const QString credit =
        w.Text(N_("Piece icons: game-icons.net (CC BY 3.0) and Fluent Emoji (MIT)"));
    QFont f = w.Face("DejaVu Sans", 10, false);
    // Looks for the largest size from 10 down to 8 that fits. If none does, f stays at 8 and the
    // check after the loop records the problem.
    for (int px = 10; px > 7; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(credit) <= 312) break;
    }
    w.Fits(f, credit, 312);
    p.setFont(f);
    p.setPen(QColor(70, 70, 70));
    p.drawText(QRect(0, 26, 320, 18), Qt::AlignCenter, credit);
    return img;
}

// The pictures with words in them, in the wording's language; only the ones it translates unless
// every one is wanted.
NamedImages WordedPictures(const IconLibrary& icons, Wording& w, bool bEvery) {
    NamedImages out;
    auto add = [&](const char* pszName, auto draw) {
        // Each picture is drawn even if it is then dropped, because only drawing reveals whether a
        // text was translated. One translated text is enough to keep it, and problems are recorded
        // either way.
        const int nBefore = w.Translated();
        QImage image = draw();
        if (bEvery || w.Translated() > nBefore) out.push_back({pszName, image});
    };
    add("Txt_HVC", [&] { return Caption(w, N_("Human vs Computer")); });
    add("Txt_HVH", [&] { return Caption(w, N_("Human vs Human")); });
    add("Txt_SUB", [&] { return Caption(w, N_("Set Up Board")); });
    add("IntroScr", [&] { return IntroPicture(icons, w); });
    add("CopyrightScr", [&] { return CopyrightPicture(w); });
    return out;
}

}  // namespace

NamedImages DrawTranslatedScenery(const IconLibrary& icons, const QString& language,
                                  QStringList& problems) {
    Wording w(language, problems);
    NamedImages out = WordedPictures(icons, w, false);
    // The suffix keeps these names apart from the untranslated ones: Txt_HVC becomes Txt_HVC@de
    // for the language "de".
    for (auto& [name, image] : out) name += "@" + language;
    return out;
}

NamedImages DrawScenery(const IconLibrary& icons, QStringList& problems) {
    // The same two tile images go into the table, the tile entries and the highlighted versions,
    // so a square repainted from a tile matches the board exactly.
    const QImage darkTile = Tile(0x7A4A26, 0xA8703E, 31);
    const QImage lightTile = Tile(0xDCBE8C, 0xF2DCB0, 37);
    NamedImages out;
    out.push_back({"ChessBoard", Table(darkTile, lightTile)});
    out.push_back({"BlackTile", darkTile});
    out.push_back({"WhiteTile", lightTile});
    out.push_back({"HiBk", Highlighted(darkTile, 0xE8A020)});
    out.push_back({"HiWh", Highlighted(lightTile, 0xFFD860)});
    out.push_back({"DotPattern", DotPattern()});
    out.push_back({"WhCursor", Cursor(0xFFFFFF, 0x000000)});
    out.push_back({"BKCursor", Cursor(0x000000, 0xFFFFFF)});
    out.push_back({"ChessIcon", ProgramIcon(icons)});
    Wording english("", problems);
    // Passing true keeps every picture here, whether or not any text counted as translated.
    for (auto& named : WordedPictures(icons, english, true)) out.push_back(std::move(named));
    return out;
}

}  // namespace artgen
