// SPDX-License-Identifier: GPL-3.0-or-later
// The drag-and-drop protocol of the main window: press, move and release of the left button.
#ifndef APP_MOUSE_H
#define APP_MOUSE_H

#include <cstdint>

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Picks a piece at (x, y) and starts a drag, or does nothing.
void OnLButtonDown(Hwnd hwnd, int32_t x, int32_t y);
// Shows the turn cursor and drags the held piece.
void OnMouseMove(Hwnd hwnd, int32_t x, int32_t y);
// Ends the drag and drops the piece.
void OnLButtonUp(Hwnd hwnd, Menu* pMenu, int32_t x, int32_t y);
// The window lost the mouse mid-drag: the held piece goes back as after a refused drop.
void OnCancelMode(Hwnd hwnd, Menu* pMenu);

}  // namespace talvenor

#endif  // APP_MOUSE_H
