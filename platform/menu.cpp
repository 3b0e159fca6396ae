// SPDX-License-Identifier: GPL-3.0-or-later
// The menu model's queries and changes; the backends only mirror it.
#include "platform/menu.h"

namespace talvenor {

// The first match in bar order wins, and id 0 finds nothing because separators are skipped. The
// pointer leads into the popup's items vector, so adding or removing items there can leave it
// dangling.
MenuItem* Menu::Find(uint32_t nId) {
    for (MenuPopup& popup : popups)
        for (MenuItem& item : popup.items)
            if (!item.IsSeparator() && item.nId == nId) return &item;
    return nullptr;
}

const MenuItem* Menu::Find(uint32_t nId) const {
    return const_cast<Menu*>(this)->Find(nId);
}

uint32_t GetMenuState(const Menu* pMenu, uint32_t nId) {
    const MenuItem* pItem = pMenu ? pMenu->Find(nId) : nullptr;
    // kMfNotFound has every bit set, kMfChecked included, so callers must compare with it before
    // testing a flag. An item both checked and grayed gives 0x09.
    if (pItem == nullptr) return kMfNotFound;
    return (pItem->bChecked ? kMfChecked : 0) | (pItem->bGrayed ? kMfGrayed : 0);
}

void CheckMenuItem(Menu* pMenu, uint32_t nId, bool bChecked) {
    if (MenuItem* pItem = pMenu ? pMenu->Find(nId) : nullptr) pItem->bChecked = bChecked;
}

void EnableMenuItem(Menu* pMenu, uint32_t nId, bool bEnabled) {
    if (MenuItem* pItem = pMenu ? pMenu->Find(nId) : nullptr) pItem->bGrayed = !bEnabled;
}

void EnableMenuPopup(Menu* pMenu, int nPosition, bool bEnabled) {
    // Negative positions are refused before the cast, which would turn -1 into a huge index.
    if (pMenu == nullptr || nPosition < 0 || size_t(nPosition) >= pMenu->popups.size()) return;
    pMenu->popups[size_t(nPosition)].bGrayed = !bEnabled;
}

bool IsMenuPopupEnabled(const Menu* pMenu, int nPosition) {
    if (pMenu == nullptr || nPosition < 0 || size_t(nPosition) >= pMenu->popups.size())
        return false;
    return !pMenu->popups[size_t(nPosition)].bGrayed;
}

bool IsMenuCommandEnabled(const Menu* pMenu, uint32_t nId) {
    if (pMenu == nullptr) return true;
    // An item that is enabled itself still cannot be chosen while its popup is grayed, which
    // GetMenuState does not show.
    for (const MenuPopup& popup : pMenu->popups)
        for (const MenuItem& item : popup.items)
            if (!item.IsSeparator() && item.nId == nId) return !item.bGrayed && !popup.bGrayed;
    return true;
}

}  // namespace talvenor
