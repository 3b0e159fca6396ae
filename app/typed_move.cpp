// SPDX-License-Identifier: GPL-3.0-or-later
// The typed move's reader: marks of check and capture dropped, castling by its O's, then an
// optional piece letter, the squares, and an optional promotion letter.
#include "app/typed_move.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "art/piece_kinds.h"

namespace talvenor {

namespace {

constexpr int kLetterKinds[] = {kKing, kQueen, kRook, kBishop, kKnight};
constexpr char kEnglishLetters[] = "KQRBN";

bool IsFile(char c) {
    return c >= 'a' && c <= 'h';
}

bool IsRank(char c) {
    return c >= '1' && c <= '8';
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The kinds a piece letter at the start of text may stand for, with its length in bytes.
struct Letter {
    int nKind;
    size_t nLength;
};
std::vector<Letter> LettersAt(std::string_view text, const std::vector<std::string>& local) {
    std::vector<Letter> out;
    if (text.empty()) return out;
    const char c = text[0];
    for (int k = 0; k < int(std::size(kLetterKinds)); ++k) {
        // Lower case letters too, but for b, which is a file.
        const char upper = kEnglishLetters[k];
        if (c == upper || (c == char(std::tolower(uint8_t(upper))) && !IsFile(c)))
            out.push_back({kLetterKinds[k], 1});
    }
    for (size_t k = 0; k < local.size() && k < std::size(kLetterKinds); ++k) {
        const std::string& l = local[k];
        if (l.empty()) continue;
        bool bMatch = text.substr(0, l.size()) == l;
        // A Latin letter of the language typed in lower case, where it names no file.
        if (!bMatch && l.size() == 1 && std::isupper(uint8_t(l[0])) &&
            c == char(std::tolower(uint8_t(l[0]))) && !IsFile(c))
            bMatch = true;
        if (bMatch) out.push_back({kLetterKinds[k], l.size()});
    }
    return out;
}

// The squares part: [file][rank][x]file rank[=]promotion, with capture marks anywhere.
std::vector<TypedMove> ReadSquares(std::string_view rest, int nKind,
                                   const std::vector<std::string>& local) {
    std::string core;
    std::string_view tail;
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == 'x' || c == 'X' || c == ':' || c == '-') continue;
        // A capital file letter only where a square follows ("E2E4"), else it is a piece's.
        if (c >= 'A' && c <= 'H' && (i + 1 >= rest.size() || !IsRank(rest[i + 1]))) return {};
        // A letter after the destination's rank is the promotion.
        if (!core.empty() && IsRank(core.back()) && core.size() >= 2 &&
            IsFile(core[core.size() - 2]) &&
            !(IsFile(char(std::tolower(uint8_t(c)))) && i + 1 < rest.size() &&
              IsRank(rest[i + 1]))) {
            tail = rest.substr(i);
            break;
        }
        core += char(std::tolower(uint8_t(c)));
    }
    TypedMove m;
    m.nKind = nKind;
    const size_t n = core.size();
    if (n < 2 || !IsFile(core[n - 2]) || !IsRank(core[n - 1])) return {};
    m.nToFile = core[n - 2] - 'a';
    m.nToRank = core[n - 1] - '1';
    const std::string_view from = std::string_view(core).substr(0, n - 2);
    if (from.size() > 2) return {};
    for (char c : from) {
        if (IsFile(c) && m.nFromFile < 0 && m.nFromRank < 0)
            m.nFromFile = c - 'a';
        else if (IsRank(c) && m.nFromRank < 0)
            m.nFromRank = c - '1';
        else
            return {};
    }
    m.bCoordinates = m.nFromFile >= 0 && m.nFromRank >= 0;
    if (tail.empty()) return {m};
    if (tail[0] == '=') tail.remove_prefix(1);
    std::vector<TypedMove> out;
    for (const Letter& l : LettersAt(tail, local)) {
        // A pawn becomes a queen, rook, bishop or knight; the letter must be all that is left.
        if (l.nLength != tail.size() || l.nKind == kKing) continue;
        TypedMove p = m;
        p.nPromotion = l.nKind;
        out.push_back(p);
    }
    // A lower case b after the square is the bishop, as in e7e8b.
    if (tail == "b") {
        TypedMove p = m;
        p.nPromotion = kBishop;
        out.push_back(p);
    }
    return out;
}

// The castling an all-O text names: 0 for none.
int CastlingOf(std::string_view text) {
    int nOs = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'O' || c == 'o' || c == '0')
            ++nOs;
        else if (c != '-' || i == 0)
            return 0;
    }
    return nOs == 2 ? 1 : nOs == 3 ? 2 : 0;
}

}  // namespace

std::vector<std::string> PieceLetters(std::string_view spaced) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < spaced.size()) {
        while (i < spaced.size() && spaced[i] == ' ') ++i;
        const size_t j = std::min(spaced.find(' ', i), spaced.size());
        if (j > i) out.emplace_back(spaced.substr(i, j - i));
        i = j;
    }
    return out;
}

std::vector<TypedMove> ReadTypedMove(std::string_view text, const std::vector<std::string>& local) {
    std::string s;
    for (char c : text)
        if (!std::isspace(uint8_t(c))) s += c;
    std::string_view v = s;
    if (EndsWith(v, "e.p.")) v.remove_suffix(4);
    while (!v.empty() && (v.back() == '+' || v.back() == '#' || v.back() == '!' || v.back() == '?'))
        v.remove_suffix(1);
    if (v.empty()) return {};
    if (const int nCastling = CastlingOf(v)) {
        TypedMove m;
        m.nKind = kKing;
        m.nCastling = nCastling;
        return {m};
    }
    std::vector<TypedMove> out = ReadSquares(v, -1, local);
    for (const Letter& l : LettersAt(v, local)) {
        for (const TypedMove& m : ReadSquares(v.substr(l.nLength), l.nKind, local)) {
            const bool bSeen = std::any_of(out.begin(), out.end(), [&m](const TypedMove& o) {
                return o.nKind == m.nKind && o.nFromFile == m.nFromFile &&
                       o.nFromRank == m.nFromRank && o.nToFile == m.nToFile &&
                       o.nToRank == m.nToRank && o.nPromotion == m.nPromotion;
            });
            if (!bSeen) out.push_back(m);
        }
    }
    return out;
}

}  // namespace talvenor
