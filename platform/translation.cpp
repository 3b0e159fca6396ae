// SPDX-License-Identifier: GPL-3.0-or-later
// Looks texts up in the program's gettext catalogue, in the language the locale chooses or the
// one a test asks for.
#include "platform/translation.h"

#include <libintl.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>

#include "platform/install_paths.h"

namespace talvenor {

namespace {

constexpr char kDomain[] = "talvenor";
constexpr std::string_view kLanguageField = "Language: ";

struct LanguageFont {
    std::string_view language;
    const char* face;
};
// The Latin faces have no kana or Han; these do, with lines low enough for the one-line
// controls, and their kana narrow enough for the buttons.
constexpr LanguageFont kLanguageFonts[] = {
    {"ja", "IPAPGothic"},
    {"zh_CN", "WenQuanYi Micro Hei"},
};

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Bind(const std::string& dir) {
    bindtextdomain(kDomain, dir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
}

// Makes gettext forget the texts it looked up, so that a changed language is read afresh: the
// way to say so is to set the text domain it already has.
void ForgetLookups() {
    textdomain(textdomain(nullptr));
}

}  // namespace

std::string FindCatalogueDir(const std::string& programDir) {
    const std::string installed = programDir + "/" + kLocaleDirFromExecutable;
    return IsDirectory(installed) ? installed : programDir + "/locale";
}

void StartTranslation(const std::string& dir) {
    std::setlocale(LC_ALL, "");
    Bind(dir);
    ForgetLookups();
}

bool UseLanguage(const std::string& dir, const std::string& language) {
    Bind(dir);
    // gettext follows LANGUAGE unless the messages locale is plain "C"; C.UTF-8 is always there
    // and is not, so no locale of the language need be installed.
    if (language.empty())
        ::unsetenv("LANGUAGE");
    else
        ::setenv("LANGUAGE", language.c_str(), 1);
    const bool bChosen = std::setlocale(LC_MESSAGES, language.empty() ? "C" : "C.UTF-8") != nullptr;
    ForgetLookups();
    return bChosen;
}

std::string Translate(std::string_view english) {
    // The empty text would fetch the catalogue's header.
    if (english.empty()) return {};
    return dgettext(kDomain, std::string(english).c_str());
}

std::string TranslateWith(std::string_view english, std::string_view value) {
    std::string text = Translate(english);
    if (const size_t n = text.find("%s"); n != std::string::npos) text.replace(n, 2, value);
    return text;
}

std::string CatalogueLanguage() {
    const std::string_view header = dgettext(kDomain, "");
    const size_t n = header.find(kLanguageField);
    if (n == std::string_view::npos) return {};
    const std::string_view rest = header.substr(n + kLanguageField.size());
    const std::string_view language = rest.substr(0, rest.find('\n'));
    // The English catalogue holds the texts as they are, so that LANGUAGE=en:de means English.
    return language == "en" || language.starts_with("en_") ? std::string() : std::string(language);
}

const char* LanguageFace(std::string_view language) {
    for (const LanguageFont& f : kLanguageFonts)
        if (f.language == language) return f.face;
    return "";
}

}  // namespace talvenor
