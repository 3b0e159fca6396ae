// SPDX-License-Identifier: GPL-3.0-or-later
// The human move rules' process-wide state: target maps, castling, promotion, en passant,
// verdict and last-move records.
#ifndef RULES_RULES_STATE_H
#define RULES_RULES_STATE_H

#include <array>
#include <cstdint>

#include "board/board_state.h"

namespace talvenor {

constexpr int kEpRecordCount = 4;

// ---- targets of the held piece --------------------------------------------------------------
extern SquareMap aTargetMap;    // 1: highlighted as a destination of the held piece
extern SquareMap aLegalMap;     // 1: the held piece may be dropped there
extern SquareMap aCaptureSlot;  // slot a move there captures (en passant: at the victim's square)
extern SquareMap aCaptureMap;   // 1: a piece other than a pawn captures by moving there
extern int32_t bShowTargets;    // 1 during the highlight pass: tiles are drawn highlighted
extern int32_t nPickSquare;     // square of the held piece at pick-up
extern int32_t bPromotionPending;
extern int32_t nPromotionSquare;

// ---- castling offers ------------------------------------------------------------------------
extern int32_t bCastleOfferWhiteShort;
extern int32_t bCastleOfferBlackShort;
extern int32_t bCastleOfferWhiteLong;
extern int32_t bCastleOfferBlackLong;

// ---- en passant records ---------------------------------------------------------------------
extern std::array<int32_t, kEpRecordCount> anEpSquare;  // capturer square, -1 when empty
extern std::array<int32_t, kEpRecordCount> anEpAge;     // completed moves since it was made

// ---- promotion ------------------------------------------------------------------------------
extern int32_t nWhitePromotions;
extern int32_t nBlackPromotions;
extern int32_t bChooseWhiteQueen;
extern int32_t bChooseBlackQueen;
extern int32_t bChooseWhiteBishop;
extern int32_t bChooseBlackBishop;
extern int32_t bChooseWhiteKnight;
extern int32_t bChooseBlackKnight;
extern int32_t bChooseWhiteRook;
extern int32_t bChooseBlackRook;
extern int32_t bHumanPromoted;
extern int32_t bComputerPromoted;
extern int32_t nHumanPromotedSlot;
extern int32_t nComputerPromotedSlot;
extern int32_t nPromotedPawnSlot;

// ---- captures -------------------------------------------------------------------------------
extern int32_t bHumanCaptured;     // the human's move in progress has captured
extern int32_t bComputerTrayMove;  // the computer's own capture: slide to the tray, its record

// ---- castling -------------------------------------------------------------------------------
extern int32_t bCastlingWhiteShort;  // in progress: the king was dropped on the offered square
extern int32_t bCastlingBlackShort;
extern int32_t bCastlingWhiteLong;
extern int32_t bCastlingBlackLong;
extern int32_t bCastledWhiteShort;  // done: the rook has moved
extern int32_t bCastledBlackShort;
extern int32_t bCastledWhiteLong;
extern int32_t bCastledBlackLong;
extern int32_t bWhiteCastled;  // permanent
extern int32_t bBlackCastled;
extern int32_t bRookA1Moved;
extern int32_t bRookH1Moved;
extern int32_t bRookA8Moved;
extern int32_t bRookH8Moved;
extern int32_t bWhiteKingMoved;
extern int32_t bBlackKingMoved;
extern int32_t nMovesRookA1;
extern int32_t nMovesRookH1;
extern int32_t nMovesRookA8;
extern int32_t nMovesRookH8;
extern int32_t nMovesWhiteKing;
extern int32_t nMovesBlackKing;
extern int32_t bWhiteCastlingLost;
extern int32_t bBlackCastlingLost;
extern int32_t nWhiteMovesSinceCheck;
extern int32_t nBlackMovesSinceCheck;
extern int32_t bWhiteWasChecked;
extern int32_t bBlackWasChecked;

// ---- verdicts -------------------------------------------------------------------------------
extern int32_t bMoveRefused;   // the last move was taken back by the check verdict
extern int32_t bGameOver;      // Black was checkmated or stalemated
extern int32_t bWhiteInCheck;  // Black attacked the white king at the last verdict
extern int32_t bBlackInCheck;  // White attacked the black king at the last verdict

// ---- last-move record -----------------------------------------------------------------------
extern int32_t nHumanMoveSlot;
extern int32_t nComputerMoveSlot;
extern int32_t nHumanCaptureSlot;
extern int32_t nComputerCaptureSlot;
extern int32_t nHumanMoveFrom;
extern int32_t nComputerMoveFrom;
extern int32_t nHumanCaptureSquare;
extern int32_t nComputerCaptureSquare;
extern int32_t bNothingToUndo;

// ---- the verdicts' two answers --------------------------------------------------------------
// How the pin walk's answer (the ways out of check, the stalemate search) and the exact legality
// test's, which decides, can differ.
enum VerdictDisagreement : int {
    kMateByWalkOnly,        // the walk found no way out of check; the exact test, a move
    kMateByExactOnly,       // the walk found a way out; the exact test, none (checkmate)
    kStalemateByWalkOnly,   // the stalemate search found no move; the exact test, one
    kStalemateByExactOnly,  // the search found a move; the exact test, none (stalemate)
    kVerdictDisagreementKinds,
};
// How often each kind has occurred since the program started (a diagnostic: no game resets it).
extern std::array<int32_t, kVerdictDisagreementKinds> anVerdictDisagreements;
// Called with the kind at each disagreement, once it is counted; null for nothing.
extern void (*pfnOnVerdictDisagreement)(VerdictDisagreement kind);

// Gives every variable of the rules its reset value.
void ResetRulesState();

}  // namespace talvenor

#endif  // RULES_RULES_STATE_H
