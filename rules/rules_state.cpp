// SPDX-License-Identifier: GPL-3.0-or-later
// Definitions of the rules' state, each with its reset value.
#include "rules/rules_state.h"

namespace talvenor {

// Holds the mutable state that target marking, move completion, promotion and the check verdicts
// share as plain globals. A target pass fills the maps and notes a pending promotion, the release
// turns these into a completed move and its records, and undo reads those records back. Flags and
// counts rest at 0, while squares and slots mostly rest at -1 because 0 is a valid number for
// both.
SquareMap aTargetMap{};
SquareMap aLegalMap{};
SquareMap aCaptureSlot{};
SquareMap aCaptureMap{};
int32_t bShowTargets = 0;
int32_t nPickSquare = 0;
int32_t bPromotionPending = 0;
int32_t nPromotionSquare = -1;

int32_t bCastleOfferWhiteShort = 0;
int32_t bCastleOfferBlackShort = 0;
int32_t bCastleOfferWhiteLong = 0;
int32_t bCastleOfferBlackLong = 0;

std::array<int32_t, kEpRecordCount> anEpSquare = {-1, -1, -1, -1};
// Age 0 is not yet open: the double step's own completion makes it 1, when the capture is allowed,
// and the reply's completion makes it 2, which closes it.
std::array<int32_t, kEpRecordCount> anEpAge = {0, 0, 0, 0};

// One counter per colour serves all four kinds as an offset into their reserves: a white queen
// first takes slot 32 + 0, a knight next takes 64 + 1 = 65. At 8 no reserve is left.
int32_t nWhitePromotions = 0;
int32_t nBlackPromotions = 0;
int32_t bChooseWhiteQueen = 0;
int32_t bChooseBlackQueen = 0;
int32_t bChooseWhiteBishop = 0;
int32_t bChooseBlackBishop = 0;
int32_t bChooseWhiteKnight = 0;
int32_t bChooseBlackKnight = 0;
int32_t bChooseWhiteRook = 0;
int32_t bChooseBlackRook = 0;
int32_t bHumanPromoted = 0;
int32_t bComputerPromoted = 0;
int32_t nHumanPromotedSlot = -1;
int32_t nComputerPromotedSlot = -1;
int32_t nPromotedPawnSlot = -1;

// Consumed when the turn is settled: if still 0 there, nHumanCaptureSlot is set to -1, so an older
// capture is not taken for this move's.
int32_t bHumanCaptured = 0;
int32_t bComputerTrayMove = 0;

// Moving the rook clears this stage and sets the matching done flag. The permanent flag is tested
// before that step, so it follows one completed move later.
int32_t bCastlingWhiteShort = 0;
int32_t bCastlingBlackShort = 0;
int32_t bCastlingWhiteLong = 0;
int32_t bCastlingBlackLong = 0;
int32_t bCastledWhiteShort = 0;
int32_t bCastledBlackShort = 0;
int32_t bCastledWhiteLong = 0;
int32_t bCastledBlackLong = 0;
int32_t bWhiteCastled = 0;
int32_t bBlackCastled = 0;
int32_t bRookA1Moved = 0;
int32_t bRookH1Moved = 0;
int32_t bRookA8Moved = 0;
int32_t bRookH8Moved = 0;
int32_t bWhiteKingMoved = 0;
int32_t bBlackKingMoved = 0;
// The first move leaves the moved flag at 0, since the piece is then off its home square and
// castling fails anyway; the second, which could bring it back, sets the flag.
int32_t nMovesRookA1 = 0;
int32_t nMovesRookH1 = 0;
int32_t nMovesRookA8 = 0;
int32_t nMovesRookH8 = 0;
int32_t nMovesWhiteKing = 0;
int32_t nMovesBlackKing = 0;
int32_t bWhiteCastlingLost = 0;
int32_t bBlackCastlingLost = 0;
// Advances only after a check has been noted and while castling is not yet lost; reaching 2 loses
// it.
int32_t nWhiteMovesSinceCheck = 0;
int32_t nBlackMovesSinceCheck = 0;
int32_t bWhiteWasChecked = 0;
int32_t bBlackWasChecked = 0;

int32_t bMoveRefused = 0;
int32_t bGameOver = 0;
int32_t bWhiteInCheck = 0;
int32_t bBlackInCheck = 0;

int32_t nHumanMoveSlot = -1;
int32_t nComputerMoveSlot = -1;
int32_t nHumanCaptureSlot = -1;
int32_t nComputerCaptureSlot = -1;
int32_t nHumanMoveFrom = -1;
int32_t nComputerMoveFrom = -1;
int32_t nHumanCaptureSquare = -1;
int32_t nComputerCaptureSquare = -1;
int32_t bNothingToUndo = 1;

std::array<int32_t, kVerdictDisagreementKinds> anVerdictDisagreements{};
void (*pfnOnVerdictDisagreement)(VerdictDisagreement) = nullptr;

// Repeats the initial values above, so a changed default must be changed in both places. The
// disagreement callback stays installed across games.
void ResetRulesState() {
    aTargetMap.fill(0);
    aLegalMap.fill(0);
    // A 0 here cannot be told from slot 0, so an entry alone does not prove a capture.
    aCaptureSlot.fill(0);
    aCaptureMap.fill(0);
    bShowTargets = 0;
    bPromotionPending = 0;
    nPromotionSquare = -1;

    bCastleOfferWhiteShort = bCastleOfferBlackShort = 0;
    bCastleOfferWhiteLong = bCastleOfferBlackLong = 0;

    anEpSquare.fill(-1);
    anEpAge.fill(0);

    nWhitePromotions = nBlackPromotions = 0;
    bChooseWhiteQueen = bChooseBlackQueen = 0;
    bChooseWhiteBishop = bChooseBlackBishop = 0;
    bChooseWhiteKnight = bChooseBlackKnight = 0;
    bChooseWhiteRook = bChooseBlackRook = 0;
    bHumanPromoted = bComputerPromoted = 0;
    nHumanPromotedSlot = nComputerPromotedSlot = nPromotedPawnSlot = -1;

    bHumanCaptured = 0;
    bComputerTrayMove = 0;

    bCastlingWhiteShort = bCastlingBlackShort = bCastlingWhiteLong = bCastlingBlackLong = 0;
    bCastledWhiteShort = bCastledBlackShort = bCastledWhiteLong = bCastledBlackLong = 0;
    bWhiteCastled = bBlackCastled = 0;
    bRookA1Moved = bRookH1Moved = bRookA8Moved = bRookH8Moved = 0;
    bWhiteKingMoved = bBlackKingMoved = 0;
    nMovesRookA1 = nMovesRookH1 = nMovesRookA8 = nMovesRookH8 = 0;
    nMovesWhiteKing = nMovesBlackKing = 0;
    bWhiteCastlingLost = bBlackCastlingLost = 0;
    nWhiteMovesSinceCheck = nBlackMovesSinceCheck = 0;
    bWhiteWasChecked = bBlackWasChecked = 0;

    bMoveRefused = 0;
    bGameOver = 0;
    bWhiteInCheck = bBlackInCheck = 0;

    nHumanMoveSlot = nComputerMoveSlot = -1;
    nHumanCaptureSlot = nComputerCaptureSlot = -1;
    nHumanMoveFrom = nComputerMoveFrom = -1;
    nHumanCaptureSquare = nComputerCaptureSquare = -1;
    bNothingToUndo = 1;
}

}  // namespace talvenor
