// SPDX-License-Identifier: GPL-3.0-or-later
// Board set-up mode: every piece waiting in its tray cell, and where a released piece goes.
#ifndef APP_SETUP_MODE_H
#define APP_SETUP_MODE_H

#include <cstdint>

#include "platform/menu.h"
#include "platform/window.h"

namespace talvenor {

// Paints the empty board with the set-up caption and draws slots 0-95 centred in their home
// cells in slot order (a reserve over the starting piece it shares a cell with); White to move.
void LayOutSetupTrays(Hwnd hwnd, Menu* pMenu);
// Draws the slot (0-95) centred in its home cell.
void ReturnToHomeCell(int nSlot, Hwnd hwnd);
// The held piece released with its centre on the board over square d (-1 on the board's far
// edge lines): put there when no other piece stands on it, else back where it came from.
void SetupDropOnBoard(Hwnd hwnd, int32_t d);
// The held piece released off the board: back to its home cell.
void SetupDropOffBoard(Hwnd hwnd);

}  // namespace talvenor

#endif  // APP_SETUP_MODE_H
