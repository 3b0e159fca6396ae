// SPDX-License-Identifier: GPL-3.0-or-later
// ASCII case folding; never the C library's, which follows the locale (Turkish 'I' stays 'I').
#include "platform/ascii_case.h"

#include <algorithm>

namespace talvenor {

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

}  // namespace talvenor
