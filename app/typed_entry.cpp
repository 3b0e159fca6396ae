// SPDX-License-Identifier: GPL-3.0-or-later
// The typed move: kept as UTF-8 text, shown on the plaque, and on Enter read, matched against the
// moves the game offers the side to move, and played through the keyboard's pick, carry and drop.
#include "app/typed_entry.h"

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/keyboard.h"
#include "app/painting.h"
#include "app/typed_move.h"
#include "art/piece_kinds.h"
#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"
#include "board/slots.h"
#include "dialogs/promotion_boxes.h"
#include "engine/legal_moves.h"
#include "platform/accessible.h"
#include "platform/translation.h"
#include "rules/rules_state.h"
#include "rules/spoken_words.h"

namespace talvenor {

namespace {

constexpr const char* kCaption = N_("Talvenor");
constexpr uint32_t kMessageStyle = kMbOk | kMbIconExclamation;
// TRANSLATORS: %s is the move as it was typed.
constexpr const char* kNotAMove = N_("\"%s\" is not a move.");
constexpr const char* kNoSuchMove = N_("\"%s\" is not a move that can be made now.");
constexpr const char* kAmbiguous =
    N_("\"%s\" could be more than one move: add the square the piece comes from.");

constexpr int32_t kLastRank = kBoardFiles - 1;

// Where the kings castle to: kingside, queenside.
struct CastlingSquares {
    int nKing;
    int32_t nFrom, nKingside, nQueenside;
};
constexpr CastlingSquares kCastlingSquares[] = {{kSlotWhiteKing, 32, 48, 16},
                                                {kSlotBlackKing, 39, 55, 23}};

struct Choice {
    int nSlot;
    int32_t nFrom, nTo;
    int nPromotion;
};

void AppendUtf8(std::string& s, uint32_t c) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | c >> 6);
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | c >> 12);
        s += char(0x80 | (c >> 6 & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | c >> 18);
        s += char(0x80 | (c >> 12 & 0x3F));
        s += char(0x80 | (c >> 6 & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if ((uint8_t(c) & 0xC0) != 0x80) ++n;
    return n;
}

void ShowTyped(Hwnd hwnd, Menu* pMenu) {
    const std::string words = sTypedMove.empty() ? std::string() : TypedWords(sTypedMove);
    DrawPlaque(pMenu, words);
    if (!words.empty()) Announce(hwnd, words);
}

void Say(Hwnd hwnd, const char* pszEnglish, const std::string& typed) {
    const std::string text = TranslateWith(pszEnglish, typed);
    Announce(hwnd, text);
    MessageBox(hwnd, text, kCaption, kMessageStyle);
}

// The side that may move a piece: the side to move, or in set-up mode either.
bool MayMove(int nSlot) {
    return bSetupMode || (IsWhiteSlot(nSlot) != 0) == (bBlackToMove == 0);
}

int32_t SquareOfSlot(int nSlot) {
    const Sprite& p = aPieces[nSlot];
    return abCaptured[nSlot] ? -1 : SquareOfCentre(p.x, p.y, p.nWidth, p.nHeight);
}

// A pawn's move onto its last rank takes the promotion the text names (or the box asks); any
// other move must name none.
bool AddChoice(std::vector<Choice>& out, int nSlot, int32_t nFrom, int32_t nTo, int nPromotion) {
    const bool bPromotes =
        KindOfSlot(nSlot) == kPawn && nTo % kBoardFiles == (IsWhiteSlot(nSlot) ? kLastRank : 0);
    if (!bPromotes && nPromotion >= 0) return false;
    for (const Choice& c : out)
        if (c.nSlot == nSlot && c.nTo == nTo && c.nPromotion == nPromotion) return true;
    out.push_back({nSlot, nFrom, nTo, nPromotion});
    return true;
}

void AddCastlings(const TypedMove& m, std::vector<Choice>& out) {
    for (const CastlingSquares& c : kCastlingSquares) {
        const int32_t nTo = m.nCastling == 1 ? c.nKingside : c.nQueenside;
        if (MayMove(c.nKing) && SquareOfSlot(c.nKing) == c.nFrom && IsMoveOffered(c.nKing, nTo))
            AddChoice(out, c.nKing, c.nFrom, nTo, -1);
    }
}

// The moves of the side that a reading of the text names, as the game offers them.
void AddChoices(const TypedMove& m, std::vector<Choice>& out) {
    if (m.nCastling) {
        AddCastlings(m, out);
        return;
    }
    const int32_t nTo = m.nToFile * kBoardFiles + m.nToRank;
    // A pawn named by its destination alone moves along its own file.
    const int nKind = m.nKind >= 0 || m.bCoordinates ? m.nKind : kPawn;
    const int32_t nFromFile = nKind == kPawn && m.nFromFile < 0 ? m.nToFile : m.nFromFile;
    for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot) {
        const int32_t s = SquareOfSlot(nSlot);
        if (s < 0 || !MayMove(nSlot) || (nKind >= 0 && KindOfSlot(nSlot) != nKind)) continue;
        if ((nFromFile >= 0 && s / kBoardFiles != nFromFile) ||
            (m.nFromRank >= 0 && s % kBoardFiles != m.nFromRank))
            continue;
        // In set-up mode a piece named by its square may go to any square, as by the mouse.
        if (!(bSetupMode && m.bCoordinates) && !IsMoveOffered(nSlot, nTo)) continue;
        AddChoice(out, nSlot, s, nTo, m.nPromotion);
    }
}

// Where several moves match, the one that leaves its own king safe, as the notation means it.
bool NarrowToLegal(std::vector<Choice>& choices) {
    if (choices.size() <= 1) return true;
    std::vector<Choice> legal;
    for (const Choice& c : choices)
        if (IsMoveLegal(c.nSlot, c.nTo)) legal.push_back(c);
    if (legal.size() != 1) return false;
    choices = legal;
    return true;
}

void Play(Hwnd hwnd, Menu* pMenu, const Choice& c, const std::string& typed) {
    if (!PickCell(hwnd, c.nFrom) || nDragSlot != c.nSlot ||
        (!bSetupMode && aLegalMap[size_t(c.nTo)] != 1)) {
        if (nDragSlot >= 0) PutHeldPieceBack(hwnd, pMenu);
        Say(hwnd, kNoSuchMove, typed);
        return;
    }
    CarryToCell(hwnd, c.nTo);
    nTypedPromotion = c.nPromotion;
    DropKeyHeld(hwnd, pMenu);
    nTypedPromotion = -1;
}

}  // namespace

void TypeCharacter(Hwnd hwnd, Menu* pMenu, uint32_t nChar) {
    if (nChar < 0x20 || nChar == 0x7F || (nChar >= 0x80 && nChar < 0xA0)) return;
    if (nChar == ' ' && sTypedMove.empty()) return;
    if (CodePoints(sTypedMove) >= kTypedMoveLength) {
        MessageBeep(-1);
        return;
    }
    AppendUtf8(sTypedMove, nChar);
    ShowTyped(hwnd, pMenu);
}

void EraseTypedCharacter(Hwnd hwnd, Menu* pMenu) {
    if (sTypedMove.empty()) return;
    while (!sTypedMove.empty() && (uint8_t(sTypedMove.back()) & 0xC0) == 0x80)
        sTypedMove.pop_back();
    if (!sTypedMove.empty()) sTypedMove.pop_back();
    ShowTyped(hwnd, pMenu);
}

void ClearTypedMove(Hwnd hwnd, Menu* pMenu) {
    if (sTypedMove.empty()) return;
    sTypedMove.clear();
    ShowTyped(hwnd, pMenu);
}

void PlayTypedMove(Hwnd hwnd, Menu* pMenu) {
    const std::string typed = sTypedMove;
    ClearTypedMove(hwnd, pMenu);
    if (typed.empty()) return;
    if (nDragSlot >= 0) PutHeldPieceBack(hwnd, pMenu);
    const std::vector<TypedMove> readings = ReadTypedMove(typed, PieceLetters(PieceLettersWords()));
    if (readings.empty()) {
        Say(hwnd, kNotAMove, typed);
        return;
    }
    std::vector<Choice> choices;
    for (const TypedMove& m : readings) AddChoices(m, choices);
    if (choices.empty()) {
        Say(hwnd, kNoSuchMove, typed);
        return;
    }
    if (!NarrowToLegal(choices)) {
        Say(hwnd, kAmbiguous, typed);
        return;
    }
    Play(hwnd, pMenu, choices.front(), typed);
}

void AskPromotion(Hwnd hwnd, bool bWhite) {
    struct Flags {
        int nKind;
        int32_t* pWhite;
        int32_t* pBlack;
    };
    const Flags kFlags[] = {{kQueen, &bChooseWhiteQueen, &bChooseBlackQueen},
                            {kRook, &bChooseWhiteRook, &bChooseBlackRook},
                            {kBishop, &bChooseWhiteBishop, &bChooseBlackBishop},
                            {kKnight, &bChooseWhiteKnight, &bChooseBlackKnight}};
    for (const Flags& f : kFlags) {
        if (f.nKind != nTypedPromotion) continue;
        *(bWhite ? f.pWhite : f.pBlack) = 1;
        return;
    }
    RunPromotionBox(hwnd, bWhite);
}

}  // namespace talvenor
