// SPDX-License-Identifier: GPL-3.0-or-later
// ComputerTurn: the turn passes, the move is chosen (a way out of check first), the taken piece
// glides to its tray before the black piece glides to its square, a pawn on column 0 becomes a
// queen, and the position is judged. Where the pin walk finds no move that the exact test allows,
// the first legal one is played, and only when there is none does the game end.
#include "engine/computer_turn.h"

#include "board/board_state.h"
#include "board/geometry.h"
#include "board/glide.h"
#include "board/probes.h"
#include "board/slots.h"
#include "board/turn.h"
#include "diag/log.h"
#include "engine/attack_maps.h"
#include "engine/computer_move.h"
#include "engine/directions.h"
#include "engine/engine_state.h"
#include "menu_ids/command_ids.h"
#include "platform/translation.h"
#include "rules/en_passant.h"
#include "rules/promotion.h"
#include "rules/rules_state.h"
#include "rules/spoken_words.h"
#include "rules/tray.h"
#include "rules/verdicts.h"

namespace talvenor {

namespace {

constexpr uint32_t kQuarterSecond = 250;
constexpr int kFirstBlackPawn = 8;
constexpr int kLastBlackPawn = 15;
constexpr int32_t kSingleStepColumn = 5;
constexpr int32_t kDoubleStepColumn = 4;

bool IsBlackPawn(int nSlot) {
    return nSlot >= kFirstBlackPawn && nSlot <= kLastBlackPawn;
}

// The square of the piece the move takes, -1 for none: the destination's, or for a pawn moving
// onto an empty square of another row (en passant) the pawn's beside it.
int32_t VictimSquare(int nSlot, int32_t nFrom, int32_t nTo) {
    ProbeSquareForMove(nTo);
    if (bProbeOccupied) return nTo;
    if (KindOfSlot(nSlot) == kPawn && RowOf(nTo) != RowOf(nFrom)) return nTo + 1;
    return -1;
}

void TakeVictim(int32_t nSquare, Hwnd hwnd) {
    aCaptureSlot.fill(0);
    if (nSquare < 0) return;
    ProbeSquareForMove(nSquare);
    if (!bProbeOccupied) return;
    aCaptureSlot[nSquare] = nProbeSlot;
    bComputerTrayMove = 1;
    CaptureToTray(nSquare, hwnd);
    bComputerTrayMove = 0;
}

// A black pawn's single step off its start column, and the records its double step opens for
// the white pieces beside it.
void KeepPawnRecords(int nPawn, int32_t nFrom, int32_t nTo) {
    if (!IsBlackPawn(nPawn)) return;
    const int32_t nRowStart = kBoardFiles * (nPawn - kFirstBlackPawn);
    if (nTo == nRowStart + kSingleStepColumn) {
        abPawnSingleStepped[nPawn] = 1;
        return;
    }
    // Only a step of two squares from the start column is a double step (a pawn that has taken
    // its way back onto its row is not making one).
    if (nTo != nRowStart + kDoubleStepColumn || abPawnSingleStepped[nPawn] || nFrom != nTo + 2)
        return;
    struct Beside {
        bool bOnBoard;
        int32_t nSquare;
        int nRecord;
    };
    const Beside aBeside[] = {{nPawn != kLastBlackPawn, nTo + kBoardFiles, kEpWhiteBelow},
                              {nPawn != kFirstBlackPawn, nTo - kBoardFiles, kEpWhiteAbove}};
    for (const Beside& b : aBeside) {
        if (!b.bOnBoard) continue;
        ProbeSquareForMove(b.nSquare);
        if (bProbeOccupied && bProbeIsWhite) MakeEnPassantRecord(b.nRecord, b.nSquare);
    }
}

void Judge(Hwnd hwnd, Menu* pMenu) {
    JudgeChecks(hwnd, pMenu);
    if (!bMoveRefused) JudgeMateAndStalemate(hwnd, pMenu);
    bMoveRefused = 0;
}

}  // namespace

void PauseQuarterSecond() {
    Sleep(kQuarterSecond);
}

void ComputerTurn(Menu* pMenu, Hwnd hwnd) {
    if (!IsMenuChecked(pMenu, kCmdHumanVsComputer)) return;
    if (bWhiteInCheck) {
        ToggleTurn();
        return;
    }
    ToggleTurn();
    nComputerCaptureSlot = -1;
    ClearBlackSlotTargets();
    ComputeBlackAttacks();

    const bool bEscaping = bBlackInCheck != 0;
    if (bEscaping) {
        nEscapeSlot = -1;
        ChooseCheckEscape(pMenu);
        nComputerSlot = nEscapeSlot;
        if (nComputerSlot < 0)
            nComputerSlot = ChooseFirstLegalMove("No test found a way out of check");
        if (nComputerSlot < 0) {
            SayVerdict(hwnd, N_("The black king is in checkmate!"), N_("GAME OVER!"));
            bGameOver = 1;
            PostMessage(hwnd, kWmCommand, kCmdRestartGame, 1);
            return;
        }
        bBlackWasChecked = 1;
        SayVerdict(hwnd, N_("The black king is in check!"), N_("Check"));
    } else {
        nComputerSlot = ChooseComputerMove(hwnd, pMenu);
        nLastComputerSlot = nComputerSlot;
        if (nComputerSlot < 0) {
            JudgeChecks(hwnd, pMenu);
            return;
        }
    }

    const int32_t nTo = nChosenSquare >= 0 ? nChosenSquare : LowestBlackTarget(nComputerSlot);
    const int32_t nFrom = ScanSquareOfSlot(nComputerSlot);
    if (!IsOnBoardSquare(nTo) || !IsOnBoardSquare(nFrom)) {
        WriteLog("The computer's slot %i has no square to go to (%i)", nComputerSlot, int(nTo));
        return;
    }
    const int32_t nVictimSquare = VictimSquare(nComputerSlot, nFrom, nTo);
    TakeVictim(nVictimSquare, hwnd);
    bPromotionPending = IsBlackPawn(nComputerSlot) && ColumnOf(nTo) == 0;
    nComputerMoveFrom = nFrom;
    nComputerMoveSlot = nComputerSlot;
    Sprite& piece = aPieces[nComputerSlot];
    int32_t x, y;
    CentreIn(SquareRect(nTo), piece.nWidth, piece.nHeight, x, y);
    GlideSprite(piece, hwnd, x, y);

    const int nMoved = nComputerSlot;  // a promotion puts its queen in nComputerSlot
    bComputerPromoted = 0;
    if (bPromotionPending) {
        nPromotionSquare = nTo;
        abCaptured[nMoved] = 1;
        abInTray[nMoved] = 0;
        bComputerPromoted = PromotePawn(nTo, hwnd, pMenu, nullptr);
        bPromotionPending = 0;
    }
    KeepPawnRecords(nMoved, nFrom, nTo);
    AgeEnPassantRecords();
    SpokenMove spoken{false, KindOfSlot(nMoved), nFrom, nTo};
    if (nComputerCaptureSlot >= 0) spoken.nTakenKind = KindOfSlot(nComputerCaptureSlot);
    spoken.bEnPassant = nComputerCaptureSlot >= 0 && nVictimSquare != nTo;
    if (bComputerPromoted) spoken.nPromotedKind = KindOfSlot(nComputerSlot);
    AnnounceMove(hwnd, spoken);

    // A way out of check is judged like any other move: a check it gives White is announced.
    Judge(hwnd, pMenu);
    bWhiteInCheck = 0;
    bBlackInCheck = 0;
}

}  // namespace talvenor
