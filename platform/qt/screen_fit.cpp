// SPDX-License-Identifier: GPL-3.0-or-later
// The device pixel ratio the window is shown at: the screen's own when the fixed window fits
// its available area there, else the largest whole ratio that fits (down to 1).
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/qt/qt_host.h"

namespace talvenor::qt {

namespace {

// What a window manager's title bar and borders take, in logical pixels: the window's frame is
// only known once it is shown.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 32;
constexpr double kSlack = 1e-6;

}  // namespace

std::optional<qreal> ScaleFactorThatFits() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return std::nullopt;
    const qreal ratio = screen->devicePixelRatio();
    if (ratio <= 1 + kSlack) return std::nullopt;  // no whole ratio below it
    const QRect available = screen->availableGeometry();
    int nMenuHeight = 0;
    {
        QMenuBar bar;
        bar.addMenu(QStringLiteral("&Game"));
        nMenuHeight = bar.sizeHint().height();
    }
    // In logical pixels, which scale with the ratio as the window does.
    const QSize need(kClientWidth + kFrameWidth, kClientHeight + nMenuHeight + kFrameHeight);
    if (need.width() <= available.width() && need.height() <= available.height())
        return std::nullopt;
    // The largest whole ratio below the screen's at which the window's device pixels fit.
    const double wide = available.width() * ratio, high = available.height() * ratio;
    int nFits = int(std::ceil(ratio - kSlack)) - 1;
    while (nFits > 1 &&
           (need.width() * nFits > wide + kSlack || need.height() * nFits > high + kSlack))
        --nFits;
    bool bOk = false;
    const double current = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&bOk);
    const double factor = (bOk && current > 0 ? current : 1) * nFits / ratio;
    std::fprintf(stderr,
                 "talvenor: at a device pixel ratio of %g the window (%d x %d pixels) does not fit "
                 "the screen's %d x %d; shown at %d\n",
                 double(ratio), int(std::lround(need.width() * ratio)),
                 int(std::lround(need.height() * ratio)), int(std::lround(wide)),
                 int(std::lround(high)), nFits);
    return factor;
}

}  // namespace talvenor::qt
