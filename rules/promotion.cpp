// Promotion: the choice (a box for the human, always a queen for the computer), the pawn to its
// tray cell, and the reserve slot base + the colour's promotion count onto the square.
#include "rules/promotion.h"

#include "app/command_ids.h"
#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"
#include "engine/engine_state.h"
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

template <size_t N>
void TakeChosenReserve(const Choice (&aChoices)[N]) {
    for (const Choice& c : aChoices) {
        if (!*c.pFlag) continue;
        nDragSlot = c.nBase + *c.pCounter;
        ++*c.pCounter;
        *c.pFlag = 0;
    }
}

// The new piece stands on the board; its counter anticipates the release's increment.
void BringOnBoard(int nSlot) {
    if (nSlot < 0 || nSlot >= kSlotCount) return;
    abCaptured[nSlot] = 0;
    --aPieces[nSlot].nOverlap;
}

}  // namespace

void PromotePawn(int32_t nSquare, Hwnd hwnd, Menu* pMenu, PromotionBox pBox) {
    const bool bWhite = nSquare % 2 == 1;
    const bool bVersusComputer = IsMenuChecked(pMenu, kCmdHumanVsComputer);
    if ((bWhite || !bVersusComputer) && pBox != nullptr) pBox(hwnd, bWhite);

    const bool bComputerPiece = bVersusComputer && !bWhite;
    if (bVersusComputer) {
        if (bWhite) {
            PromotedPawnToTray(nDragSlot, hwnd);
            nPromotedPawnSlot = nDragSlot;
            TakeChosenReserve(kWhiteChoices);
            nHumanPromotedSlot = nDragSlot;
            BringOnBoard(nDragSlot);
        } else {
            if (nComputerSlot >= 0 && nComputerSlot < kSlotCount) {
                WindowDc dc(hwnd);
                aPieces[nComputerSlot].Restore(*dc);
            }
            PromotedPawnToTray(nComputerSlot, hwnd);
            nPromotedPawnSlot = nComputerSlot;
            nComputerSlot = kBlackQueenBase + nBlackPromotions;
            ++nBlackPromotions;
            bChooseBlackQueen = 0;
            nComputerPromotedSlot = nComputerSlot;
            BringOnBoard(nComputerSlot);
        }
    } else {
        PromotedPawnToTray(nDragSlot, hwnd);
        nPromotedPawnSlot = nDragSlot;
        TakeChosenReserve(kEitherChoices);
        nHumanPromotedSlot = nDragSlot;
        BringOnBoard(nDragSlot);
    }

    const int nNew = bComputerPiece ? nComputerSlot : nDragSlot;
    if (nNew < 0 || nNew >= kSlotCount) return;
    int32_t x, y;
    CentreIn(SquareRect(nSquare), aPieces[nNew].nWidth, aPieces[nNew].nHeight, x, y);
    if (bComputerPiece)
        DrawComputerPieceAt(x, y, hwnd);
    else
        RedrawHeldPiece(x, y, hwnd);
}

}  // namespace talvenor
