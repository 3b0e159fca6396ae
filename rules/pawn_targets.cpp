// SPDX-License-Identifier: GPL-3.0-or-later
// The pawns' targets: the step, the double step from the start column, the two captures with
// their en passant form; the clear pass also notes promotion and makes en passant records.
#include "board/board_state.h"
#include "board/probes.h"
#include "rules/en_passant.h"
#include "rules/rules_state.h"
#include "rules/targets.h"
#include "rules/tray.h"
#include "rules/walkers.h"

namespace talvenor {

namespace {

// One capture direction: the row it moves towards and the record its en passant form uses.
struct PawnCapture {
    int32_t nRowStep;
    int nRecord;
};

// A record the double step makes for an enemy piece beside the landing square.
struct PawnRecord {
    int32_t nRowStep;
    int nRecord;
};

struct PawnRules {
    bool bWhite;
    int32_t nForward;
    int32_t nStartColumn;
    int32_t nEpColumn;
    int32_t nLastButOneColumn;
    PawnCapture aCaptures[2];
    PawnRecord aRecords[2];
};

constexpr PawnRules kWhitePawn{
    .bWhite = true,
    .nForward = +1,
    .nStartColumn = 1,
    .nEpColumn = 4,
    .nLastButOneColumn = 6,
    .aCaptures = {{+1, kEpWhiteAbove}, {-1, kEpWhiteBelow}},
    .aRecords = {{+1, kEpBlackBelow}, {-1, kEpBlackAbove}},
};
constexpr PawnRules kBlackPawn{
    .bWhite = false,
    .nForward = -1,
    .nStartColumn = 6,
    .nEpColumn = 3,
    .nLastButOneColumn = 1,
    .aCaptures = {{+1, kEpBlackAbove}, {-1, kEpBlackBelow}},
    .aRecords = {{+1, kEpWhiteBelow}, {-1, kEpWhiteAbove}},
};

bool RowAllows(int32_t nRow, int32_t nRowStep) {
    const int32_t r = nRow + nRowStep;
    return r >= 0 && r < kBoardFiles;
}

// The en passant form applies: the record is open and an enemy piece stands beside the pawn.
bool EnPassantApplies(const PawnRules& p, int32_t s, const PawnCapture& cap) {
    if (ColumnOf(s) != p.nEpColumn || !IsEnPassantOpen(cap.nRecord, s)) return false;
    ProbeSquareForMove(s + kBoardFiles * cap.nRowStep);
    return ProbeFoundEnemy(p.bWhite);
}

// True when the last probe found the held pawn itself.
bool HeldPawnFound() {
    return bProbeOccupied && bProbeIsSelf;
}

void PromotionIfLanded(const PawnRules& p, int32_t s, int32_t t, bool bLanded) {
    if (bLanded && ColumnOf(s) == p.nLastButOneColumn) {
        bPromotionPending = 1;
        nPromotionSquare = t;
    }
}

void ShowPawn(const PawnRules& p, int32_t s, Hwnd hwnd) {
    const int32_t nStep = s + p.nForward;
    ProbeSquareForMove(nStep);
    if (!bProbeOccupied) {
        LightTarget(nStep, hwnd);
        const int32_t nDouble = nStep + p.nForward;
        if (ColumnOf(s) == p.nStartColumn) {
            ProbeSquareForMove(nDouble);
            if (!bProbeOccupied) LightTarget(nDouble, hwnd);
        }
    }
    for (const PawnCapture& cap : p.aCaptures) {
        if (!RowAllows(RowOf(s), cap.nRowStep)) continue;
        const int32_t t = nStep + kBoardFiles * cap.nRowStep;
        if (EnPassantApplies(p, s, cap)) {
            // Nothing is drawn on the victim's square; its slot is kept there.
            aCaptureSlot[s + kBoardFiles * cap.nRowStep] = nProbeSlot;
            LightTarget(t, hwnd);
            continue;
        }
        ProbeSquareForMove(t);
        if (ProbeFoundEnemy(p.bWhite)) LightProbedVictim(t, hwnd);
    }
}

void ClearPawn(const PawnRules& p, int32_t s, Hwnd hwnd) {
    const int32_t nStep = s + p.nForward, nDouble = nStep + p.nForward;
    if (aTargetMap[nStep]) {
        RepaintVisitedSquare(nStep, hwnd);
        PromotionIfLanded(p, s, nStep, HeldPawnFound());
        aTargetMap[nStep] = 0;
    }
    if (ColumnOf(s) == p.nStartColumn && aTargetMap[nDouble]) {
        RepaintVisitedSquare(nDouble, hwnd);
        if (HeldPawnFound()) {
            for (const PawnRecord& rec : p.aRecords) {
                const int32_t c = nDouble + kBoardFiles * rec.nRowStep;
                if (!RowAllows(RowOf(s), rec.nRowStep)) continue;
                ProbeSquareForMove(c);
                if (ProbeFoundEnemy(p.bWhite)) MakeEnPassantRecord(rec.nRecord, c);
            }
        }
        aTargetMap[nDouble] = 0;
    }
    for (const PawnCapture& cap : p.aCaptures) {
        if (!RowAllows(RowOf(s), cap.nRowStep)) continue;
        const int32_t t = nStep + kBoardFiles * cap.nRowStep;
        if (!aTargetMap[t]) continue;
        if (EnPassantApplies(p, s, cap)) {
            const int32_t v = s + kBoardFiles * cap.nRowStep;
            ProbeSquareForMove(t);
            DrawSquareTile(t, hwnd);
            if (HeldPawnFound()) {
                CaptureToTray(v, hwnd);
                DrawSquareTile(v, hwnd);
            }
        } else {
            RepaintVisitedSquare(t, hwnd);
            if (HeldPawnFound()) {
                CaptureToTray(t, hwnd);
                PromotionIfLanded(p, s, t, true);
            }
        }
        aTargetMap[t] = 0;
    }
}

void Pawn(const PawnRules& p, Hwnd hwnd) {
    const int32_t s = PassSquare();
    if (s < 0 || ColumnOf(s) == 0 || ColumnOf(s) == kBoardFiles - 1) return;
    if (bShowTargets)
        ShowPawn(p, s, hwnd);
    else
        ClearPawn(p, s, hwnd);
}

}  // namespace

void WhitePawnTargets(Hwnd hwnd) {
    Pawn(kWhitePawn, hwnd);
}
void BlackPawnTargets(Hwnd hwnd) {
    Pawn(kBlackPawn, hwnd);
}

}  // namespace talvenor
