// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host's cursors: made from bitmap resources (two-colour where the X server can draw one),
// loaded once by name, and shown on the main window's client.
#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/qt/host_state.h"
#include "platform/resources.h"

namespace talvenor {

namespace qt {

// The transparent margin at the right and bottom is cut off: the same pixels, and less for an X
// server that draws the cursor itself (Xvfb) to redraw at every pointer move.
QCursor MakeCursor(const Bitmap& bmp, bool bTwoColourAllowed) {
    int32_t nWidth = 0, nHeight = 0;
    for (int32_t y = 0; y < bmp.Height(); ++y) {
        for (int32_t x = 0; x < bmp.Width(); ++x) {
            if ((bmp.Pixel(x, y) & 0xFFFFFF) == kMagenta) continue;
            nWidth = std::max(nWidth, x + 1);
            nHeight = std::max(nHeight, y + 1);
        }
    }
    if (nWidth == 0) return QCursor(Qt::BlankCursor);
    Bitmap shape(nWidth, nHeight);
    Blit(shape, 0, 0, nWidth, nHeight, bmp, 0, 0, Rop::Copy);
    if (!bTwoColourAllowed) return QCursor(TransparentPixmap(shape), 0, 0);
    // Black and white only: a two-colour cursor, which an X server drawing it itself (Xvfb) draws
    // more cheaply than a full-colour one.
    QImage bits(nWidth, nHeight, QImage::Format_MonoLSB),
        mask(nWidth, nHeight, QImage::Format_MonoLSB);
    for (QImage* image : {&bits, &mask}) {
        image->setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // as QBitmap's color0, color1
        image->fill(0);
    }
    for (int32_t y = 0; y < nHeight; ++y) {
        for (int32_t x = 0; x < nWidth; ++x) {
            const uint32_t c = shape.Pixel(x, y) & 0xFFFFFF;
            if (c == kMagenta) continue;
            if (c != 0 && c != 0xFFFFFF) return QCursor(TransparentPixmap(shape), 0, 0);
            mask.setPixel(x, y, 1);
            if (c == 0) bits.setPixel(x, y, 1);
        }
    }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), 0, 0);
}

}  // namespace qt

Hcursor LoadCursor(const std::string& name) {
    qt::HostState& s = qt::Host();
    const std::string key = AsciiLower(name);
    if (auto it = s.cursors.find(key); it != s.cursors.end()) return it->second.get();
    if (!s.app) return nullptr;
    BitmapPtr bmp = LoadBitmap(name);
    if (!bmp || bmp->Empty()) return nullptr;
    auto cursor = std::make_unique<CursorResource>();
    // Qt's Wayland backend shows only a cursor's pixmap: a two-colour one has none there.
    cursor->cursor = qt::MakeCursor(*bmp, QGuiApplication::platformName() == QLatin1String("xcb"));
    Hcursor h = cursor.get();
    s.cursors.emplace(key, std::move(cursor));
    return h;
}

void SetCursor(Hcursor hCursor) {
    qt::HostState& s = qt::Host();
    Hwnd h = s.main;
    if (h == nullptr || h->client.isNull()) return;
    // Each change costs the X server a cursor redraw; the turn cursor is set at every move.
    if (hCursor == s.hShownCursor) return;
    s.hShownCursor = hCursor;
    if (hCursor != nullptr)
        h->client->setCursor(hCursor->cursor);
    else
        h->client->unsetCursor();
}

}  // namespace talvenor
