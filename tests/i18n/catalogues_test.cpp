// SPDX-License-Identifier: GPL-3.0-or-later
// Each language's catalogue: named for its language, every text of the template translated (none
// fuzzy, none left over), and the letter that chooses a menu item kept.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "i18n/po_file.h"

namespace talvenor {
namespace {

// How many letters the text marks with "&" ("&&" is an ampersand).
int MnemonicCount(const std::string& s) {
    int n = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '&') continue;
        if (s[i + 1] != '&') ++n;
        ++i;
    }
    return n;
}

bool IsMenuText(const PoEntry& e) {
    for (const std::string& ref : e.references)
        if (ref.rfind("app/main_menu.cpp", 0) == 0) return true;
    return false;
}

std::string PoPath(const std::string& language) {
    return std::string(TALVENOR_PO_DIR) + "/" + language + ".po";
}

std::vector<std::string> Translations() {
    std::vector<std::string> languages;
    for (const std::string& language : ReadLinguas(TALVENOR_PO_DIR "/LINGUAS"))
        if (language != "en") languages.push_back(language);
    return languages;
}

class Catalogue : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        for (const PoEntry& e : ReadPoFile(TALVENOR_POT)) pot.emplace(e.msgid, e);
        ASSERT_FALSE(pot.empty());
        entries = ReadPoFile(PoPath(GetParam()));
        ASSERT_FALSE(entries.empty()) << PoPath(GetParam());
    }
    std::map<std::string, PoEntry> pot;
    std::vector<PoEntry> entries;
};

TEST_P(Catalogue, TranslatesEveryTextOfTheTemplateAndNothingElse) {
    EXPECT_EQ(PoHeaderField(PoPath(GetParam()), "Language"), GetParam());
    std::map<std::string, const PoEntry*> byId;
    for (const PoEntry& e : entries) {
        EXPECT_FALSE(e.bObsolete) << "left over: " << e.msgid;
        EXPECT_TRUE(pot.count(e.msgid)) << "not in the template: " << e.msgid;
        byId[e.msgid] = &e;
    }
    for (const auto& [msgid, unused] : pot) {
        const auto it = byId.find(msgid);
        ASSERT_NE(it, byId.end()) << "missing: " << msgid;
        EXPECT_FALSE(it->second->bFuzzy) << "fuzzy: " << msgid;
        EXPECT_FALSE(it->second->msgstr.empty()) << "untranslated: " << msgid;
    }
}

// A menu item keeps its one letter; elsewhere a letter may give way to the room a button has
// (the Japanese piece buttons), but none is added to a text that has none.
TEST_P(Catalogue, KeepsTheLettersThatChooseItems) {
    for (const PoEntry& e : entries) {
        const int nEnglish = MnemonicCount(e.msgid), nShown = MnemonicCount(e.msgstr);
        if (IsMenuText(e))
            EXPECT_EQ(nShown, nEnglish) << "\"" << e.msgid << "\" -> \"" << e.msgstr << "\"";
        else
            EXPECT_LE(nShown, nEnglish) << "\"" << e.msgid << "\" -> \"" << e.msgstr << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Catalogue, ::testing::ValuesIn(Translations()),
                         [](const auto& info) { return info.param; });

// English: every text stands for itself, so that a LANGUAGE list naming English before another
// language (en:de) shows English.
TEST(EnglishCatalogue, HoldsEveryTextAsItIs) {
    const std::vector<PoEntry> entries = ReadPoFile(PoPath("en"));
    EXPECT_EQ(entries.size(), ReadPoFile(TALVENOR_POT).size());
    for (const PoEntry& e : entries) EXPECT_EQ(e.msgstr, e.msgid);
}

}  // namespace
}  // namespace talvenor
