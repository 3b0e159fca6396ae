// SPDX-License-Identifier: GPL-3.0-or-later
// Surface pixels on a screen's device pixels: which surface pixel each device pixel shows at a
// device pixel ratio (nearest neighbour, the same for whole and partial updates), and blocks of
// a surface scaled that way.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/qt_host.h"

namespace talvenor::qt {

namespace {

// Keeps an exact multiple of a ratio (3 / 1.5) from falling a hair short of its whole number.
constexpr double kSlack = 1e-6;
// The top byte of a device pixel: opaque. The surface keeps it clear, and a window system that
// reads it as alpha (Wayland's ARGB buffers) would show the surface see-through.
constexpr uint32_t kOpaque = 0xFF000000u;

int FirstDeviceOf(int nSurface, qreal ratio) {
    return int(std::ceil((nSurface - kSlack) * ratio));
}

}  // namespace

int SurfaceOfDevice(int nDevice, qreal ratio) {
    return int(std::floor(nDevice / ratio + kSlack));
}

QPoint SurfacePoint(QPointF logical) {
    return QPoint(int(std::floor(logical.x() + kSlack)), int(std::floor(logical.y() + kSlack)));
}

QRect DeviceRect(const QRect& r, qreal ratio) {
    const int x0 = FirstDeviceOf(r.left(), ratio), y0 = FirstDeviceOf(r.top(), ratio);
    const int x1 = FirstDeviceOf(r.right() + 1, ratio), y1 = FirstDeviceOf(r.bottom() + 1, ratio);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

void ScaleToDevice(const Bitmap& surface, qreal ratio, const QRect& device, uint32_t* pOut) {
    if (device.isEmpty() || surface.Empty()) return;
    const size_t nWidth = size_t(device.width());
    std::vector<int> aColumns(nWidth);
    for (size_t i = 0; i < nWidth; ++i)
        aColumns[i] =
            std::clamp(SurfaceOfDevice(device.left() + int(i), ratio), 0, surface.Width() - 1);
    int nLastRow = -1;
    for (int y = 0; y < device.height(); ++y) {
        uint32_t* pRow = pOut + nWidth * size_t(y);
        const int nRow =
            std::clamp(SurfaceOfDevice(device.top() + y, ratio), 0, surface.Height() - 1);
        if (nRow == nLastRow) {
            std::copy_n(pRow - nWidth, nWidth, pRow);
            continue;
        }
        const uint32_t* pSource = surface.Row(nRow);
        for (size_t i = 0; i < nWidth; ++i) pRow[i] = pSource[aColumns[i]] | kOpaque;
        nLastRow = nRow;
    }
}

void PaintSurface(QPainter& painter, const Bitmap& surface, const QRect& r, qreal ratio) {
    const QRect clip = r & QRect(0, 0, surface.Width(), surface.Height());
    if (clip.isEmpty()) return;
    // Scaled here rather than by the painter, whose sampling would not be the one the mouse
    // positions are read back with; copied even at 1, where the copy makes every pixel opaque
    // (Qt takes an RGB32 image's top byte to be 0xFF and may pass it on as it is).
    const QRect device = DeviceRect(clip, ratio);
    QImage image(device.size(), QImage::Format_RGB32);
    ScaleToDevice(surface, ratio, device, reinterpret_cast<uint32_t*>(image.bits()));
    painter.save();
    // Painting in device pixels: the painter's own scale by the ratio is undone.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(device.topLeft(), image);
    painter.restore();
}

QRect WithSeamMargin(const QRect& r, qreal ratio) {
    return ratio == 1 ? r : r.adjusted(-1, -1, 1, 1);
}

}  // namespace talvenor::qt
