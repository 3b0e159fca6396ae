// SPDX-License-Identifier: GPL-3.0-or-later
// Case folding for the program's own names (control classes, resources, cursors, files): A-Z
// and a-z only, the same in every locale.
#ifndef PLATFORM_ASCII_CASE_H
#define PLATFORM_ASCII_CASE_H

#include <string>
#include <string_view>

namespace talvenor {

// The letter A-Z as a-z; every other byte unchanged.
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
// The text with A-Z as a-z and every other byte unchanged.
std::string AsciiLower(std::string_view s);
// Whether the two texts are the same once A-Z are taken as a-z.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace talvenor

#endif  // PLATFORM_ASCII_CASE_H
