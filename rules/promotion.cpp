// SPDX-License-Identifier: GPL-3.0-or-later
// Promotion: the choice (a box for the human, always a queen for the computer), the pawn to its
// tray cell, and the reserve slot base + the colour's promotion count onto the square.
#include "rules/promotion.h"

#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"
#include "engine/engine_state.h"
#include "menu_ids/command_ids.h"
#include "rules/rules_state.h"
#include "rules/targets.h"
#include "rules/tray.h"

namespace talvenor {

namespace {

// A choice flag, the reserve base of its kind and the counter of its colour.
struct Choice {
    int32_t* pFlag;
    int nBase;
    int32_t* pCounter;
};

constexpr int kWhiteQueenBase = 32, kBlackQueenBase = 40;
constexpr int kWhiteBishopBase = 48, kBlackBishopBase = 56;
constexpr int kWhiteKnightBase = 64, kBlackKnightBase = 72;
constexpr int kWhiteRookBase = 80, kBlackRookBase = 88;

const Choice kWhiteChoices[] = {
    {&bChooseWhiteQueen, kWhiteQueenBase, &nWhitePromotions},
    {&bChooseWhiteBishop, kWhiteBishopBase, &nWhitePromotions},
    {&bChooseWhiteKnight, kWhiteKnightBase, &nWhitePromotions},
    {&bChooseWhiteRook, kWhiteRookBase, &nWhitePromotions},
};

// Both colours' flags, kind by kind, black first: a human game reads whichever box was shown.
const Choice kEitherChoices[] = {
    {&bChooseBlackQueen, kBlackQueenBase, &nBlackPromotions},
    {&bChooseWhiteQueen, kWhiteQueenBase, &nWhitePromotions},
    {&bChooseBlackBishop, kBlackBishopBase, &nBlackPromotions},
    {&bChooseWhiteBishop, kWhiteBishopBase, &nWhitePromotions},
    {&bChooseBlackKnight, kBlackKnightBase, &nBlackPromotions},
    {&bChooseWhiteKnight, kWhiteKnightBase, &nWhitePromotions},
    {&bChooseBlackRook, kBlackRookBase, &nBlackPromotions},
    {&bChooseWhiteRook, kWhiteRookBase, &nWhitePromotions},
};

// Eight pawns a side: a counter at eight has no reserve left in any kind's range.
constexpr int32_t kReservesPerKind = 8;

bool IsSlot(int nSlot) {
    return nSlot >= 0 && nSlot < kSlotCount;
}

// The next reserve of the kind whose choice flag is raised, counted off its colour's counter;
// every flag is lowered. -1 when no flag is raised or the colour has promoted eight times.
template <size_t N>
int TakeChosenReserve(const Choice (&aChoices)[N]) {
    int nReserve = -1;
    for (const Choice& c : aChoices) {
        if (!*c.pFlag) continue;
        *c.pFlag = 0;
        if (nReserve >= 0 || *c.pCounter < 0 || *c.pCounter >= kReservesPerKind) continue;
        nReserve = c.nBase + *c.pCounter;
        ++*c.pCounter;
    }
    return nReserve;
}

// The computer always takes the next black queen reserve.
int TakeComputerQueen() {
    bChooseBlackQueen = 0;
    if (nBlackPromotions < 0 || nBlackPromotions >= kReservesPerKind) return -1;
    return kBlackQueenBase + nBlackPromotions++;
}

// The new piece stands on the board; its counter anticipates the release's increment.
void BringOnBoard(int nSlot) {
    abCaptured[nSlot] = 0;
    --aPieces[nSlot].nOverlap;
}

}  // namespace

bool PromotePawn(int32_t nSquare, Hwnd hwnd, Menu* pMenu, PromotionBox pBox) {
    const bool bWhite = nSquare % 2 == 1;
    const bool bVersusComputer = IsMenuChecked(pMenu, kCmdHumanVsComputer);
    if ((bWhite || !bVersusComputer) && pBox != nullptr) pBox(hwnd, bWhite);

    const bool bComputerPiece = bVersusComputer && !bWhite;
    const int nPawn = bComputerPiece ? nComputerSlot : nDragSlot;
    const int nNew = bComputerPiece    ? TakeComputerQueen()
                     : bVersusComputer ? TakeChosenReserve(kWhiteChoices)
                                       : TakeChosenReserve(kEitherChoices);
    if (!IsSlot(nPawn)) return false;
    int32_t x, y;
    if (nNew < 0) {
        // Nothing to become: the pawn stays on its square (the computer's is drawn there).
        abCaptured[nPawn] = 0;
        abInTray[nPawn] = 0;
        CentreIn(SquareRect(nSquare), aPieces[nPawn].nWidth, aPieces[nPawn].nHeight, x, y);
        if (!bComputerPiece) RedrawHeldPiece(x, y, hwnd);
        return false;
    }

    if (bComputerPiece) {
        WindowDc dc(hwnd);
        aPieces[nPawn].Restore(*dc);
    }
    PromotedPawnToTray(nPawn, hwnd);
    nPromotedPawnSlot = nPawn;
    BringOnBoard(nNew);
    CentreIn(SquareRect(nSquare), aPieces[nNew].nWidth, aPieces[nNew].nHeight, x, y);
    if (bComputerPiece) {
        nComputerSlot = nComputerPromotedSlot = nNew;
        DrawComputerPieceAt(x, y, hwnd);
    } else {
        nDragSlot = nHumanPromotedSlot = nNew;
        RedrawHeldPiece(x, y, hwnd);
    }
    return true;
}

}  // namespace talvenor
