// SPDX-License-Identifier: GPL-3.0-or-later
// Undo from the last-move record. Pieces go back by moving their sprites; a promoted piece is
// taken off the screen, and its reserve slot is free for the next promotion of its colour.
#include "rules/undo.h"

#include "board/board_state.h"
#include "board/geometry.h"
#include "board/slots.h"
#include "board/turn.h"
#include "engine/attack_maps.h"
#include "engine/engine_state.h"
#include "menu_ids/command_ids.h"
#include "rules/castling.h"
#include "rules/complete_move.h"
#include "rules/en_passant.h"
#include "rules/rules_state.h"
#include "rules/verdicts.h"

namespace talvenor {

namespace {

// Centres the slot on the square and slides it there; a record left at -1 moves nothing.
void PutBack(int nSlot, int32_t nSquare, Hwnd hwnd) {
    if (!IsPlayableSlot(nSlot) || nSquare < 0 || nSquare >= kSquareCount) return;
    Sprite& sprite = aPieces[nSlot];
    int32_t x, y;
    CentreIn(SquareRect(nSquare), sprite.nWidth, sprite.nHeight, x, y);
    WindowDc dc(hwnd);
    sprite.MoveTo(*dc, x, y);
    abCaptured[nSlot] = 0;
}

// The moved piece back on its square, with its overlap counter at rest when bResetOverlap.
void PutBackMover(int nSlot, int32_t nSquare, Hwnd hwnd, bool bResetOverlap) {
    PutBack(nSlot, nSquare, hwnd);
    if (bResetOverlap && IsPlayableSlot(nSlot)) aPieces[nSlot].nOverlap = 0;
}

// A taken piece back from its tray cell onto the square it was taken on.
void PutBackCapture(int nSlot, int32_t nSquare, Hwnd hwnd, bool bResetOverlap) {
    if (!IsPlayableSlot(nSlot)) return;
    PutBackMover(nSlot, nSquare, hwnd, bResetOverlap);
    abInTray[nSlot] = 0;
}

// Takes a promoted piece off the board and the screen; the pawn's counter, left at -1 by the
// drag of the promotion, comes back.
void TakeBackPromotion(int nPromoted, int32_t& bPromoted, int32_t& nPromotions, Hwnd hwnd) {
    if (IsPlayableSlot(nPromoted)) {
        abCaptured[nPromoted] = 1;
        WindowDc dc(hwnd);
        aPieces[nPromoted].Restore(*dc);
    }
    if (IsPlayableSlot(nPromotedPawnSlot)) ++aPieces[nPromotedPawnSlot].nOverlap;
    bPromoted = 0;
    if (nPromotions > 0) --nPromotions;
}

// The human's move alone: the piece (for a promotion the pawn, from its tray cell), the
// promoted piece taken off, then what the move took put back on its square.
void UndoHumanMove(Hwnd hwnd, bool bResetOverlap) {
    PutBackMover(nHumanMoveSlot, nHumanMoveFrom, hwnd, bResetOverlap);
    if (bHumanPromoted)
        TakeBackPromotion(nHumanPromotedSlot, bHumanPromoted,
                          nPromotionSquare % 2 == 0 ? nBlackPromotions : nWhitePromotions, hwnd);
    PutBackCapture(nHumanCaptureSlot, nHumanCaptureSquare, hwnd, false);
}

// The computer's reply and the human's move before it.
void UndoBothMoves(Hwnd hwnd) {
    const bool bComputerPromotion = bComputerPromoted, bHumanPromotion = bHumanPromoted;
    if (!bComputerPromotion && !bHumanPromotion) {
        PutBack(nComputerMoveSlot, nComputerMoveFrom, hwnd);
        PutBackCapture(nComputerCaptureSlot, nComputerCaptureSquare, hwnd, true);
        PutBackMover(nHumanMoveSlot, nHumanMoveFrom, hwnd, true);
        PutBackCapture(nHumanCaptureSlot, nHumanCaptureSquare, hwnd, false);
    }
    if (bComputerPromotion) {
        TakeBackPromotion(nComputerPromotedSlot, bComputerPromoted, nBlackPromotions, hwnd);
        PutBackCapture(nComputerCaptureSlot, nComputerCaptureSquare, hwnd, true);
        PutBack(nComputerMoveSlot, nComputerMoveFrom, hwnd);
        PutBack(nHumanMoveSlot, nHumanMoveFrom, hwnd);
        PutBackCapture(nHumanCaptureSlot, nHumanCaptureSquare, hwnd, false);
    }
    if (bHumanPromotion) {
        PutBack(nComputerMoveSlot, nComputerMoveFrom, hwnd);
        PutBackCapture(nComputerCaptureSlot, nComputerCaptureSquare, hwnd, true);
        TakeBackPromotion(nHumanPromotedSlot, bHumanPromoted, nWhitePromotions, hwnd);
        PutBackCapture(nHumanCaptureSlot, nHumanCaptureSquare, hwnd, false);
        PutBackMover(nHumanMoveSlot, nHumanMoveFrom, hwnd, true);
    }
}

// Takes back the announcement of a check the undone move may have caused.
void ForgetCheck(int32_t bCastlingKept, int32_t& bWasChecked, int32_t bLost,
                 int32_t& nMovesSinceCheck) {
    if (bCastlingKept || !bWasChecked || bLost) return;
    --nMovesSinceCheck;
    bWasChecked = 0;
}

// Shows the check of a king attacked in the position now on the board, with its ways out.
void MeasureKing(bool (*pIsAttacked)(), const EscapeSet& abEscape, Hwnd hwnd, Menu* pMenu) {
    if (!pIsAttacked()) return;
    ShowCheckMenu(hwnd, pMenu, true);
    ShowEscapes(abEscape);
}

}  // namespace

void UndoLastMove(Menu* pMenu, Hwnd hwnd) {
    if (bNothingToUndo) return;
    ShowCheckMenu(hwnd, pMenu, false);
    bEscapeBlock = bEscapeKingTakes = bEscapeKingMoves = bEscapeTakeAttacker = 0;

    ForgetCheck(bCastledWhiteLong && !bWhiteCastled, bWhiteWasChecked, bWhiteCastlingLost,
                nWhiteMovesSinceCheck);
    ForgetCheck(bCastledBlackShort && !bBlackCastled, bBlackWasChecked, bBlackCastlingLost,
                nBlackMovesSinceCheck);
    UncountKingRookMove(nHumanMoveSlot);

    const bool bVersusComputer = IsMenuChecked(pMenu, kCmdHumanVsComputer);
    int32_t nMovesBack = 1;
    if (!bVersusComputer) {
        UndoHumanMove(hwnd, false);
    } else if (bGameOver || bWhiteInCheck || bBlackInCheck) {
        // The game ended on the human's move, or the move was refused before any reply.
        const bool bEnded = bGameOver;
        bGameOver = 0;
        UndoHumanMove(hwnd, bEnded);
    } else {
        UndoBothMoves(hwnd);
        nMovesBack = 2;
    }

    for (const Castling& c : kCastlings) {
        if (!*c.pDone || *c.pPermanent) continue;
        PutBack(c.nRook, c.nRookSquare, hwnd);
        *c.pDone = 0;
    }
    if (!bVersusComputer) ToggleTurn();
    RewindEnPassantRecords(nMovesBack);

    bNothingToUndo = 1;
    EnableMenuItem(pMenu, kCmdUndoLastMove, false);
    DrawMenuBar(hwnd);
    MeasureKing(IsWhiteKingAttacked, abWhiteEscape, hwnd, pMenu);
    MeasureKing(IsBlackKingAttacked, abBlackEscape, hwnd, pMenu);
}

}  // namespace talvenor
