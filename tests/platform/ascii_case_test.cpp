// SPDX-License-Identifier: GPL-3.0-or-later
// Names the program compares ignoring case (control classes, resources, cursors) match by ASCII
// alone in every locale, Turkish included, and nothing outside ASCII is folded into them.
#include "platform/ascii_case.h"

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/resources.h"
#include "support/scoped_locale.h"

namespace talvenor {
namespace {

struct ClassCase {
    const char* pszName;
    ControlClass expected;
};

constexpr ClassCase kClassCases[] = {
    {"STATIC", ControlClass::Static},
    {"static", ControlClass::Static},
    {"Static", ControlClass::Static},
    {"BUTTON", ControlClass::Button},
    {"button", ControlClass::Button},
    {"COMBOBOX", ControlClass::ComboBox},
    {"ComboBox", ControlClass::ComboBox},
    {"EDIT", ControlClass::Unknown},
    {"STATICS", ControlClass::Unknown},
    {"", ControlClass::Unknown},
    {"STAT\xC4\xB0"
     "C",
     ControlClass::Unknown},  // a dotted capital I
    {"stat\xC4\xB1"
     "c",
     ControlClass::Unknown},  // a dotless small i
};

TEST(AsciiCase, ClassesAndResourcesMatchInEveryLocale) {
    for (const char* pszLocale : kTriedLocales) {
        ScopedLocale locale(pszLocale);
        ASSERT_TRUE(locale.IsSet()) << pszLocale << " is not installed (tools/install-deps)";
        for (const ClassCase& c : kClassCases)
            EXPECT_EQ(ControlClassOf(c.pszName), c.expected) << pszLocale << ": " << c.pszName;
        for (const char* pszName : {"ChessIcon", "CHESSICON", "chessicon", "IntroScr", "INTROSCR"})
            EXPECT_FALSE(FindResource(pszName).empty()) << pszLocale << ": " << pszName;
        EXPECT_EQ(AsciiLower("WhCursor BKCursor \xC3\x89"), "whcursor bkcursor \xC3\x89")
            << pszLocale << ": only A-Z change";
    }
}

}  // namespace
}  // namespace talvenor
