// SPDX-License-Identifier: GPL-3.0-or-later
// The menu model: popups by position, items by command id, check marks and grayed state.
// The model is the single source of truth; a backend mirrors it into its menu bar on DrawMenuBar.
#ifndef PLATFORM_MENU_H
#define PLATFORM_MENU_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace talvenor {

struct MenuItem {
    uint32_t nId = 0;  // 0 for a separator
    std::string text;  // English, with its mnemonic ampersand (shown translated)
    bool bChecked = false;
    bool bGrayed = false;
    bool IsSeparator() const { return nId == 0; }
};

struct MenuPopup {
    std::string text;
    bool bGrayed = false;
    bool bRightJustify = false;
    std::vector<MenuItem> items;
};

class Menu {
  public:
    std::vector<MenuPopup> popups;

    // The item with this command id, or null.
    MenuItem* Find(uint32_t nId);
    const MenuItem* Find(uint32_t nId) const;
};

constexpr uint32_t kMfChecked = 0x08;
constexpr uint32_t kMfGrayed = 0x01;
constexpr uint32_t kMfNotFound = 0xFFFFFFFF;

// The item's state flags (kMfChecked, kMfGrayed), kMfNotFound for an unknown id.
uint32_t GetMenuState(const Menu* pMenu, uint32_t nId);
// Sets or clears the check mark of an item by command id.
void CheckMenuItem(Menu* pMenu, uint32_t nId, bool bChecked);
// Enables or grays an item by command id.
void EnableMenuItem(Menu* pMenu, uint32_t nId, bool bEnabled);
// Enables or grays a whole popup by its position in the bar.
void EnableMenuPopup(Menu* pMenu, int nPosition, bool bEnabled);
// True when the popup at this position exists and is enabled.
bool IsMenuPopupEnabled(const Menu* pMenu, int nPosition);
// True when the command can be chosen: its item and the popup holding it are not grayed. A
// command without an item (a key of its own) always can.
bool IsMenuCommandEnabled(const Menu* pMenu, uint32_t nId);
// True when the item is checked (a non-zero check state).
inline bool IsMenuChecked(const Menu* pMenu, uint32_t nId) {
    const uint32_t n = GetMenuState(pMenu, nId);
    return n != kMfNotFound && (n & kMfChecked) != 0;
}
// Shows the model's current state in the window's menu bar (backend).
void DrawMenuBar(Hwnd hwnd);

}  // namespace talvenor

#endif  // PLATFORM_MENU_H
