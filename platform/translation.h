// SPDX-License-Identifier: GPL-3.0-or-later
// The user's language: the GNU gettext catalogue (domain "talvenor") that the English texts are
// looked up in where they are shown, and the marker that lets xgettext find them where they are
// written.
#ifndef PLATFORM_TRANSLATION_H
#define PLATFORM_TRANSLATION_H

#include <string>
#include <string_view>

// Marks an English text the user sees for the catalogue (xgettext --keyword=N_); the text itself
// stays as it is written, and is translated only where it is shown.
#define N_(text) text

namespace talvenor {

// The folder of the catalogues (<folder>/<language>/LC_MESSAGES/talvenor.mo) for a program in
// programDir: the installed share/locale, else the build tree's "locale" beside the executable.
std::string FindCatalogueDir(const std::string& programDir);

// Translates from now on into the language the locale variables choose, as gettext reads them
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG), from the catalogues under dir; English with none of
// them, with C, or with a language there is no catalogue for.
void StartTranslation(const std::string& dir);

// Translates from now on into this language ("de", "pt_BR"; "" for English), whatever the locale
// variables say; for the tests and the art generator. False when it cannot be chosen.
bool UseLanguage(const std::string& dir, const std::string& language);

// The text in the user's language; the English text itself when the catalogue has none.
std::string Translate(std::string_view english);

// The translation of a text holding one "%s", with value in its place.
std::string TranslateWith(std::string_view english, std::string_view value);

// The language of the catalogue in use ("de", "pt_BR"), "" when the texts are English.
std::string CatalogueLanguage();

// The font family that draws a language's texts in the fixed layouts at their sizes; "" where
// the Latin faces serve.
const char* LanguageFace(std::string_view language);

}  // namespace talvenor

#endif  // PLATFORM_TRANSLATION_H
