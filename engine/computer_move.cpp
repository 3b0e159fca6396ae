// SPDX-License-Identifier: GPL-3.0-or-later
// ChooseComputerMove: each phase walks Black's pieces in slot order and takes the first move that
// meets its condition. Every candidate is tried on a copy of the board first: the pin walk can
// miss a pin, and a move that leaves the black king attacked is passed over for the next one.
#include "engine/computer_move.h"

#include <algorithm>

#include "board/board_state.h"
#include "board/probes.h"
#include "board/slots.h"
#include "diag/log.h"
#include "engine/attack_maps.h"
#include "engine/engine_state.h"
#include "engine/legal_moves.h"
#include "engine/pins.h"
#include "engine/random_draws.h"
#include "menu_ids/command_ids.h"
#include "platform/translation.h"
#include "rules/rules_state.h"

namespace talvenor {

namespace {

constexpr int kFirstBlackSlot = 8;
constexpr int kLastPlayableSlot = kPlayableSlotCount - 1;
constexpr int kLevelCount = 10;
constexpr int kLevelWithoutMark = 2;
constexpr int32_t kPhaseDraws = 11;  // the capture, check and safe phases draw mod 11
constexpr int32_t kOpeningCounterCap = 9;
constexpr int32_t kOpeningMoves = 5;       // the opening phase runs while the counter is below this
constexpr int32_t kStartSlotDraws = 32;    // the random start draws a slot mod 32
constexpr int32_t kStartRedrawAbove = 25;  // early in a game a higher slot is drawn again...
constexpr int32_t kStartRedraws = 8;       // ... mod 8, which always misses Black's slots
constexpr int kRandomStartTries = 3;

// Whether a phase runs at a level: never (and nothing is drawn), always, or when the draw mod 11
// is below or above a bound.
struct DrawRule {
    enum When { kNever, kAlways, kBelow, kAbove } eWhen;
    int32_t nBound;
};
using LevelRules = DrawRule[kLevelCount];
constexpr DrawRule kNo{DrawRule::kNever, 0}, kYes{DrawRule::kAlways, 0};
constexpr DrawRule kBelow2{DrawRule::kBelow, 2}, kBelow10{DrawRule::kBelow, 10};
constexpr DrawRule kAbove4{DrawRule::kAbove, 4}, kAbove5{DrawRule::kAbove, 5};
// By level 1 to 10.
constexpr LevelRules kCaptureRules = {kNo,     kNo,      kBelow2,  kAbove4, kAbove4,
                                      kAbove4, kBelow10, kBelow10, kAbove4, kBelow10};
constexpr LevelRules kCheckRules = {kNo,     kNo,     kNo,     kNo,  kAbove5,
                                    kAbove5, kAbove5, kAbove5, kYes, kYes};
constexpr LevelRules kSafeRules = {kNo, kNo, kNo, kAbove4, kAbove4, kYes, kYes, kYes, kYes, kYes};

// Draws for the level's rule when it asks for a draw; whether the phase runs.
bool PhaseRuns(const LevelRules& rules, int nLevel) {
    const DrawRule& rule = rules[nLevel - 1];
    if (rule.eWhen == DrawRule::kNever) return false;
    const int32_t r = DrawNumber() % kPhaseDraws;
    switch (rule.eWhen) {
        case DrawRule::kBelow:
            return r < rule.nBound;
        case DrawRule::kAbove:
            return r > rule.nBound;
        default:
            return true;
    }
}

// The slot's target map, or an empty one for a slot that has none.
const SquareMap& TargetsOf(int nSlot) {
    static const SquareMap kNone{};
    if (!HasSlotTargetMap(nSlot) || IsWhiteSlot(nSlot)) return kNone;
    SelectBlackSlotTargets(nSlot);
    return *pBlackSlotTargets;
}

// Not an empty square White attacks; a capture is always safe in this sense.
bool IsSafe(int32_t t) {
    return aWhiteThreatMap[t] == 0;
}
bool IsSafeAndUnguarded(int32_t t) {
    return aWhiteThreatMap[t] == 0 && aWhiteDefendedMap[t] == 0;
}

// Chooses (slot, t), unless the move would leave the black king attacked.
bool Choose(int nSlot, int32_t t) {
    if (!IsMoveLegal(nSlot, t)) return false;
    nChosenSquare = t;
    return true;
}

// Chooses the piece without a square: the turn sends it to the lowest square of its target map.
// A piece with no square there (its only move an en passant capture) is left out.
bool ChooseWithoutSquare(int nSlot) {
    const int32_t t = LowestBlackTarget(nSlot);
    if (t < 0 || !IsMoveLegal(nSlot, t)) return false;
    nChosenSquare = -1;
    return true;
}

// Chooses (slot, t) with the first target t that passes the test.
template <typename Test>
bool ChooseFirstTarget(int nSlot, Test test) {
    const SquareMap& targets = TargetsOf(nSlot);
    for (int32_t t = 0; t < kSquareCount; ++t)
        if (targets[t] && test(t) && Choose(nSlot, t)) return true;
    return false;
}

// A pinned piece's move: its first target that takes the pinner or stays on the pinning line.
bool ChoosePinnedMove(int nSlot) {
    const int32_t nPinner = nPinnerSquare;
    const int nPinnerPiece = nPinnerSlot;
    const bool bChosen = ChooseFirstTarget(
        nSlot, [&](int32_t t) { return t == nPinner || IsOnPinRay(nPinnerPiece, t, nSlot); });
    if (bChosen) bRecordPinRay = 0;
    return bChosen;
}

// The first movable black piece from slot nFrom (the king left out) for which choose() chose a
// move; -1 when none did.
template <typename Choice>
int FirstMovable(int nFrom, Choice choose) {
    for (int nSlot = nFrom; nSlot <= kLastPlayableSlot; ++nSlot) {
        if (nSlot == kSlotBlackKing || !abBlackMovable[nSlot]) continue;
        if (choose(nSlot)) return nSlot;
    }
    return -1;
}

// Unpinned pieces by the test; pinned ones make their pinned move when bPinnedMove, else none.
template <typename Choice>
auto PinAware(Choice chooseUnpinned, bool bPinnedMove) {
    return [=](int nSlot) {
        if (IsBlackPiecePinned(nSlot)) return bPinnedMove && ChoosePinnedMove(nSlot);
        return chooseUnpinned(nSlot);
    };
}

// Counts the computer's move; at levels 3 to 10 its first four moves are not counted.
void CountMove(int nLevel) {
    nOpeningCounter = std::min(nOpeningCounter + 1, kOpeningCounterCap);
    if (nLevel >= 3 && nOpeningCounter >= 1 && nOpeningCounter <= 4) --nOpeningCounter;
}

// A white piece taken: a defended one as the two values allow, an undefended one by any piece
// but the one moved last.
bool ChooseCapture(int nSlot) {
    return ChooseFirstTarget(nSlot, [nSlot](int32_t t) {
        if (!aBlackTakesMap[t]) return false;
        if (aWhiteDefendedMap[t]) return MayTakeDefended(nSlot, t);
        return nSlot != nLastComputerSlot;
    });
}

// A safe, unguarded square from which the piece would attack the white king.
bool ChooseCheck(int nSlot) {
    if (nSlot == nLastComputerSlot) return false;
    MarkCheckingSquares(nSlot);
    return ChooseFirstTarget(
        nSlot, [](int32_t t) { return aCheckingSquares[t] && IsSafeAndUnguarded(t); });
}

// An empty square White attacks.
bool ChooseThreatened(int nSlot) {
    return ChooseFirstTarget(nSlot, [](int32_t t) { return aWhiteThreatMap[t] != 0; });
}

bool ChooseSafe(int nSlot) {
    return ChooseFirstTarget(nSlot, IsSafe);
}

bool ChooseSafeUnlessMovedLast(int nSlot) {
    return nSlot != nLastComputerSlot && ChooseSafe(nSlot);
}

// Only the highest-numbered black piece White can take is tried.
int RescuePhase() {
    SlotFlags abThreatened{};
    for (int32_t t = 0; t < kSquareCount; ++t) {
        if (!aWhiteTakesMap[t]) continue;
        ProbeSquareForMove(t);
        if (bProbeOccupied) abThreatened[nProbeSlot] = 1;
    }
    int nSlot = -1;
    for (int s = kLastPlayableSlot; s >= kFirstBlackSlot && nSlot < 0; --s)
        if (abThreatened[s]) nSlot = s;
    if (nSlot < 0 || nSlot == kSlotBlackKing || !abBlackMovable[nSlot] || IsBlackPiecePinned(nSlot))
        return -1;
    return ChooseFirstTarget(nSlot, IsSafeAndUnguarded) ? nSlot : -1;
}

// The slot the later scans start from.
int RandomStart() {
    int nTries = kRandomStartTries;
    int32_t v = 0;
    while (nTries > 0) {
        v = DrawNumber() % kStartSlotDraws;
        if (v < kFirstBlackSlot) v = 2 * v;
        if (v > kStartRedrawAbove && nOpeningCounter < kOpeningCounterCap)
            v = NextNumber() % kStartRedraws;
        if (abCaptured[v] || v < kFirstBlackSlot)
            --nTries;
        else
            nTries = 0;
    }
    return v;
}

// The black king to the lowest square it may go to safely.
int KingMove() {
    if (!abBlackMovable[kSlotBlackKing]) return -1;
    ComputeBlackKingEscapes();
    for (int32_t t = 0; t < kSquareCount; ++t)
        if (aBlackKingEscapeMap[t] && Choose(kSlotBlackKing, t)) return kSlotBlackKing;
    return -1;
}

// The phases that start their scan at a random slot, then the king.
int LatePhases(int nLevel) {
    const int v = RandomStart();
    const auto withoutSquare = PinAware(ChooseWithoutSquare, true);
    int nSlot = -1;
    if (nLevel == 1) {
        nSlot = FirstMovable(v, PinAware(ChooseThreatened, false));
        if (nSlot < 0) nSlot = FirstMovable(kFirstBlackSlot, PinAware(ChooseThreatened, false));
    } else if (PhaseRuns(kSafeRules, nLevel)) {
        nSlot = FirstMovable(kFirstBlackSlot, PinAware(ChooseSafe, false));
        if (nSlot < 0) nSlot = FirstMovable(v, withoutSquare);
    }
    if (nSlot < 0) nSlot = FirstMovable(v, PinAware(ChooseSafeUnlessMovedLast, false));
    if (nSlot < 0) nSlot = FirstMovable(kFirstBlackSlot, withoutSquare);
    if (nSlot < 0) nSlot = KingMove();
    return nSlot;
}

}  // namespace

int32_t LowestBlackTarget(int nSlot) {
    const SquareMap& targets = TargetsOf(nSlot);
    for (int32_t t = 0; t < kSquareCount; ++t)
        if (targets[t]) return t;
    return -1;
}

int ChooseFirstLegalMove(const char* pszWhy) {
    LegalMove move;
    if (!FindFirstLegalMove(false, move, false)) return -1;
    WriteLog("%s; slot %i goes to %i", pszWhy, move.nSlot, int(move.nTo));
    nChosenSquare = move.nTo;
    return move.nSlot;
}

int DifficultyLevel(const Menu* pMenu) {
    for (int n = 1; n <= kLevelCount; ++n)
        if (IsMenuChecked(pMenu, kCmdLevel1 + uint32_t(n - 1))) return n;
    return kLevelWithoutMark;
}

int ChooseComputerMove(Hwnd hwnd, const Menu* pMenu) {
    nChosenSquare = -1;
    abBlackMovable.fill(0);
    aBlackTakesMap.fill(0);
    aWhiteThreatMap.fill(0);
    aWhiteDefendedMap.fill(0);
    aWhiteTakesMap.fill(0);
    ComputeWhiteAttacks();
    ComputeBlackAttacks();
    nPinnerSquare = nPinnerSlot = -1;
    bRecordPinRay = 1;

    const int nLevel = DifficultyLevel(pMenu);
    CountMove(nLevel);
    int nSlot = -1;
    if (PhaseRuns(kCaptureRules, nLevel))
        nSlot = FirstMovable(kFirstBlackSlot, PinAware(ChooseCapture, true));
    if (nSlot < 0 && nLevel != 1) nSlot = RescuePhase();
    if (nSlot < 0 && nOpeningCounter < kOpeningMoves) nSlot = TryOpeningMove();
    if (nSlot < 0 && PhaseRuns(kCheckRules, nLevel))
        nSlot = FirstMovable(kFirstBlackSlot, PinAware(ChooseCheck, true));
    if (nSlot < 0) nSlot = LatePhases(nLevel);
    if (nSlot >= 0) return nSlot;

    // The phases found nothing the pin walk allows; a move the exact test allows still counts.
    bRecordPinRay = 0;
    nSlot = ChooseFirstLegalMove("No phase chose a move");
    if (nSlot >= 0) return nSlot;
    MessageBox(hwnd, N_("Stalemate!"), N_("GAME OVER!"), kMbOk | kMbIconExclamation);
    bGameOver = 1;
    PostMessage(hwnd, kWmCommand, kCmdRestartGame, 1);
    return -1;
}

}  // namespace talvenor
