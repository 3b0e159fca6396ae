// SPDX-License-Identifier: GPL-3.0-or-later
// The credits for the icon packages, listing the icons each set is drawn from.
#ifndef ARTGEN_CREDITS_H
#define ARTGEN_CREDITS_H

#include <QString>
#include <QStringList>

#include "icon_library.h"

namespace artgen {

// The NOTICE text, made from the character table.
QString CreditsText();
// The icon references of the character table that the library does not hold.
QStringList MissingIcons(const IconLibrary& icons);

}  // namespace artgen

#endif  // ARTGEN_CREDITS_H
