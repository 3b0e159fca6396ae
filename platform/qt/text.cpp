// SPDX-License-Identifier: GPL-3.0-or-later
// Text on bitmaps through QPainter in the user's language, the font mapping behind it, and the
// bitmap-to-image conversions the window and dialog code share.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "platform/qt/qt_host.h"
#include "platform/resources.h"
#include "platform/translation.h"

namespace talvenor {

namespace {

// The installed family closest to the face: the face of the user's language where the Latin
// faces lack its script, the face itself, its family without a style word, then a
// metric-compatible or common sans face.
QString ResolveFamily(const std::string& face) {
    QString wanted = QString::fromStdString(face).trimmed();
    for (const char* style : {" Bold", " Italic", " Regular"}) {
        if (wanted.endsWith(QLatin1String(style), Qt::CaseInsensitive))
            wanted.chop(int(qstrlen(style)));
    }
    // Under a locale of their own language the families are listed by their own names ("IPA P
    // ゴシック"); hasFamily knows them by their English ones too.
    auto has = [](const QString& f) { return QFontDatabase::hasFamily(f); };
    const QString language = QString::fromUtf8(LanguageFace(CatalogueLanguage()));
    if (!language.isEmpty() && has(language)) return language;
    if (!wanted.isEmpty() && has(wanted)) return wanted;
    for (const char* substitute : {"Liberation Sans", "DejaVu Sans", "Arial"}) {
        if (has(QLatin1String(substitute))) return QLatin1String(substitute);
    }
    return QString();
}

}  // namespace

namespace qt {

QFont MakeQFont(const Font* pFont) {
    QFont font = QGuiApplication::font();
    if (pFont == nullptr) return font;
    const QString family = ResolveFamily(pFont->face);
    if (!family.isEmpty()) font.setFamily(family);
    // Negative heights are character heights; positive ones cell heights, a fifth of which
    // is leading.
    if (pFont->nHeight < 0)
        font.setPixelSize(-pFont->nHeight);
    else if (pFont->nHeight > 0)
        font.setPixelSize(std::max(1, pFont->nHeight * 4 / 5));
    font.setBold(pFont->bBold || QString::fromStdString(pFont->face).contains("Bold"));
    return font;
}

QPixmap TransparentPixmap(const Bitmap& bmp) {
    if (bmp.Empty()) return QPixmap();
    QImage image(bmp.Width(), bmp.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < bmp.Height(); ++y) {
        const uint32_t* src = bmp.Row(y);
        auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < bmp.Width(); ++x) {
            const uint32_t c = src[x] & 0xFFFFFF;
            dst[x] = c == qt::kMagenta ? 0u : c | 0xFF000000u;
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap TransparentPixmap(const std::string& name) {
    BitmapPtr bmp = LoadBitmap(name);
    return bmp ? TransparentPixmap(*bmp) : QPixmap();
}

TextPlace PlaceText(int32_t x, int32_t y, const std::string& text, const Font* pFont) {
    TextPlace place;
    place.font = MakeQFont(pFont);
    // Text is drawn again over itself on every paint; without smoothing that changes nothing.
    place.font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(place.font);
    const QString english = QString::fromStdString(text);
    place.text = QString::fromStdString(Translate(text));
    // The lines written this way are centred where they stand: so is their translation.
    if (place.text != english)
        x += (metrics.horizontalAdvance(english) - metrics.horizontalAdvance(place.text)) / 2;
    place.baseline = QPoint(x, y + metrics.ascent());
    const QRect ink = metrics.boundingRect(place.text).translated(place.baseline);
    const QRect cell(x, y, metrics.horizontalAdvance(place.text), metrics.height());
    place.rect = ink | cell;
    return place;
}

}  // namespace qt

bool TextOut(Dc& dc, int32_t x, int32_t y, const std::string& text, uint32_t color,
             const Font* pFont) {
    Bitmap* pTarget = dc.Target();
    if (pTarget == nullptr || pTarget->Empty()) return false;
    if (text.empty()) return true;

    const qt::TextPlace place = qt::PlaceText(x, y, text, pFont);
    const QRect touched = place.rect & QRect(0, 0, pTarget->Width(), pTarget->Height());

    QImage image(reinterpret_cast<uchar*>(pTarget->Data()), pTarget->Width(), pTarget->Height(),
                 pTarget->Width() * 4, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setFont(place.font);
        painter.setPen(QColor::fromRgb(QRgb(color | 0xFF000000u)));
        painter.drawText(place.baseline, place.text);
    }
    if (touched.isEmpty()) return true;
    // QPainter writes opaque pixels; the bitmaps keep their top byte clear.
    for (int yy = touched.top(); yy <= touched.bottom(); ++yy) {
        uint32_t* row = pTarget->Row(yy);
        for (int xx = touched.left(); xx <= touched.right(); ++xx) row[xx] &= 0x00FFFFFFu;
    }
    Rect r;
    SetRect(r, touched.left(), touched.top(), touched.right() + 1, touched.bottom() + 1);
    dc.MarkDirty(r);
    return true;
}

}  // namespace talvenor
