// SPDX-License-Identifier: GPL-3.0-or-later
// The check, checkmate, stalemate and material verdicts, in the order a completed move asks for
// them. Whether the side to move can move at all is the exact legality test's answer: the pin
// walk can call a free piece pinned (the game goes on) and miss a pin (the game ends).
#include "rules/verdicts.h"

#include "board/board_state.h"
#include "board/slots.h"
#include "diag/log.h"
#include "engine/attack_maps.h"
#include "engine/escapes.h"
#include "engine/legal_moves.h"
#include "engine/pins.h"
#include "menu_ids/command_ids.h"
#include "platform/translation.h"
#include "rules/rules_state.h"
#include "rules/spoken_words.h"
#include "rules/undo.h"

namespace talvenor {

namespace {

constexpr const char* kCheckCaption = N_("Check");
constexpr const char* kGameOverCaption = N_("GAME OVER!");

// One king's verdict: how it is measured and what is said about it.
struct KingVerdict {
    bool bWhite;
    int32_t& bInCheck;
    int32_t& bWasChecked;
    bool (*pIsAttacked)();
    bool (*pFindEscapes)();
    const EscapeSet& abEscape;
    const char* pszRefused;
    const char* pszCheck;
    const char* pszMate;
};

const KingVerdict kWhiteKing{true,
                             bWhiteInCheck,
                             bWhiteWasChecked,
                             IsWhiteKingAttacked,
                             FindWhiteEscapes,
                             abWhiteEscape,
                             N_("Cannot make that move.  Your white king is in check!"),
                             N_("The white king is in check!"),
                             N_("The white king is in checkmate!")};
const KingVerdict kBlackKing{false,
                             bBlackInCheck,
                             bBlackWasChecked,
                             IsBlackKingAttacked,
                             FindBlackEscapes,
                             abBlackEscape,
                             N_("Cannot make that move.  Your black king is in check!"),
                             N_("The black king is in check!"),
                             N_("The black king is in checkmate!")};

// Counts and logs the pin walk and the exact test differing; the exact answer stands.
void NoteDisagreement(VerdictDisagreement kind, const char* pszWhat) {
    ++anVerdictDisagreements[kind];
    WriteLog("%s and the legality test disagree", pszWhat);
    if (pfnOnVerdictDisagreement != nullptr) pfnOnVerdictDisagreement(kind);
}

void Say(Hwnd hwnd, const char* pszText, const char* pszCaption) {
    SayVerdict(hwnd, pszText, pszCaption);
}

// Ends the game: the restart runs once the current message has been handled.
void EndGame(Hwnd hwnd, const char* pszText, bool bBlackEnds) {
    Say(hwnd, pszText, kGameOverCaption);
    if (bBlackEnds) bGameOver = 1;
    PostMessage(hwnd, kWmCommand, kCmdRestartGame, 1);
}

void JudgeKing(const KingVerdict& v, Hwnd hwnd, Menu* pMenu) {
    v.bInCheck = v.pIsAttacked();
    if (!v.bInCheck) return;
    // The turn has already passed: the side not to move is the one that has just moved.
    if ((bBlackToMove == 0) != v.bWhite) {
        Say(hwnd, v.pszRefused, kCheckCaption);
        UndoLastMove(pMenu, hwnd);
        bMoveRefused = 1;
        if (v.pIsAttacked()) {
            ShowCheckMenu(hwnd, pMenu, true);
            ShowEscapes(v.abEscape);
        }
        return;
    }
    bStalemateTest = 0;
    const bool bNoWayFound = v.pFindEscapes();  // also the ways the Escape Moves box shows
    const bool bMated = !HasLegalMove(v.bWhite);
    if (bNoWayFound != bMated)
        NoteDisagreement(bNoWayFound ? kMateByWalkOnly : kMateByExactOnly, "The ways out of check");
    if (bMated) {
        EndGame(hwnd, v.pszMate, !v.bWhite);
        return;
    }
    // Against the computer, its turn announces its own king's check.
    if (!v.bWhite && IsMenuChecked(pMenu, kCmdHumanVsComputer)) return;
    v.bWasChecked = 1;
    Say(hwnd, v.pszCheck, kCheckCaption);
}

// What the stalemate search of one side uses.
struct MoveSearch {
    bool bWhite;
    SlotFlags& abHasMove;
    void (*pScan)();
    void (*pClearTargets)();
    void (*pSelectTargets)(int);
    SquareMap*& pTargets;
    bool (*pIsPinned)(int);
    bool (*pFindEscapes)();
};

const MoveSearch kWhiteSearch{true,
                              abWhiteHasMove,
                              ComputeWhiteAttacks,
                              ClearWhiteSlotTargets,
                              SelectWhiteSlotTargets,
                              pWhiteSlotTargets,
                              IsWhitePiecePinned,
                              FindWhiteEscapes};
const MoveSearch kBlackSearch{false,
                              abBlackHasMove,
                              ComputeBlackAttacks,
                              ClearBlackSlotTargets,
                              SelectBlackSlotTargets,
                              pBlackSlotTargets,
                              IsBlackPiecePinned,
                              FindBlackEscapes};

// A pinned piece may still take its pinner or move along the pinning line.
bool PinnedPieceCanMove(const MoveSearch& m, int nSlot) {
    m.pClearTargets();
    m.pScan();
    m.pSelectTargets(nSlot);
    for (int32_t t = 0; t < kSquareCount; ++t)
        if ((*m.pTargets)[t] && (t == nPinnerSquare || IsOnPinRay(nPinnerSlot, t, nSlot)))
            return true;
    return false;
}

// The first piece other than the king that has a move the pin walk allows; true when found.
bool FindPieceMove(const MoveSearch& m) {
    m.abHasMove.fill(0);
    m.pScan();
    bRecordPinRay = 1;
    nPinnerSquare = nPinnerSlot = -1;
    bool bFound = false;
    for (int nSlot = 0; nSlot < kSlotCount && !bFound; ++nSlot) {
        if (!m.abHasMove[nSlot]) continue;
        bFound = !m.pIsPinned(nSlot) || PinnedPieceCanMove(m, nSlot);
    }
    bRecordPinRay = 0;
    return bFound;
}

bool OnBoard(int nSlot) {
    return !abCaptured[nSlot];
}

}  // namespace

void ShowCheckMenu(Hwnd hwnd, Menu* pMenu, bool bEnabled) {
    EnableMenuPopup(pMenu, kPopupCheck, bEnabled);
    DrawMenuBar(hwnd);
}

void ShowEscapes(const EscapeSet& abEscape) {
    bEscapeBlock = abEscape[kEscapeBlock];
    bEscapeKingTakes = abEscape[kEscapeKingTakes];
    bEscapeKingMoves = abEscape[kEscapeKingMoves];
    bEscapeTakeAttacker = abEscape[kEscapeTakeAttacker];
}

void JudgeChecks(Hwnd hwnd, Menu* pMenu) {
    bEscapeBlock = bEscapeKingTakes = bEscapeKingMoves = bEscapeTakeAttacker = 0;
    // The king of the side that has just moved first: a move into check is refused before
    // anything it seems to do to the other king (a mate, a check) is announced.
    const KingVerdict& mover = bBlackToMove ? kWhiteKing : kBlackKing;
    const KingVerdict& other = bBlackToMove ? kBlackKing : kWhiteKing;
    JudgeKing(mover, hwnd, pMenu);
    if (bMoveRefused) {
        // Undo has shown the menu for the position back on the board.
        other.bInCheck = other.pIsAttacked();
        return;
    }
    JudgeKing(other, hwnd, pMenu);
    // Whoever moved and whatever was said, "&Check" is enabled exactly while a king is in check.
    ShowCheckMenu(hwnd, pMenu, bWhiteInCheck || bBlackInCheck);
}

void JudgeMateAndStalemate(Hwnd hwnd, Menu*) {
    const bool bWhite = bBlackToMove == 0;
    const KingVerdict& v = bWhite ? kWhiteKing : kBlackKing;
    const MoveSearch& m = bWhite ? kWhiteSearch : kBlackSearch;
    v.bInCheck = v.pIsAttacked();
    if (v.bInCheck) return;
    bool bStuckByWalk = false;
    if (!FindPieceMove(m)) {
        bStalemateTest = 1;
        bStuckByWalk = m.pFindEscapes();
        bStalemateTest = 0;
    }
    const bool bStuck = !HasLegalMove(bWhite);
    if (bStuckByWalk != bStuck)
        NoteDisagreement(bStuckByWalk ? kStalemateByWalkOnly : kStalemateByExactOnly,
                         "The stalemate search");
    if (bStuck) EndGame(hwnd, N_("Stalemate!"), !bWhite);
    if (InsufficientMaterial()) EndGame(hwnd, N_("Stalemate!"), !bWhite);
}

bool InsufficientMaterial() {
    if (!OnBoard(kSlotWhiteKing) || !OnBoard(kSlotBlackKing)) return false;
    int nOnBoard = 0;
    for (int nSlot = 0; nSlot < kSlotCount; ++nSlot)
        if (OnBoard(nSlot)) ++nOnBoard;
    constexpr int kWhiteKnights[] = {20, 21}, kBlackKnights[] = {22, 23};
    const bool bWhiteKnight = OnBoard(kWhiteKnights[0]) || OnBoard(kWhiteKnights[1]);
    const bool bBlackKnight = OnBoard(kBlackKnights[0]) || OnBoard(kBlackKnights[1]);
    return nOnBoard == 2 || (nOnBoard == 3 && (bWhiteKnight || bBlackKnight)) ||
           (nOnBoard == 4 && bWhiteKnight && bBlackKnight);
}

}  // namespace talvenor
