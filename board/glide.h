// SPDX-License-Identifier: GPL-3.0-or-later
// A piece gliding across the main window: the computer's move shown as it is made.
#ifndef BOARD_GLIDE_H
#define BOARD_GLIDE_H

#include <cstdint>

#include "art/sprite.h"
#include "platform/window.h"

namespace talvenor {

// How long a glide takes, whatever its length.
constexpr uint32_t kGlideMilliseconds = 250;

// Moves the shown sprite from where it stands to (x, y) along a straight line, one
// Sprite::MoveTo on the window's device context per display frame for kGlideMilliseconds,
// the last one exactly at (x, y). The window system's own work (uncovered parts shown again,
// activation) goes on between the frames; input waits and is never handled meanwhile.
void GlideSprite(Sprite& sprite, Hwnd hwnd, int32_t x, int32_t y);

}  // namespace talvenor

#endif  // BOARD_GLIDE_H
