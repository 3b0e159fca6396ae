// SPDX-License-Identifier: GPL-3.0-or-later
// The glide: frames at the display's rate, each one Sprite::MoveTo, timed on the tick count.
#include "board/glide.h"

#include <algorithm>
#include <cmath>

namespace talvenor {

namespace {

// Displays slower or faster than these are taken to be at these rates.
constexpr uint32_t kSlowestRate = 24;
constexpr uint32_t kFastestRate = 240;

// The point a fraction nFrame / nFrames of the way from a to b, rounded to the nearest pixel.
int32_t Along(int32_t a, int32_t b, uint32_t nFrame, uint32_t nFrames) {
    return a + int32_t(std::lround(double(b - a) * nFrame / nFrames));
}

}  // namespace

void GlideSprite(Sprite& sprite, Hwnd hwnd, int32_t x, int32_t y) {
    const int32_t x0 = sprite.x, y0 = sprite.y;
    const uint32_t nRate = std::clamp(GetDisplayRefreshRate(), kSlowestRate, kFastestRate);
    const uint32_t nFrames = std::max(1u, (kGlideMilliseconds * nRate + 500) / 1000);
    const uint32_t nStart = GetTickCount();
    for (uint32_t nFrame = 1; nFrame <= nFrames; ++nFrame) {
        uint32_t nElapsed = GetTickCount() - nStart;
        const uint32_t nDue = kGlideMilliseconds * nFrame / nFrames;
        if (nElapsed < nDue) {
            WaitShowingWindows(nDue - nElapsed);
            nElapsed = nDue;
        }
        // A machine too busy for some frames skips them: the glide still takes its time.
        while (nFrame < nFrames && kGlideMilliseconds * (nFrame + 1) / nFrames <= nElapsed)
            ++nFrame;
        WindowDc dc(hwnd);
        sprite.MoveTo(*dc, Along(x0, x, nFrame, nFrames), Along(y0, y, nFrame, nFrames));
    }
}

}  // namespace talvenor
