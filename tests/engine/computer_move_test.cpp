// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's choice of move with its draws fixed: how often the capture phase runs at each
// level, which defended pieces it takes, the rescue of the highest threatened piece, the opening
// moves tried once a game, the check phase, level 1's taste for attacked squares, the king moving
// last, pinned pieces kept on their line (and a pin the walk misses), and stalemate.
#include "engine/computer_move.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/slots.h"
#include "engine/attack_maps.h"
#include "engine/engine_state.h"
#include "engine/legal_moves.h"
#include "engine/pins.h"
#include "engine/random_draws.h"
#include "rules/en_passant.h"
#include "rules/rules_state.h"
#include "support/fixed_draws.h"
#include "support/game_fixture.h"
#include "support/positions.h"

namespace talvenor {
namespace {

using Move = std::pair<int, int>;  // from square, to square
constexpr Move kNoMove{-1, -1};
constexpr int kMaxLevel = 10;
constexpr int kPhaseDraws = 11;
constexpr int kSlotDraws = 32;

class ComputerMove : public GameFixture {
  protected:
    // What a game's first choice starts from, the position on the board aside.
    static void FirstChoiceOfTheGame() {
        nOpeningCounter = 0;
        anOpeningTried.fill(kOpeningNotTried);
        nLastComputerSlot = -1;
    }

    // The move ChooseComputerMove makes, as the computer's turn plays it: a choice without a
    // square goes to the lowest square of the piece's target map.
    Move Choose() {
        ClearBlackSlotTargets();
        ComputeBlackAttacks();
        const int nSlot = ChooseComputerMove(hwnd, ChessMenu());
        if (nSlot < 0) return kNoMove;
        const int32_t nTo = nChosenSquare >= 0 ? nChosenSquare : LowestBlackTarget(nSlot);
        return {ScanSquareOfSlot(nSlot), nTo};
    }

    // The first choice of a game at the level with every draw giving n.
    Move ChooseAt(int nLevel, int32_t n) {
        SetLevel(nLevel);
        FirstChoiceOfTheGame();
        FixedDraws::Always(n);
        return Choose();
    }

    FixedDraws draws;
};

TEST_F(ComputerMove, CapturePhaseRunsOnTheLevelsShareOfDraws) {
    // Out of the eleven draws 0-10: never at levels 1 and 2, r < 2 at level 3, r > 4 at levels
    // 4, 5, 6 and 9, r < 10 at levels 7, 8 and 10.
    constexpr int kCaptures[kMaxLevel] = {0, 0, 2, 6, 6, 6, 10, 10, 6, 10};
    for (int nLevel = 1; nLevel <= kMaxLevel; ++nLevel) {
        SetLevel(nLevel);
        PlaceDiagram(kRookAndKnight);
        int nTaken = 0;
        for (int32_t r = 0; r < kPhaseDraws; ++r) {
            FirstChoiceOfTheGame();
            FixedDraws::Always(r);
            if (Choose() == Move{31, 27}) ++nTaken;
        }
        EXPECT_EQ(nTaken, kCaptures[nLevel - 1]) << "level " << nLevel;
    }
}

TEST_F(ComputerMove, DrawsWithinOneSecondAgree) {
    static int64_t nNow = 1000;
    drawSource = DrawSource{[] { return nNow; }, kStandardDraws.pSeed, kStandardDraws.pNext};
    const int32_t nFirst = DrawNumber();
    EXPECT_EQ(DrawNumber(), nFirst);
    EXPECT_NE(NextNumber(), nFirst) << "the generator's second number";
    ++nNow;
    EXPECT_NE(DrawNumber(), nFirst);
}

struct DefendedCase {
    int nMover;   // black slot
    int nVictim;  // white slot on square 27
    bool bMay;
};

TEST_F(ComputerMove, MayTakeDefendedByTheValueOfThePieces) {
    const DefendedCase kCases[] = {
        {8, 0, true},    {8, 28, true},                    // a pawn takes anything
        {22, 0, false},  {22, 20, true},                   // a knight from a knight up
        {72, 24, true},                                    // a promoted knight too
        {26, 20, false}, {26, 24, true},  {26, 16, true},  // a bishop from a bishop up
        {18, 16, false}, {18, 28, true},  {88, 32, true},  // a rook only a queen
        {29, 0, false},  {29, 28, false}, {40, 0, false},  // the queen never
        {31, 0, false},                                    // nor the king
    };
    for (const DefendedCase& c : kCases) {
        PlaceOnly({{kSlotWhiteKing, 32}, {kSlotBlackKing, 7}, {c.nVictim, 27}, {c.nMover, 63}});
        EXPECT_EQ(MayTakeDefended(c.nMover, 27), c.bMay) << c.nMover << " takes " << c.nVictim;
    }
}

// Positions at level 10 with every draw 0 (the capture phase runs), and whether the move is the
// one chosen.
struct CaptureCase {
    const char* pszName;
    const char* pszDiagram;
    int nLastMoved;  // square of the piece the computer moved last, -1 for none
    Move move;
    bool bChosen;
};

const CaptureCase kCaptureCases[] = {
    {"RookTakesADefendedQueen",
     ".......k"
     "........"
     "..P....."
     "...Q...r"
     "K......."
     "........"
     "........"
     "........",
     -1,
     {31, 27},
     true},
    {"RookLeavesADefendedRook",
     ".......k"
     "........"
     "..P....."
     "...R...r"
     "K......."
     "........"
     "........"
     "........",
     -1,
     {31, 27},
     false},
    {"QueenLeavesADefendedPawn",
     ".......k"
     "........"
     "..P....."
     "...P...q"
     "K......."
     "........"
     "........"
     "........",
     -1,
     {31, 27},
     false},
    {"PawnTakesADefendedQueen",
     ".......k"
     "........"
     "..P....."
     "...Q...."
     "K...p..."
     "........"
     "........"
     "........",
     -1,
     {36, 27},
     true},
    {"LastMovedPieceLeavesAnUndefendedKnight", kRookAndKnight, 31, {31, 27}, false},
    {"AnotherPieceTakesWhatTheLastMovedLeaves",
     ".......k"
     "........"
     "........"
     "...N...r"
     "K......."
     "........"
     "......b."
     "........",
     31,
     {54, 27},
     true},
    // The rook on 2 is pinned to its king on 0 by the rook on 7: it steps along the line though
    // that takes nothing, before the bishop could take the knight.
    {"PinnedPieceMovesAlongItsLine",
     "k.r....R"
     "........"
     "........"
     "...N...."
     "........"
     "........"
     "......b."
     "K.......",
     -1,
     {2, 1},
     true},
};

class CapturePhase : public ComputerMove, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CapturePhase, ChoosesByDefenceAndLastMove) {
    const CaptureCase& c = GetParam();
    SetLevel(10);
    PlaceDiagram(c.pszDiagram);
    FirstChoiceOfTheGame();
    if (c.nLastMoved >= 0) nLastComputerSlot = SlotOn(c.nLastMoved);
    FixedDraws::Always(0);
    EXPECT_EQ(Choose() == c.move, c.bChosen);
}

INSTANTIATE_TEST_SUITE_P(Positions, CapturePhase, ::testing::ValuesIn(kCaptureCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

// The knight on 63 (slot 22) and the pawn on 22 (slot 10) are both threatened; the rook on 31 is
// where the later phases start when the random start draws 18.
constexpr const char* kKnightAndPawnThreatened =
    ".......k"
    "........"
    "......p."
    ".....P.r"
    "K....P.."
    "........"
    "........"
    "R......n";

TEST_F(ComputerMove, RescueLooksOnlyAtTheHighestThreatenedPiece) {
    SetLevel(2);
    PlaceDiagram(kKnightAndPawnThreatened);
    ASSERT_EQ(SlotOn(63), 22);
    ASSERT_EQ(SlotOn(22), 10);
    FirstChoiceOfTheGame();
    FixedDraws::Always(18);
    EXPECT_EQ(Choose(), (Move{63, 53})) << "the knight goes to its safe, unguarded square";

    // With 53 attacked too the knight has nowhere to go, and the pawn is not looked at.
    PlaceDiagram(
        ".......k"
        "........"
        "......p."
        ".....P.r"
        "K....P.."
        "....P..."
        "........"
        "R......n");
    FirstChoiceOfTheGame();
    EXPECT_EQ(Choose(), (Move{31, 15})) << "a later phase moves the rook";
}

// The four opening options, each drawn with the start position on the board at level 3.
TEST_F(ComputerMove, OpeningOptionsOfTheStartPosition) {
    const Move kOptions[] = {{30, 28}, {38, 36}, {15, 21}, {55, 45}};
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(ChooseAt(3, k), kOptions[k]) << "draw " << k;
}

// The maps the opening phase reads, as the computer's choice prepares them.
void PrepareMaps() {
    ClearBlackSlotTargets();
    for (SquareMap* p : {&aBlackTakesMap, &aWhiteThreatMap, &aWhiteDefendedMap, &aWhiteTakesMap})
        p->fill(0);
    ComputeWhiteAttacks();
    ComputeBlackAttacks();
}

TEST_F(ComputerMove, OpeningOptionIsTriedOnceAGame) {
    PrepareMaps();
    FixedDraws::Then({0});
    EXPECT_EQ(TryOpeningMove(), 11);
    EXPECT_EQ(nChosenSquare, 28);
    EXPECT_EQ(anOpeningTried[0], 0);

    // The pawn still stands on 30, but option 0 has been drawn: nothing, at once.
    const int nTaken = FixedDraws::Taken();
    nChosenSquare = -1;
    FixedDraws::Then({0});
    EXPECT_EQ(TryOpeningMove(), -1);
    EXPECT_EQ(nChosenSquare, -1);
    EXPECT_EQ(FixedDraws::Taken(), nTaken + 1);

    FixedDraws::Then({1});
    EXPECT_EQ(TryOpeningMove(), 12);
    EXPECT_EQ(nChosenSquare, 36);
}

TEST_F(ComputerMove, OpeningChainGoesOnPastAnAttackedSquareButNotRound) {
    Shift(25, 27);  // a white pawn on 27 attacks 36
    PrepareMaps();
    FixedDraws::Then({1});
    EXPECT_EQ(TryOpeningMove(), 22) << "option 1 is attacked, option 2 is played";
    EXPECT_EQ(nChosenSquare, 21);

    // With 21 and 45 attacked a chain from option 2 ends empty, though option 0 would do.
    Shift(8, 11);   // a white knight on 11 attacks 21
    Shift(49, 52);  // a white pawn on 52 attacks 45
    PrepareMaps();
    anOpeningTried.fill(kOpeningNotTried);
    FixedDraws::Then({2});
    EXPECT_EQ(TryOpeningMove(), -1);
    EXPECT_EQ(anOpeningTried[2], 2);
}

// The black rook on 14 can check the white king on 32 from 8 or 38; 6 is its first safe square.
constexpr const char* kRookCanCheck =
    "........"
    "......r."
    "........"
    "........"
    "K......."
    "........"
    "........"
    ".......k";
// A white knight on 18 attacks 8 (and 1, 3, 12, 24, 28, 33, 35).
constexpr const char* kRookCanCheckKnightGuards =
    "........"
    "......r."
    "..N....."
    "........"
    "K......."
    "........"
    "........"
    ".......k";

struct CheckCase {
    const char* pszName;
    const char* pszDiagram;
    int nLevel;
    int32_t nDraw;
    bool bRookMovedLast;
    Move move;
};

const CheckCase kCheckCases[] = {
    {"AlwaysAtLevel9", kRookCanCheck, 9, 0, false, {14, 8}},
    {"AttackedCheckingSquareIsPassedOver", kRookCanCheckKnightGuards, 9, 0, false, {14, 38}},
    {"NotByThePieceMovedLast", kRookCanCheck, 9, 0, true, {14, 6}},
    {"Level5WhenTheDrawIsAbove5", kRookCanCheck, 5, 6, false, {14, 8}},
    {"Level5NotWhenItIs5", kRookCanCheck, 5, 5, false, {14, 6}},
    {"NeverAtLevel4", kRookCanCheck, 4, 6, false, {14, 6}},
    {"Level1PrefersAnAttackedSquare", kRookCanCheckKnightGuards, 1, 0, false, {14, 8}},
    {"Level1WithoutOneTakesASafeSquare", kRookCanCheck, 1, 0, false, {14, 6}},
    {"Level2DoesNotSeekAttackedSquares", kRookCanCheckKnightGuards, 2, 0, false, {14, 6}},
};

class CheckPhase : public ComputerMove, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckPhase, ChoosesTheMove) {
    const CheckCase& c = GetParam();
    SetLevel(c.nLevel);
    PlaceDiagram(c.pszDiagram);
    FirstChoiceOfTheGame();
    if (c.bRookMovedLast) nLastComputerSlot = SlotOn(14);
    FixedDraws::Always(c.nDraw);
    EXPECT_EQ(Choose(), c.move);
}

INSTANTIATE_TEST_SUITE_P(Positions, CheckPhase, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

// Every level, every draw of a slot: the move chosen in the position.
template <typename Check>
void ForEveryLevelAndDraw(Check check) {
    for (int nLevel = 1; nLevel <= kMaxLevel; ++nLevel)
        for (int32_t n = 0; n < kSlotDraws; ++n) check(nLevel, n);
}

struct EveryChoiceCase {
    const char* pszName;
    const char* pszDiagram;
    int nFrom;          // the piece that moves, every time
    const char* pszTo;  // the squares it may go to
};

const EveryChoiceCase kEveryChoiceCases[] = {
    // The pawn moves; the king stays while another piece can move.
    {"KingStaysWhileAPawnCanMove",
     "......p."
     "........"
     "........"
     "........"
     "K......."
     "........"
     "........"
     ".......k",
     6, "5 4"},
    // Castling would be allowed, but the rook is the one that moves.
    {"NeverCastles",
     "........"
     "........"
     "........"
     "........"
     "K......k"
     "........"
     "........"
     ".......r",
     63, "47 55 56 57 58 59 60 61 62"},
    // Its pawn blocked, the king moves to its one safe square 55 (54 is attacked by the pawn).
    {"KingMovesWhenNothingElseCan",
     "........"
     "........"
     "........"
     "........"
     "K......."
     "........"
     "........"
     ".....Ppk",
     63, "55"},
    // The rook on 2 pinned by the rook on 7 moves along column 0 or takes the pinner.
    {"PinnedRookStaysOnItsLine",
     "k.r....R"
     "........"
     "........"
     "........"
     "........"
     "........"
     "........"
     "K.......",
     2, "1 3 4 5 6 7"},
};

class EveryChoice : public ComputerMove, public ::testing::WithParamInterface<EveryChoiceCase> {};

TEST_P(EveryChoice, AtEveryLevelAndDraw) {
    const EveryChoiceCase& c = GetParam();
    const std::string allowed = std::string(" ") + c.pszTo + " ";
    ForEveryLevelAndDraw([&](int nLevel, int32_t n) {
        SetLevel(nLevel);
        PlaceDiagram(c.pszDiagram);
        const Move move = ChooseAt(nLevel, n);
        EXPECT_EQ(move.first, c.nFrom) << "level " << nLevel << ", draw " << n;
        EXPECT_NE(allowed.find(" " + std::to_string(move.second) + " "), std::string::npos)
            << "level " << nLevel << ", draw " << n << ": to " << move.second;
    });
}

INSTANTIATE_TEST_SUITE_P(Positions, EveryChoice, ::testing::ValuesIn(kEveryChoiceCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(ComputerMove, PawnWhoseOnlyMoveIsEnPassantIsNotChosenWithoutASquare) {
    // The black pawn on 35 is blocked by the bishop on 34; its only move is taking the pawn that
    // has just come to 27 en passant, which no target map holds. The rook on 7 can move.
    constexpr const char* kOnlyEnPassant =
        ".......r"
        "........"
        "........"
        "...P...."
        "K.Bp...."
        "........"
        "........"
        ".......k";
    ForEveryLevelAndDraw([&](int nLevel, int32_t n) {
        SetLevel(nLevel);
        PlaceDiagram(kOnlyEnPassant);
        MakeEnPassantRecord(kEpBlackBelow, 35);
        AgeEnPassantRecords();
        const Move move = ChooseAt(nLevel, n);
        EXPECT_EQ(move.first, 7) << "level " << nLevel << ", draw " << n;
        EXPECT_TRUE(move.second >= 0 && move.second < kSquareCount) << move.second;
    });
}

TEST_F(ComputerMove, PinTheWalkMissesIsNeverBroken) {
    // The knight on 60 (slot 22) is pinned to the king on 63 by the rook on 56, the knight on 36
    // (slot 23) by the bishop on 0. Once the first has been asked about its line, the rook's walk
    // stops at it and the second counts as free: it could take the pawn on 19.
    const std::vector<std::pair<int, int>> kTwoPins = {{kSlotBlackKing, 63},
                                                       {22, 60},
                                                       {23, 36},
                                                       {8, 6},
                                                       {16, 56},
                                                       {24, 0},
                                                       {30, 47},
                                                       {20, 52},
                                                       {0, 19}};
    PlaceOnly(kTwoPins);
    PrepareMaps();
    bRecordPinRay = 1;
    ASSERT_TRUE(IsBlackPiecePinned(22));
    IsOnPinRay(16, 45, 22);
    ASSERT_FALSE(IsBlackPiecePinned(23)) << "the walk misses the bishop's pin";

    ForEveryLevelAndDraw([&](int nLevel, int32_t n) {
        SetLevel(nLevel);
        PlaceOnly(kTwoPins);
        const Move move = ChooseAt(nLevel, n);
        EXPECT_EQ(move.first, 6) << "only the pawn may move; level " << nLevel << ", draw " << n;
    });
}

TEST_F(ComputerMove, NoMoveAtAllIsStalemate) {
    // The queen on 46 covers 54, 55 and 62; the black king on 63 is not in check.
    PlaceDiagram(
        "........"
        "........"
        "........"
        "........"
        "K......."
        "......Q."
        "........"
        ".......k");
    FixedDraws::Always(0);
    const size_t nBoxes = headless::MessageBoxes().size();
    ASSERT_TRUE(headless::Posted().empty());
    EXPECT_EQ(Choose(), kNoMove);
    ASSERT_EQ(headless::MessageBoxes().size(), nBoxes + 1);
    const headless::MessageBoxCall& box = headless::MessageBoxes().back();
    EXPECT_EQ(box.text, "Stalemate!");
    EXPECT_EQ(box.caption, "GAME OVER!");
    EXPECT_EQ(box.nStyle, kMbOk | kMbIconExclamation);
    EXPECT_EQ(bGameOver, 1);
    EXPECT_EQ(bRecordPinRay, 0);
    ASSERT_EQ(headless::Posted().size(), 1u);
    EXPECT_EQ(headless::Posted()[0].wParam, kCmdRestartGame);
    EXPECT_EQ(headless::Posted()[0].lParam, 1);
}

TEST_F(ComputerMove, MenuWithoutALevelMarkPlaysLevel2) {
    for (uint32_t nCommand = kCmdLevel1; nCommand <= kCmdLevel10; ++nCommand)
        CheckMenuItem(ChessMenu(), nCommand, false);
    EXPECT_EQ(DifficultyLevel(ChessMenu()), 2);
}

}  // namespace
}  // namespace talvenor
