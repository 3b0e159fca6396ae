// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a gettext catalogue or template (.po, .pot) and the file of today's English texts, for the
// translation tests.
#ifndef TESTS_I18N_PO_FILE_H
#define TESTS_I18N_PO_FILE_H

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace talvenor {

struct PoEntry {
    std::string msgid;
    std::string msgstr;
    std::vector<std::string> references;  // "app/commands.cpp:33"
    bool bFuzzy = false;
    bool bObsolete = false;
};

// A quoted string's contents with its C escapes undone.
inline std::string PoUnquote(const std::string& quoted) {
    std::string out;
    const size_t nEnd = quoted.rfind('"');
    for (size_t i = quoted.find('"') + 1; i < nEnd; ++i) {
        char c = quoted[i];
        if (c == '\\' && i + 1 < nEnd) {
            c = quoted[++i];
            c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
        out += c;
    }
    return out;
}

// The entries of a .po or .pot file, the header (empty msgid) left out; empty when unreadable.
inline std::vector<PoEntry> ReadPoFile(const std::string& path) {
    std::vector<PoEntry> entries;
    std::ifstream in(path);
    PoEntry entry;
    std::string* pField = nullptr;
    bool bInEntry = false;
    auto finish = [&] {
        if (bInEntry && !entry.msgid.empty()) entries.push_back(entry);
        entry = PoEntry();
        pField = nullptr;
        bInEntry = false;
    };
    std::string line;
    while (std::getline(in, line)) {
        bool bObsolete = line.rfind("#~ ", 0) == 0;
        if (bObsolete) line = line.substr(3);
        if (line.rfind("#:", 0) == 0) {
            if (bInEntry && pField == &entry.msgstr) finish();
            std::istringstream words(line.substr(2));
            for (std::string w; words >> w;) entry.references.push_back(w);
        } else if (line.rfind("#,", 0) == 0) {
            if (bInEntry && pField == &entry.msgstr) finish();
            entry.bFuzzy = entry.bFuzzy || line.find("fuzzy") != std::string::npos;
        } else if (line.rfind("msgid ", 0) == 0) {
            if (bInEntry) finish();
            bInEntry = true;
            entry.bObsolete = bObsolete;
            pField = &entry.msgid;
            *pField = PoUnquote(line);
        } else if (line.rfind("msgstr ", 0) == 0) {
            pField = &entry.msgstr;
            *pField = PoUnquote(line);
        } else if (!line.empty() && line[0] == '"' && pField != nullptr) {
            *pField += PoUnquote(line);
        } else if (line.empty()) {
            finish();
        }
    }
    finish();
    return entries;
}

// The value of a header field ("Language") of a .po file, empty when it has none.
inline std::string PoHeaderField(const std::string& path, const std::string& field) {
    std::ifstream in(path);
    const std::string wanted = "\"" + field + ": ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(wanted, 0) != 0) continue;
        std::string value = PoUnquote(line).substr(field.size() + 2);
        if (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }
    return {};
}

// Today's English texts: one a line, "\n" a line break, "\\" a backslash, "#" lines left out.
inline std::set<std::string> ReadEnglishTexts(const std::string& path) {
    std::set<std::string> texts;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::string text;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                ++i;
                text += line[i] == 'n' ? '\n' : line[i];
            } else {
                text += line[i];
            }
        }
        texts.insert(text);
    }
    return texts;
}

// The languages of the LINGUAS file.
inline std::vector<std::string> ReadLinguas(const std::string& path) {
    std::vector<std::string> languages;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') languages.push_back(line);
    return languages;
}

}  // namespace talvenor

#endif  // TESTS_I18N_PO_FILE_H
