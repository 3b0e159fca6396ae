// SPDX-License-Identifier: GPL-3.0-or-later
// The release of a piece on the board: a legal drop settles, records, hands the turn over and
// moves a castling rook; anything else goes back where it came from.
#include "rules/complete_move.h"

#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"
#include "board/slots.h"
#include "board/turn.h"
#include "engine/computer_turn.h"
#include "engine/directions.h"
#include "menu_ids/command_ids.h"
#include "rules/castling.h"
#include "rules/en_passant.h"
#include "rules/promotion.h"
#include "rules/rules_state.h"
#include "rules/spoken_words.h"
#include "rules/targets.h"
#include "rules/verdicts.h"

namespace talvenor {

namespace {

// A piece whose completed moves count towards losing castling.
struct MoveCounter {
    int nSlot;
    int32_t* pMoves;
    int32_t* pMoved;
};

const MoveCounter kMoveCounters[] = {
    {kSlotRookH1, &nMovesRookH1, &bRookH1Moved},
    {kSlotWhiteKing, &nMovesWhiteKing, &bWhiteKingMoved},
    {kSlotRookH8, &nMovesRookH8, &bRookH8Moved},
    {kSlotBlackKing, &nMovesBlackKing, &bBlackKingMoved},
    {kSlotRookA1, &nMovesRookA1, &bRookA1Moved},
    {kSlotRookA8, &nMovesRookA8, &bRookA8Moved},
};

// A promotion refused inside the release: the release's closing count belongs to the pawn, back
// on its square (undo gave it its rest value, the press's -1 is still to be made good), not to
// the reserve, which is off the board again and rests.
void HandTheReleaseBackToThePawn() {
    if (nDragSlot >= 0 && nDragSlot < kSlotCount) aPieces[nDragSlot].nOverlap = 0;
    nDragSlot = nHumanMoveSlot;
    if (nDragSlot >= 0 && nDragSlot < kSlotCount) aPieces[nDragSlot].nOverlap = -1;
}

// The move as it is said, before any verdict on it.
void AnnounceHumanMove(Hwnd hwnd, int32_t d, bool bPromoted) {
    SpokenMove m{IsWhiteSlot(nLastMovedSlot) != 0, KindOfSlot(nLastMovedSlot), nLastFromSquare, d};
    if (bHumanCaptured) {
        m.nTakenKind = KindOfSlot(nHumanCaptureSlot);
        m.bEnPassant = nHumanCaptureSquare != d;
    }
    if (bCastlingWhiteShort || bCastlingBlackShort) m.nCastling = 1;
    if (bCastlingWhiteLong || bCastlingBlackLong) m.nCastling = 2;
    if (bPromoted) m.nPromotedKind = KindOfSlot(nDragSlot);
    AnnounceMove(hwnd, m);
}

void LoseCastlingAfterCheck(int32_t& bLost, int32_t bWasChecked, int32_t& nMovesSinceCheck) {
    if (bLost || !bWasChecked) return;
    if (++nMovesSinceCheck > 1) bLost = 1;
}

}  // namespace

void MoveCastlingRooks(Hwnd hwnd) {
    for (const Castling& c : kCastlings) {
        if (!*c.pInProgress) continue;
        Sprite& rook = aPieces[c.nRook];
        int32_t x, y;
        CentreIn(SquareRect(c.nRookTo), rook.nWidth, rook.nHeight, x, y);
        {
            WindowDc dc(hwnd);
            rook.MoveTo(*dc, x, y);
        }
        *c.pDone = 1;
        *c.pInProgress = 0;
    }
}

void CountKingRookMoves() {
    for (const MoveCounter& c : kMoveCounters) {
        if (nDragSlot != c.nSlot || *c.pMoved) continue;
        if (++*c.pMoves > 1) *c.pMoved = 1;
    }
}

void UncountKingRookMove(int nSlot) {
    for (const MoveCounter& c : kMoveCounters)
        if (nSlot == c.nSlot && !*c.pMoved) --*c.pMoves;
}

void SettleCaptureAndTurn(Menu*) {
    if (bHumanCaptured)
        bHumanCaptured = 0;
    else
        nHumanCaptureSlot = -1;
    ToggleTurn();
}

void CompleteHumanMove(Menu* pMenu, Hwnd hwnd, PromotionBox pBox) {
    int32_t x, y;
    CentreIn(rcSquare, rcWork.Width(), rcWork.Height(), x, y);
    const int32_t d = SquareFromPoint(rcSquare.left, rcSquare.top);
    const bool bDropLegal = IsOnBoardSquare(d) && aLegalMap[d] == 1;
    if (!bDropLegal) {
        const int32_t s = SquareFromPoint(rcPickOrigin.left, rcPickOrigin.top);
        int32_t ox, oy;
        CentreIn(SquareRect(s), rcPickOrigin.Width(), rcPickOrigin.Height(), ox, oy);
        RedrawHeldPiece(ox, oy, hwnd);
        return;
    }

    bool bPromoted = false;
    if (bPromotionPending) {
        abCaptured[nDragSlot] = 1;
        abInTray[nDragSlot] = 0;
        bPromoted = PromotePawn(nPromotionSquare, hwnd, pMenu, pBox);
    } else {
        RedrawHeldPiece(x, y, hwnd);
    }
    bHumanPromoted = bPromoted;
    bPromotionPending = 0;
    AnnounceHumanMove(hwnd, d, bPromoted);

    bNothingToUndo = 0;
    EnableMenuItem(pMenu, kCmdUndoLastMove, true);
    DrawMenuBar(hwnd);
    nHumanMoveFrom = nLastFromSquare;
    nHumanMoveSlot = nLastMovedSlot;

    CountKingRookMoves();
    SettleCaptureAndTurn(pMenu);

    // A castling becomes permanent at the next completed move, once its rook has moved.
    if (bCastledWhiteShort || bCastledWhiteLong) bWhiteCastled = 1;
    if (bCastledBlackShort || bCastledBlackLong) bBlackCastled = 1;

    AgeEnPassantRecords();
    // The verdicts judge the position the move made, a castling's rook on its new square (undo
    // puts it back should the move be refused).
    MoveCastlingRooks(hwnd);
    JudgeChecks(hwnd, pMenu);  // may refuse the move and take it back
    if (bMoveRefused && bPromoted) HandTheReleaseBackToThePawn();
    LoseCastlingAfterCheck(bWhiteCastlingLost, bWhiteWasChecked, nWhiteMovesSinceCheck);
    LoseCastlingAfterCheck(bBlackCastlingLost, bBlackWasChecked, nBlackMovesSinceCheck);
    if (!bMoveRefused) JudgeMateAndStalemate(hwnd, pMenu);
    bMoveRefused = 0;

    if (!bGameOver) {
        PauseQuarterSecond();
        PauseQuarterSecond();
        ComputerTurn(pMenu, hwnd);
    } else if (IsMenuChecked(pMenu, kCmdHumanVsComputer)) {
        ToggleTurn();
    }
}

}  // namespace talvenor
