// SPDX-License-Identifier: GPL-3.0-or-later
// The exact legality test on a copy of the board: which slot stands on each square (the lowest,
// as the probes find it), the candidate moves of one piece, and the attacks on a king afterwards.
#include "engine/legal_moves.h"

#include <algorithm>
#include <array>

#include "board/board_state.h"
#include "board/geometry.h"
#include "board/slots.h"
#include "engine/directions.h"
#include "rules/castling.h"
#include "rules/en_passant.h"

namespace talvenor {

namespace {

constexpr int32_t kEmpty = -1;
using Board = std::array<int32_t, kSquareCount>;  // the slot on each square, kEmpty for none

// A candidate: the destination, the square of the piece it takes and a castling's rook move
// (each -1 when there is none).
struct Candidate {
    int32_t nTo;
    int32_t nVictim;
    int32_t nRookFrom;
    int32_t nRookTo;
};

// Enough for a queen in the open (27) or a king with both castlings (10).
constexpr int kMaxCandidates = 32;
struct Candidates {
    std::array<Candidate, kMaxCandidates> a{};
    int n = 0;
    void Add(const Candidate& c) {
        if (n < kMaxCandidates) a[n++] = c;
    }
};

// The pawns that attack a square stand one column behind it, a row either side.
constexpr Direction kWhitePawnAttackers[] = {{-9, -1, -1}, {+7, +1, -1}};
constexpr Direction kBlackPawnAttackers[] = {{-7, -1, +1}, {+9, +1, +1}};

// Pieces on the board by their sprites' centres; tray pieces and reserves are not on it.
Board ReadBoard() {
    Board b;
    b.fill(kEmpty);
    for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot) {
        if (abCaptured[nSlot]) continue;
        const Sprite& p = aPieces[nSlot];
        const int32_t s = SquareOfCentre(p.x, p.y, p.nWidth, p.nHeight);
        if (s >= 0 && b[s] == kEmpty) b[s] = nSlot;
    }
    return b;
}

// The square the slot holds on the board, -1 when it holds none.
int32_t SquareOf(const Board& b, int nSlot) {
    for (int32_t s = 0; s < kSquareCount; ++s)
        if (b[s] == nSlot) return s;
    return -1;
}

bool Holds(const Board& b, int32_t s, bool bWhite, int nKind) {
    return b[s] != kEmpty && IsWhiteSlot(b[s]) == bWhite && KindOfSlot(b[s]) == nKind;
}

bool HoldsEnemy(const Board& b, int32_t s, bool bWhite) {
    return b[s] != kEmpty && IsWhiteSlot(b[s]) != bWhite;
}

// The first piece met from t along d is of the colour and one of the two kinds.
bool SlideMeets(const Board& b, int32_t t, const Direction& d, bool bWhite, int nKind,
                int nOtherKind) {
    const int32_t n = StepsToEdge(t, d);
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t s = t + k * d.nOffset;
        if (b[s] == kEmpty) continue;
        return Holds(b, s, bWhite, nKind) || Holds(b, s, bWhite, nOtherKind);
    }
    return false;
}

template <size_t N>
bool StepMeets(const Board& b, int32_t t, const Direction (&aSteps)[N], bool bWhite, int nKind) {
    for (const Direction& d : aSteps)
        if (StepsStayOnBoard(t, d) && Holds(b, t + d.nOffset, bWhite, nKind)) return true;
    return false;
}

// True when a piece of the colour attacks square t.
bool IsAttacked(const Board& b, int32_t t, bool bByWhite) {
    for (const Direction& d : kRookDirections)
        if (SlideMeets(b, t, d, bByWhite, kRook, kQueen)) return true;
    for (const Direction& d : kBishopDirections)
        if (SlideMeets(b, t, d, bByWhite, kBishop, kQueen)) return true;
    if (StepMeets(b, t, kKnightJumps, bByWhite, kKnight) ||
        StepMeets(b, t, kKingSteps, bByWhite, kKing))
        return true;
    // A pawn on its first or last column attacks nothing.
    for (const Direction& d : bByWhite ? kWhitePawnAttackers : kBlackPawnAttackers) {
        if (!StepsStayOnBoard(t, d)) continue;
        const int32_t p = t + d.nOffset;
        if (ColumnOf(p) != 0 && ColumnOf(p) != kBoardFiles - 1 && Holds(b, p, bByWhite, kPawn))
            return true;
    }
    return false;
}

// A move onto t: to an empty square, or taking the enemy piece there.
void AddUnlessOwn(const Board& b, int32_t t, bool bWhite, Candidates& out) {
    if (b[t] == kEmpty)
        out.Add({t, -1, -1, -1});
    else if (HoldsEnemy(b, t, bWhite))
        out.Add({t, t, -1, -1});
}

template <size_t N>
void Slides(const Board& b, int32_t s, const Direction (&aDirections)[N], bool bWhite,
            Candidates& out) {
    for (const Direction& d : aDirections) {
        const int32_t n = StepsToEdge(s, d);
        for (int32_t k = 1; k <= n; ++k) {
            const int32_t t = s + k * d.nOffset;
            AddUnlessOwn(b, t, bWhite, out);
            if (b[t] != kEmpty) break;
        }
    }
}

template <size_t N>
void Steps(const Board& b, int32_t s, const Direction (&aSteps)[N], bool bWhite, Candidates& out) {
    for (const Direction& d : aSteps)
        if (StepsStayOnBoard(s, d)) AddUnlessOwn(b, s + d.nOffset, bWhite, out);
}

// The castlings the king would be offered: king and rook on their squares, the squares between
// them empty and unattacked (they are the paths the offer tests), no flag against it, no check.
void Castlings(const Board& b, int nKing, int32_t s, Candidates& out) {
    const bool bWhite = IsWhiteSlot(nKing);
    for (const Castling& c : kCastlings) {
        if (c.nKing != nKing || c.nKingSquare != s || b[c.nRookSquare] != c.nRook) continue;
        if (*c.pRookMoved || *c.pKingMoved || *c.pCastlingLost || IsAttacked(b, s, !bWhite))
            continue;
        const int32_t aBetween[] = {c.aEmptyBefore[0], c.aEmptyBefore[1], c.nEmptyAfter};
        bool bClear = true;
        for (int32_t t : aBetween)
            if (t >= 0 && (b[t] != kEmpty || IsAttacked(b, t, !bWhite))) bClear = false;
        if (bClear) out.Add({c.nKingTo, -1, c.nRookSquare, c.nRookTo});
    }
}

void PawnMoves(const Board& b, int32_t s, bool bWhite, Candidates& out) {
    const int32_t c = ColumnOf(s), r = RowOf(s);
    if (c == 0 || c == kBoardFiles - 1) return;
    const int32_t f = bWhite ? +1 : -1;
    if (b[s + f] == kEmpty) {
        out.Add({s + f, -1, -1, -1});
        if (c == (bWhite ? 1 : 6) && b[s + 2 * f] == kEmpty) out.Add({s + 2 * f, -1, -1, -1});
    }
    struct Diagonal {
        bool bAllowed;
        int32_t nRowStep;
        int nRecord;
    };
    const Diagonal aDiagonals[] = {
        {r < kBoardFiles - 1, +1, bWhite ? kEpWhiteAbove : kEpBlackAbove},
        {r > 0, -1, bWhite ? kEpWhiteBelow : kEpBlackBelow},
    };
    for (const Diagonal& g : aDiagonals) {
        if (!g.bAllowed) continue;
        const int32_t d = s + f + kBoardFiles * g.nRowStep, v = s + kBoardFiles * g.nRowStep;
        if (c == (bWhite ? 4 : 3) && IsEnPassantOpen(g.nRecord, s) && HoldsEnemy(b, v, bWhite))
            out.Add({d, v, -1, -1});
        else if (HoldsEnemy(b, d, bWhite))
            out.Add({d, d, -1, -1});
    }
}

Candidates CandidatesOf(const Board& b, int nSlot, int32_t s) {
    Candidates out;
    const bool bWhite = IsWhiteSlot(nSlot);
    switch (KindOfSlot(nSlot)) {
        case kPawn:
            PawnMoves(b, s, bWhite, out);
            break;
        case kRook:
            Slides(b, s, kRookDirections, bWhite, out);
            break;
        case kBishop:
            Slides(b, s, kBishopDirections, bWhite, out);
            break;
        case kQueen:
            Slides(b, s, kBishopDirections, bWhite, out);
            Slides(b, s, kRookDirections, bWhite, out);
            break;
        case kKnight:
            Steps(b, s, kKnightJumps, bWhite, out);
            break;
        case kKing:
            Steps(b, s, kKingSteps, bWhite, out);
            Castlings(b, nSlot, s, out);
            break;
        default:
            break;
    }
    std::sort(out.a.begin(), out.a.begin() + out.n,
              [](const Candidate& x, const Candidate& y) { return x.nTo < y.nTo; });
    return out;
}

// Makes the move on a copy of the board and looks for an attack on the mover's king there.
bool LeavesKingSafe(const Board& b, int nSlot, int32_t s, const Candidate& c) {
    Board after = b;
    if (c.nVictim >= 0) after[c.nVictim] = kEmpty;
    after[s] = kEmpty;
    after[c.nTo] = nSlot;
    if (c.nRookFrom >= 0) {
        after[c.nRookTo] = after[c.nRookFrom];
        after[c.nRookFrom] = kEmpty;
    }
    const bool bWhite = IsWhiteSlot(nSlot);
    const int32_t k = SquareOf(after, bWhite ? kSlotWhiteKing : kSlotBlackKing);
    return k < 0 || !IsAttacked(after, k, !bWhite);
}

// The slot's move onto nTo on the board as it stands (b, the slot's square s and the move c);
// false when it has none.
bool FindMove(int nSlot, int32_t nTo, Board& b, int32_t& s, Candidate& c) {
    if (nSlot < 0 || nSlot >= kPlayableSlotCount || nTo < 0 || nTo >= kSquareCount) return false;
    b = ReadBoard();
    s = SquareOf(b, nSlot);
    if (s < 0) return false;
    const Candidates moves = CandidatesOf(b, nSlot, s);
    for (int i = 0; i < moves.n; ++i) {
        if (moves.a[i].nTo != nTo) continue;
        c = moves.a[i];
        return true;
    }
    return false;
}

}  // namespace

bool IsMoveLegal(int nSlot, int32_t nTo) {
    Board b;
    int32_t s;
    Candidate c;
    return FindMove(nSlot, nTo, b, s, c) && LeavesKingSafe(b, nSlot, s, c);
}

bool IsMoveOffered(int nSlot, int32_t nTo) {
    Board b;
    int32_t s;
    Candidate c;
    return FindMove(nSlot, nTo, b, s, c);
}

bool FindFirstLegalMove(bool bWhite, LegalMove& move, bool bWithCastling) {
    const Board b = ReadBoard();
    std::array<int32_t, kPlayableSlotCount> anSquare;
    anSquare.fill(-1);
    for (int32_t s = 0; s < kSquareCount; ++s)
        if (b[s] != kEmpty) anSquare[b[s]] = s;
    for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot) {
        const int32_t s = anSquare[nSlot];
        if (s < 0 || IsWhiteSlot(nSlot) != bWhite) continue;
        const Candidates moves = CandidatesOf(b, nSlot, s);
        for (int i = 0; i < moves.n; ++i) {
            if (!bWithCastling && moves.a[i].nRookFrom >= 0) continue;
            if (!LeavesKingSafe(b, nSlot, s, moves.a[i])) continue;
            move = LegalMove{nSlot, s, moves.a[i].nTo};
            return true;
        }
    }
    return false;
}

bool HasLegalMove(bool bWhite) {
    LegalMove move;
    return FindFirstLegalMove(bWhite, move);
}

}  // namespace talvenor
