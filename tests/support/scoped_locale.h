// SPDX-License-Identifier: GPL-3.0-or-later
// The C library's locale set for one scope and put back after it; the locales besides C that
// the program is tried in.
#ifndef TESTS_SUPPORT_SCOPED_LOCALE_H
#define TESTS_SUPPORT_SCOPED_LOCALE_H

#include <clocale>
#include <string>

namespace talvenor {

// Turkish folds 'I' to a dotless i outside ASCII; German is a second non-C locale.
constexpr const char* kTriedLocales[] = {"C", "tr_TR.UTF-8", "de_DE.UTF-8"};

class ScopedLocale {
  public:
    explicit ScopedLocale(const char* pszName) : old(std::setlocale(LC_ALL, nullptr)) {
        bSet = std::setlocale(LC_ALL, pszName) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, old.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // False when the locale is not installed (tools/install-deps makes them).
    bool IsSet() const { return bSet; }

  private:
    std::string old;
    bool bSet = false;
};

}  // namespace talvenor

#endif  // TESTS_SUPPORT_SCOPED_LOCALE_H
