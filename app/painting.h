// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the main window: the background with its mode caption, and the pieces.
#ifndef APP_PAINTING_H
#define APP_PAINTING_H

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Draws the background bitmap and the caption of the checked mode straight onto the main window.
void DrawBackground(Menu* pMenu);
// Repaints the client area: the pieces where they stand, or a new game's initial position
// (followed once per run by the start-up screen).
void OnPaint(Hwnd hwnd);

}  // namespace talvenor

#endif  // APP_PAINTING_H
