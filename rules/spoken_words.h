// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says about the board, in the user's language: squares, pieces, cells, the
// moves of both sides as they are made, and the verdicts the message boxes show.
#ifndef RULES_SPOKEN_WORDS_H
#define RULES_SPOKEN_WORDS_H

#include <cstdint>
#include <string>

#include "platform/window.h"

namespace talvenor {

// A square in chess terms: "a1" for square 0 (file 'a' + row, rank 1 + column).
std::string SquareWord(int32_t nSquare);
// The colour and kind of a slot, "white pawn", in the user's language; "" for no piece.
std::string PieceWords(int nSlot);
// A cell of the board or a tray as read to the user: its place, then the piece or "empty", then
// ", legal move" and ", held" where they apply. nSquare 0-63, or -1 with nTrayCell 0-31.
std::string CellWords(int32_t nSquare, int32_t nTrayCell, int nSlot, bool bTarget, bool bHeld);
// The board's own name.
std::string BoardWords();
// A line of a box read together with whether the way it names is possible.
std::string PossibleWords(const std::string& line, bool bPossible);
// The typed move as the plaque and the screen reader show it while it is typed.
std::string TypedWords(const std::string& typed);

// The piece letters of moves typed in the user's language: king, queen, rook, bishop, knight,
// separated by spaces ("K Q R B N" in English).
std::string PieceLettersWords();

// A completed move as it is announced.
struct SpokenMove {
    bool bWhite = true;
    int nKind = -1;  // the kind that moved
    int32_t nFrom = -1, nTo = -1;
    int nTakenKind = -1;  // the kind taken, -1 for none
    bool bEnPassant = false;
    int nCastling = 0;  // 1 kingside, 2 queenside
    int nPromotedKind = -1;
};
// The words of a move: "White: pawn e2 to e4".
std::string MoveWords(const SpokenMove& m);
// Announces the move to assistive technology.
void AnnounceMove(Hwnd hwnd, const SpokenMove& m);
// Announces a verdict, then shows it in its message box (the exclamation icon, OK).
void SayVerdict(Hwnd hwnd, const char* pszText, const char* pszCaption);

}  // namespace talvenor

#endif  // RULES_SPOKEN_WORDS_H
