// SPDX-License-Identifier: GPL-3.0-or-later
// The texts spoken to a screen reader. Each names its parts with {side}-style fields, so that a
// translation may put them in its own order.
#include "rules/spoken_words.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "art/piece_kinds.h"
#include "board/board_state.h"
#include "board/slots.h"
#include "platform/accessible.h"
#include "platform/translation.h"

namespace talvenor {

namespace {

// By kind: king, queen, rook, bishop, knight, pawn.
constexpr const char* kKindWords[kKindCount] = {N_("king"),   N_("queen"),  N_("rook"),
                                                N_("bishop"), N_("knight"), N_("pawn")};
constexpr const char* kWhitePieceWords[kKindCount] = {N_("white king"),   N_("white queen"),
                                                      N_("white rook"),   N_("white bishop"),
                                                      N_("white knight"), N_("white pawn")};
constexpr const char* kBlackPieceWords[kKindCount] = {N_("black king"),   N_("black queen"),
                                                      N_("black rook"),   N_("black bishop"),
                                                      N_("black knight"), N_("black pawn")};

// A side's way of saying each kind of move.
struct SideMoves {
    const char* pszMove;
    const char* pszCapture;
    const char* pszEnPassant;
    const char* pszKingside;
    const char* pszQueenside;
};
// TRANSLATORS: {piece} is a kind of piece ("pawn"), {from} and {to} squares ("e2").
const SideMoves kWhiteMoves{N_("White: {piece} {from} to {to}"),
                            // TRANSLATORS: {taken} is the kind of piece taken ("knight").
                            N_("White: {piece} {from} takes {taken} on {to}"),
                            N_("White: pawn {from} takes pawn on {to} en passant"),
                            N_("White castles kingside"), N_("White castles queenside")};
const SideMoves kBlackMoves{N_("Black: {piece} {from} to {to}"),
                            N_("Black: {piece} {from} takes {taken} on {to}"),
                            N_("Black: pawn {from} takes pawn on {to} en passant"),
                            N_("Black castles kingside"), N_("Black castles queenside")};

std::string Fill(std::string text,
                 std::initializer_list<std::pair<std::string_view, std::string>> fields) {
    for (const auto& [field, value] : fields)
        if (const size_t n = text.find(field); n != std::string::npos)
            text.replace(n, field.size(), value);
    return text;
}

std::string KindWord(int nKind) {
    return nKind >= 0 && nKind < kKindCount ? Translate(kKindWords[nKind]) : std::string();
}

}  // namespace

std::string SquareWord(int32_t nSquare) {
    if (nSquare < 0 || nSquare >= kSquareCount) return {};
    return {char('a' + nSquare / kBoardFiles), char('1' + nSquare % kBoardFiles)};
}

std::string PieceWords(int nSlot) {
    const int nKind = KindOfSlot(nSlot);
    if (!IsPlayableSlot(nSlot) || nKind < 0) return {};
    return Translate(IsWhiteSlot(nSlot) ? kWhitePieceWords[nKind] : kBlackPieceWords[nKind]);
}

std::string CellWords(int32_t nSquare, int32_t nTrayCell, int nSlot, bool bTarget, bool bHeld) {
    std::string place;
    if (nSquare >= 0) {
        place = SquareWord(nSquare);
    } else {
        // Numbered as they are read on the screen: left to right, then row by row.
        const bool bLeft = nTrayCell < kTrayCellCount / 2;
        const int nNumber = nTrayCell % (kTrayCellCount / 2) + 1;
        // TRANSLATORS: {n} is the number of a cell of the tray left (or right) of the board.
        place = Fill(Translate(bLeft ? N_("left tray {n}") : N_("right tray {n}")),
                     {{"{n}", std::to_string(nNumber)}});
    }
    const std::string piece = PieceWords(nSlot);
    std::string words = place + ", " + (piece.empty() ? Translate(N_("empty")) : piece);
    // TRANSLATORS: said of a square the held piece may move to.
    if (bTarget) words += ", " + Translate(N_("legal move"));
    // TRANSLATORS: said of the square of the piece being moved.
    if (bHeld) words += ", " + Translate(N_("held"));
    return words;
}

std::string BoardWords() {
    return Translate(N_("Chess board"));
}

std::string PossibleWords(const std::string& line, bool bPossible) {
    return Translate(line) + " " + Translate(bPossible ? N_("(possible)") : N_("(not possible)"));
}

std::string TypedWords(const std::string& typed) {
    // TRANSLATORS: shown on the small plaque under the board while a move is typed; it holds
    // about 16 characters of the move and this text together.
    return TranslateWith(N_("Move: %s"), typed);
}

std::string PieceLettersWords() {
    // TRANSLATORS: the letters of the pieces in moves typed in your language (Nf3, e8=Q): king,
    // queen, rook, bishop, knight, each one or more characters, separated by spaces. The English
    // letters are always understood as well.
    return Translate(N_("K Q R B N"));
}

std::string MoveWords(const SpokenMove& m) {
    const SideMoves& side = m.bWhite ? kWhiteMoves : kBlackMoves;
    std::string words;
    if (m.nCastling == 1) {
        words = Translate(side.pszKingside);
    } else if (m.nCastling == 2) {
        words = Translate(side.pszQueenside);
    } else {
        const char* pszForm = m.bEnPassant        ? side.pszEnPassant
                              : m.nTakenKind >= 0 ? side.pszCapture
                                                  : side.pszMove;
        words = Fill(Translate(pszForm), {{"{piece}", KindWord(m.nKind)},
                                          {"{from}", SquareWord(m.nFrom)},
                                          {"{taken}", KindWord(m.nTakenKind)},
                                          {"{to}", SquareWord(m.nTo)}});
    }
    // TRANSLATORS: {move} is a move as said above, {piece} the kind the pawn becomes.
    if (m.nPromotedKind >= 0)
        words = Fill(Translate(N_("{move}, promoted to {piece}")),
                     {{"{move}", words}, {"{piece}", KindWord(m.nPromotedKind)}});
    return words;
}

void AnnounceMove(Hwnd hwnd, const SpokenMove& m) {
    Announce(hwnd, MoveWords(m));
}

void SayVerdict(Hwnd hwnd, const char* pszText, const char* pszCaption) {
    Announce(hwnd, Translate(pszText));
    MessageBox(hwnd, pszText, pszCaption, kMbOk | kMbIconExclamation);
}

}  // namespace talvenor
