// SPDX-License-Identifier: GPL-3.0-or-later
// Which language the texts come out in: today's English texts are exactly the catalogue's, every
// English setting of the locale variables shows them byte for byte, the variables choose the
// language as gettext reads them, and the pictures with words follow the catalogue.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "i18n/po_file.h"
#include "platform/resources.h"
#include "platform/translation.h"

namespace talvenor {
namespace {

constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
constexpr const char* kWordedPictures[] = {"Txt_HVC", "Txt_HVH", "Txt_SUB", "IntroScr",
                                           "CopyrightScr"};

// Texts without a letter ("  &2") have nothing to translate and are not in the catalogue.
bool HasLetter(const std::string& s) {
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

void SetLocaleVariables(const std::vector<std::pair<const char*, const char*>>& vars) {
    for (const char* name : kLocaleVariables) ::unsetenv(name);
    for (const auto& [name, value] : vars) ::setenv(name, value, 1);
    StartTranslation(TALVENOR_LOCALE_DIR);
}

BitmapPtr Resource(const std::string& name) {
    return DecodeBmp(FindResource(name));
}

TEST(EnglishTexts, TheCatalogueHoldsExactlyTodaysTexts) {
    std::set<std::string> today;
    for (const std::string& text : ReadEnglishTexts(TALVENOR_ENGLISH_TEXTS))
        if (HasLetter(text)) today.insert(text);
    ASSERT_GT(today.size(), 100u);
    std::set<std::string> catalogue;
    for (const PoEntry& e : ReadPoFile(TALVENOR_POT)) catalogue.insert(e.msgid);
    EXPECT_EQ(catalogue, today);
}

struct EnglishSetting {
    const char* pszName;
    std::vector<std::pair<const char*, const char*>> vars;
};

const EnglishSetting kEnglishSettings[] = {
    {"NothingSet", {}},
    {"C", {{"LANG", "C"}}},
    {"CUtf8", {{"LANG", "C.UTF-8"}}},
    // gettext follows LANGUAGE only when the messages locale is not plain C.
    {"CWithLanguage", {{"LC_ALL", "C"}, {"LANGUAGE", "de"}}},
    {"LanguageAlone", {{"LANGUAGE", "fr"}}},
    {"EnglishLanguage", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}},
    {"EnglishBeforeGerman", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en:de"}}},
    {"EnglishRegionBeforeJapanese", {{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en_GB:ja"}}},
    {"CBeforeLang", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "C"}}},
    {"LanguageWithoutCatalogue", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "eo"}}},
};

// Rows print as their names (test lists stay the same from run to run).
void PrintTo(const EnglishSetting& s, std::ostream* os) {
    *os << s.pszName;
}

class English : public ::testing::TestWithParam<EnglishSetting> {};

TEST_P(English, EveryTextIsTodaysByteForByte) {
    SetLocaleVariables(GetParam().vars);
    EXPECT_EQ(CatalogueLanguage(), "");
    for (const std::string& text : ReadEnglishTexts(TALVENOR_ENGLISH_TEXTS))
        EXPECT_EQ(Translate(text), text);
    for (const char* name : kWordedPictures) {
        BitmapPtr shown = LoadBitmap(name), english = Resource(name);
        ASSERT_TRUE(shown && english) << name;
        EXPECT_TRUE(*shown == *english) << name << " is not the English picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, English, ::testing::ValuesIn(kEnglishSettings),
                         [](const auto& info) { return std::string(info.param.pszName); });

struct TranslatedSetting {
    const char* pszName;
    std::vector<std::pair<const char*, const char*>> vars;
    const char* pszLanguage;
};

// The locales named here are installed by tools/install-deps: gettext follows LC_ALL,
// LC_MESSAGES and LANG only to an installed locale, LANGUAGE to any catalogue.
const TranslatedSetting kTranslatedSettings[] = {
    {"Lang", {{"LANG", "de_DE.UTF-8"}}, "de"},
    {"MessagesBeforeLang", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja"},
    {"AllBeforeMessages", {{"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja"},
    {"LanguageBeforeLang", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr"}}, "fr"},
    {"LanguageListSkipsMissing", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "eo:pt_BR:de"}}, "pt_BR"},
    {"RegionFallsBackToLanguage", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "es_MX"}}, "es"},
    {"LocaleWithRegion", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "zh_CN.UTF-8"}}, "zh_CN"},
};

void PrintTo(const TranslatedSetting& s, std::ostream* os) {
    *os << s.pszName;
}

class Translated : public ::testing::TestWithParam<TranslatedSetting> {};

TEST_P(Translated, TheVariablesChooseTheCatalogue) {
    const TranslatedSetting& c = GetParam();
    SetLocaleVariables(c.vars);
    EXPECT_EQ(CatalogueLanguage(), c.pszLanguage);
    EXPECT_NE(Translate("&Game"), "&Game");
}

INSTANTIATE_TEST_SUITE_P(Settings, Translated, ::testing::ValuesIn(kTranslatedSettings),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(TranslatedPictures, EachLanguageHasItsOwnAndGoesBackToEnglish) {
    for (const std::string& language : ReadLinguas(TALVENOR_PO_DIR "/LINGUAS")) {
        if (language == "en") continue;
        ASSERT_TRUE(UseLanguage(TALVENOR_LOCALE_DIR, language));
        ASSERT_EQ(CatalogueLanguage(), language) << "the catalogue's Language field";
        for (const char* name : kWordedPictures) {
            BitmapPtr own = Resource(std::string(name) + "@" + language);
            BitmapPtr shown = LoadBitmap(name), english = Resource(name);
            ASSERT_TRUE(own && shown && english) << name << "@" << language;
            EXPECT_TRUE(*shown == *own) << name << "@" << language << " is not the one shown";
            EXPECT_FALSE(*own == *english) << name << "@" << language << " is the English one";
        }
    }
    ASSERT_TRUE(UseLanguage(TALVENOR_LOCALE_DIR, ""));
    for (const char* name : kWordedPictures) EXPECT_TRUE(*LoadBitmap(name) == *Resource(name));
}

}  // namespace
}  // namespace talvenor
