// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the main window: the background with its mode caption, and the pieces.
#ifndef APP_PAINTING_H
#define APP_PAINTING_H

#include <string>

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Draws the background bitmap and the caption of the checked mode straight onto the main window.
void DrawBackground(Menu* pMenu);
// Draws the plaque under the board: the caption of the checked mode, or with text (already in
// the user's language) that text in its place.
void DrawPlaque(Menu* pMenu, const std::string& text = {});
// The font a typed move is written in on the plaque, and the width it has there.
const Font& PlaqueFont();
constexpr int32_t kPlaqueTextWidth = 108;
// Repaints the client area: the pieces where they stand, or a new game's initial position
// (followed once per run by the start-up screen).
void OnPaint(Hwnd hwnd);

}  // namespace talvenor

#endif  // APP_PAINTING_H
