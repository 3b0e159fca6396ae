// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite drawing: AND the mask, XOR the image, and flicker-free moves composed off screen.
#include "art/sprite.h"

#include "art/art_state.h"

namespace talvenor {

// Draws a piece with transparent surroundings and can take it away again, because the pixels it
// covers are kept in a save-under bitmap. SetBitmaps must succeed first, as it creates that
// bitmap; Draw then saves and paints, and Restore or MoveTo relies on the saved pixels and the
// recorded position.
const Font hDialogFont{"Arial Bold", -13, true};

void Sprite::GetRect(Rect& r) const {
    SetRect(r, x, y, x + nWidth, y + nHeight);
}

bool Sprite::SetBitmaps(const Bitmap* mask, const Bitmap* image) {
    if (mask == nullptr || image == nullptr || mask->Empty() || image->Empty()) return false;
    if (mask->Width() != image->Width() || mask->Height() != image->Height()) return false;
    // All checks come before this, so a refused pair leaves the sprite unchanged.
    hbmSave = std::make_unique<Bitmap>(mask->Width(), mask->Height());
    hbmMask = mask;
    hbmImage = image;
    nWidth = mask->Width();
    nHeight = mask->Height();
    x = 0;
    y = 0;
    return true;
}

bool Sprite::Draw(Dc& dc, int32_t nx, int32_t ny) {
    if (!hbmSave || dc.Target() == nullptr) return false;
    // Saving must come before painting. Drawing again on the same spot without Restore would save
    // the sprite's own picture as background.
    BitBlt(*hbmSave, 0, 0, nWidth, nHeight, dc, nx, ny);
    // Where the mask is all ones the background survives; where it is zero it turns black, so the
    // XOR that follows shows the image's own colours.
    if (hbmMask == nullptr || !BitBlt(dc, nx, ny, nWidth, nHeight, *hbmMask, 0, 0, Rop::And))
        return false;
    if (hbmImage == nullptr || !BitBlt(dc, nx, ny, nWidth, nHeight, *hbmImage, 0, 0, Rop::Invert))
        return false;
    x = nx;
    y = ny;
    return true;
}

bool Sprite::Restore(Dc& dc) {
    if (!hbmSave) return false;
    return BitBlt(dc, x, y, nWidth, nHeight, *hbmSave, 0, 0, Rop::Copy);
}

bool Sprite::MoveTo(Dc& dc, int32_t nx, int32_t ny) {
    if (!hbmSave || hbmMask == nullptr || hbmImage == nullptr || dc.Target() == nullptr)
        return false;
    Rect rcOld, rcNew, u;
    GetRect(rcOld);
    SetRect(rcNew, nx, ny, nx + nWidth, ny + nHeight);
    UnionRect(u, rcOld, rcNew);
    // Widened left so the composed block starts on a byte-friendly column, as the screen copy did.
    u.left = u.left - (u.left % 8) - 24;
    if (u.Width() <= 0 || u.Height() <= 0) return false;
    Bitmap offscreen(u.Width(), u.Height());
    BitBlt(offscreen, 0, 0, u.Width(), u.Height(), dc, u.left, u.top);
    Blit(offscreen, x - u.left, y - u.top, nWidth, nHeight, *hbmSave, 0, 0, Rop::Copy);
    Blit(*hbmSave, 0, 0, nWidth, nHeight, offscreen, nx - u.left, ny - u.top, Rop::Copy);
    Blit(offscreen, nx - u.left, ny - u.top, nWidth, nHeight, *hbmMask, 0, 0, Rop::And);
    Blit(offscreen, nx - u.left, ny - u.top, nWidth, nHeight, *hbmImage, 0, 0, Rop::Invert);
    // Only the old and the new place change; the rest of the block goes back as it was.
    const Rect changed[] = {rcOld, rcNew};
    BitBlt(dc, u.left, u.top, u.Width(), u.Height(), offscreen, 0, 0, Rop::Copy, changed, 2);
    x = nx;
    y = ny;
    return true;
}

}  // namespace talvenor
