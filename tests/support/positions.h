// SPDX-License-Identifier: GPL-3.0-or-later
// Positions more than one test file plays, as diagrams (see support/diagram.h).
#ifndef TESTS_SUPPORT_POSITIONS_H
#define TESTS_SUPPORT_POSITIONS_H

namespace talvenor {

// Black's rook on 2 goes to 0 and checks the white king on 32 down column 0; the white rook on
// 25 can block on 24, the king can step to 33 or 41; White's pawn on 57 is free to move.
constexpr const char* kBeforeRookCheck =
    "..r....."
    "........"
    "........"
    ".R......"
    "K......k"
    "........"
    "........"
    ".P......";

// The white knight on 35 is pinned to its king on 32 by the black rook on 38; taking the black
// bishop on 52 would leave the line.
constexpr const char* kPinnedKnight =
    "........"
    "........"
    "........"
    "........"
    "K..N..r."
    "........"
    "....b..."
    ".......k";

// The white king on 0 is not in check and cannot move: the black queen on 10 covers 1, 8 and 9.
constexpr const char* kWhiteStalemated =
    "K......."
    "..q....."
    "........"
    "........"
    "........"
    "........"
    "........"
    ".......k";

// The black rook on 56 walks column 0 past its own knight on 32 (which in fact blocks it) and
// so counts the white pieces on 16, 8 and 0 as on its line.
//
// The black pawn on 18 goes to 17 and checks the white king on 8, which cannot move; only the
// knight on 0 can answer, by taking the pawn, and the walk calls it pinned.
constexpr const char* kWalkFalseMate =
    "NP......"
    "KP......"
    "B.p....."
    "........"
    "n......."
    "........"
    "........"
    "r......k";
// The white king on 0 cannot move and is not in check; the knight on 16 can, though the walk
// calls it pinned.
constexpr const char* kWalkFalseStalemate =
    "K......."
    "..p....."
    "Npp....."
    "........"
    "........"
    "b......."
    "........"
    "r.....k.";

// A black rook on 31 can take the undefended white knight on 27; its other moves take nothing.
constexpr const char* kRookAndKnight =
    ".......k"
    "........"
    "........"
    "...N...r"
    "K......."
    "........"
    "........"
    "........";

// The black bishop on 37 is pinned to its king on 39 by the white rook on 35; taking the white
// knight on 19 would leave the line.
constexpr const char* kPinnedBlackBishop =
    "........"
    "........"
    "...N...."
    "........"
    "K..R.b.k"
    "........"
    "........"
    "........";

// Black's rook on 2 goes to 0 and mates the white king on 32, walled in by its own pawns.
constexpr const char* kBeforeWhiteMated =
    "..r....."
    "........"
    "........"
    ".P......"
    "KP.....k"
    ".P......"
    "........"
    "........";

// White's rook on 6 goes to 7 and mates the black king on 39, walled in by its own pawns.
constexpr const char* kBeforeBlackMated =
    "......R."
    "........"
    "........"
    "......p."
    "K.....pk"
    "......p."
    "........"
    "........";

// Black's queen on 26 goes to 10 and leaves the white king on 0 no move, not in check.
constexpr const char* kBeforeWhiteStalemated =
    "K......."
    "........"
    "........"
    "..q....."
    "........"
    "........"
    "........"
    ".......k";

// A black pawn on 9, one step from column 0, where the computer promotes it to a queen once
// White (a pawn on 57, the king on 32) has moved.
constexpr const char* kBlackPawnBeforeItsQueen =
    "........"
    ".p......"
    "........"
    "........"
    "K......."
    "........"
    "........"
    ".P.....k";

// Kings and rooks alone on their start squares: every castling open.
constexpr const char* kCastlingReady =
    "R......r"
    "........"
    "........"
    "........"
    "K......k"
    "........"
    "........"
    "R......r";

}  // namespace talvenor

#endif  // TESTS_SUPPORT_POSITIONS_H
