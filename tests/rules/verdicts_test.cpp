// SPDX-License-Identifier: GPL-3.0-or-later
// The verdicts after a move, played through the main window: refused moves taken back, checks
// announced with the "&Check" menu and its Escape Moves box, checkmate, stalemate and too little
// material ending the game, and positions where only the pin walk would end it.
#include "rules/verdicts.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "board/probes.h"
#include "dialogs/escape_box.h"
#include "engine/engine_state.h"
#include "rules/move_checks.h"
#include "support/positions.h"

namespace talvenor {
namespace {

constexpr const char* kCheck = "Check";
constexpr const char* kGameOver = "GAME OVER!";

class Verdicts : public MoveFixture {
  protected:
    void SetUp() override {
        MoveFixture::SetUp();
        HumanVsHuman();
        ForgetBoxes();
    }

    static EscapeSet Shown() {
        return {bEscapeBlock, bEscapeKingTakes, bEscapeKingMoves, bEscapeTakeAttacker};
    }
};

// Moves that leave the mover's own king attacked, each with the piece it would take.
struct RefusedMove {
    const char* pszName;
    const char* pszDiagram;
    bool bBlack;
    int nFrom, nTo;
    const char* pszText;
};

const RefusedMove kRefusals[] = {
    {"PinnedKnightTakesOffTheLine", kPinnedKnight, false, 35, 52,
     "Cannot make that move.  Your white king is in check!"},
    {"KingTakesADefendedPiece",
     "r......."
     "........"
     "........"
     "b......."
     "K......."
     "........"
     "........"
     ".......k",
     false, 32, 24, "Cannot make that move.  Your white king is in check!"},
    {"PinnedBlackBishopTakesOffTheLine", kPinnedBlackBishop, true, 37, 19,
     "Cannot make that move.  Your black king is in check!"},
    // Qd5xd1 would mate White on its back rank, but it bares the black king to the bishop on
    // a2: the move is refused, and nothing is said of the white king.
    {"BlackMoveIntoCheckThatSeemsToMateWhite",
     ".B......"
     "........"
     "........"
     "N...q..."
     "........"
     "........"
     ".P.....k"
     "KP......",
     true, 28, 24, "Cannot make that move.  Your black king is in check!"},
};

class Refusal : public Verdicts, public ::testing::WithParamInterface<RefusedMove> {};

TEST_P(Refusal, IsShownAndTheMoveTakenBackExactly) {
    const RefusedMove& c = GetParam();
    PlaceDiagram(c.pszDiagram);
    bBlackToMove = c.bBlack;
    const int nMover = SlotOn(c.nFrom), nVictim = SlotOn(c.nTo);
    ASSERT_GE(nVictim, 0);
    const Bitmap before = Screen();

    Play(c.nFrom, c.nTo);
    EXPECT_EQ(NewBoxes(), Boxes{std::string(c.pszText) + "|" + kCheck});
    EXPECT_EQ(Screen(), before) << "the position on the screen is exactly the one before";
    EXPECT_TRUE(CentredOnSquare(nMover, c.nFrom));
    EXPECT_TRUE(CentredOnSquare(nVictim, c.nTo));
    EXPECT_EQ(abCaptured[nVictim], 0);
    EXPECT_EQ(abInTray[nVictim], 0);
    EXPECT_EQ(bBlackToMove, c.bBlack);
    EXPECT_EQ(bMoveRefused, 0);
    EXPECT_EQ(bNothingToUndo, 1);
    EXPECT_NE(GetMenuState(ChessMenu(), kCmdUndoLastMove) & kMfGrayed, 0u);
    EXPECT_FALSE(CheckMenuEnabled());
    EXPECT_FALSE(RestartPosted());
    EXPECT_TRUE(AllOverlapsZero());

    // The same side moves again.
    Hold(nMover);
    EXPECT_EQ(nDragSlot, nMover);
    Release(CentreOf(nMover).first, CentreOf(nMover).second);
}

INSTANTIATE_TEST_SUITE_P(Moves, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.pszName); });

// b7xc8=Q bares the white king on h1 to the bishop on a8. Taken back inside the release, it
// leaves every counter at rest: the pawn, the rook it took and the queen reserve it would have
// become can all be picked up later.
TEST_F(Verdicts, RefusedPromotionLeavesEveryPiecePickable) {
    PlaceDiagram(
        ".......b"
        "......P."
        ".......r"
        "........"
        "....k..."
        "........"
        "........"
        "K.......");
    bBlackToMove = 0;
    const int nPawn = SlotOn(14), nRook = SlotOn(23);
    headless::QueueDialogScript([](Hwnd hdlg) { headless::PressDialogButton(hdlg, 101); });
    Play(14, 23);
    EXPECT_EQ(NewBoxes(), Boxes{"Cannot make that move.  Your white king is in check!|Check"});
    EXPECT_TRUE(CentredOnSquare(nPawn, 14));
    EXPECT_TRUE(CentredOnSquare(nRook, 23));
    EXPECT_EQ(nWhitePromotions, 0);
    EXPECT_EQ(abCaptured[32], 1);
    EXPECT_EQ(aPieces[32].nOverlap, 0) << "the queen reserve is at rest for the next promotion";
    EXPECT_TRUE(AllOverlapsZero());
    for (int nSlot : {nPawn, nRook}) {
        bBlackToMove = !IsWhiteSlot(nSlot);
        Hold(nSlot);
        EXPECT_EQ(nDragSlot, nSlot);
        Release(CentreOf(nSlot).first, CentreOf(nSlot).second);
    }
}

TEST_F(Verdicts, CheckIsAnnouncedAndTheMenuGraysWhenItEnds) {
    PlaceDiagram(kBeforeRookCheck);
    bBlackToMove = 1;
    Play(2, 0);
    EXPECT_EQ(NewBoxes(), Boxes{std::string("The white king is in check!|") + kCheck});
    EXPECT_TRUE(CheckMenuEnabled());
    EXPECT_EQ(bWhiteInCheck, 1);
    EXPECT_EQ(bWhiteWasChecked, 1);
    EXPECT_EQ(Shown(), (EscapeSet{1, 0, 1, 0}));
    EXPECT_EQ(abWhiteEscape, Shown());
    EXPECT_FALSE(RestartPosted());

    Play(25, 24);  // the rook blocks
    EXPECT_EQ(NewBoxes(), Boxes{});
    EXPECT_FALSE(CheckMenuEnabled());
    EXPECT_EQ(bWhiteInCheck, 0);
    EXPECT_EQ(Shown(), EscapeSet{});
}

TEST_F(Verdicts, MoveThatIgnoresTheCheckIsRefusedAndTheCheckShownAgain) {
    PlaceDiagram(kBeforeRookCheck);
    bBlackToMove = 1;
    Play(2, 0);
    NewBoxes();
    Play(57, 58);  // a pawn move that leaves the king in check
    EXPECT_EQ(NewBoxes(),
              Boxes{std::string("Cannot make that move.  Your white king is in check!|") + kCheck});
    EXPECT_TRUE(CentredOnSquare(SlotOn(57), 57));
    EXPECT_EQ(bBlackToMove, 0);
    EXPECT_TRUE(CheckMenuEnabled());
    EXPECT_EQ(Shown(), (EscapeSet{1, 0, 1, 0}));
}

TEST_F(Verdicts, EscapeMovesBoxShowsTheWaysOutOfTheCheck) {
    PlaceDiagram(kBeforeRookCheck);
    bBlackToMove = 1;
    Play(2, 0);
    const size_t nTexts = headless::TextOuts().size(), nDialogs = headless::Dialogs().size();
    headless::QueueDialogScript([](Hwnd hdlg) {
        const Bitmap& surface = headless::DialogSurface(hdlg);
        for (const auto& [nSlot, x, y] : {std::tuple{105, 58, 148}, std::tuple{104, 263, 148}}) {
            const Sprite& s = aPieces[nSlot];
            EXPECT_EQ(s.x, x);
            EXPECT_EQ(s.y, y);
            for (int32_t py = 0; py < s.nHeight; ++py) {
                for (int32_t px = 0; px < s.nWidth; ++px) {
                    if (s.hbmMask->Pixel(px, py) == 0) {
                        ASSERT_EQ(surface.Pixel(x + px, y + py), s.hbmImage->Pixel(px, py));
                    }
                }
            }
        }
        headless::PressDialogButton(hdlg, kIdCancel);  // Escape
    });
    Command(kCmdEscapeMoves);
    ASSERT_EQ(headless::Dialogs().size(), nDialogs + 1);
    EXPECT_EQ(headless::Dialogs().back().layout.title, "Hint");
    EXPECT_EQ(headless::Dialogs().back().nResult, kIdCancel);
    const auto& texts = headless::TextOuts();
    ASSERT_EQ(texts.size(), nTexts + 4);
    struct Line {
        int32_t x, y;
        const char* pszText;
        uint32_t nColor;
    };
    const Line kLines[] = {
        {94, 53, "A piece can block attack.", 0x000000},
        {52, 72, "The king can move by taking a piece.", 0xC0C0C0},
        {24, 91, "The king can move on to an unoccupied space.", 0x000000},
        {59, 111, "A piece can take the attacking piece.", 0xC0C0C0},
    };
    for (size_t k = 0; k < 4; ++k) {
        const headless::TextOutCall& t = texts[nTexts + k];
        EXPECT_EQ(t.text, kLines[k].pszText);
        EXPECT_EQ(t.x, kLines[k].x);
        EXPECT_EQ(t.y, kLines[k].y);
        EXPECT_EQ(t.nColor, kLines[k].nColor) << t.text;
    }
}

TEST_F(Verdicts, OnlyTakingTheAttackerLightsTheFourthLine) {
    // A black knight on 42 checks the white king boxed in on 32; only the pawn on 33 takes it.
    PlaceDiagram(
        "........"
        "........"
        "........"
        "QP.n...."
        "KP.....k"
        "BP......"
        "........"
        "........");
    bBlackToMove = 1;
    Play(27, 42);
    EXPECT_EQ(NewBoxes(), Boxes{std::string("The white king is in check!|") + kCheck});
    EXPECT_EQ(Shown(), (EscapeSet{0, 0, 0, 1}));
    const size_t nTexts = headless::TextOuts().size();
    Command(kCmdEscapeMoves);
    ASSERT_EQ(headless::TextOuts().size(), nTexts + 4);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(headless::TextOuts()[nTexts + k].nColor, k == 3 ? 0x000000u : 0xC0C0C0u) << k;
}

// Positions one move before the end, and the move that ends the game.
struct GameEnd {
    const char* pszName;
    const char* pszDiagram;
    bool bBlackMoves;
    int nFrom, nTo;
    const char* pszText;
    int32_t bGameOverExpected;
};

const GameEnd kEnds[] = {
    {"WhiteCheckmated", kBeforeWhiteMated, true, 2, 0, "The white king is in checkmate!", 0},
    {"BlackCheckmated", kBeforeBlackMated, false, 6, 7, "The black king is in checkmate!", 1},
    {"WhiteStalemated", kBeforeWhiteStalemated, true, 26, 10, "Stalemate!", 0},
    {"BlackStalemated",
     ".......k"
     "........"
     "........"
     "........"
     "K......."
     ".....Q.."
     "........"
     "........",
     false, 45, 13, "Stalemate!", 1},
    {"KingAndKnightAgainstKing",
     "........"
     "N......."
     "........"
     "........"
     "Kp.....k"
     "........"
     "........"
     "........",
     false, 32, 33, "Stalemate!", 1},
};

class GameEnds : public Verdicts, public ::testing::WithParamInterface<GameEnd> {};

TEST_P(GameEnds, AnnounceAndRestartWithoutAsking) {
    const GameEnd& c = GetParam();
    PlaceDiagram(c.pszDiagram);
    bBlackToMove = c.bBlackMoves;
    Play(c.nFrom, c.nTo);
    EXPECT_EQ(NewBoxes(), Boxes{std::string(c.pszText) + "|" + kGameOver});
    EXPECT_EQ(bGameOver, c.bGameOverExpected);
    EXPECT_EQ(headless::Sleeps().empty(), c.bGameOverExpected == 1)
        << "no pause after Black's game ends";
    ASSERT_TRUE(RestartPosted());

    headless::DeliverPosted();
    EXPECT_EQ(NewBoxes(), Boxes{}) << "no \"Restart game?\"";
    EXPECT_TRUE(IsMenuChecked(ChessMenu(), kCmdHumanVsHuman));
    EXPECT_EQ(bGameOver, 0);
    EXPECT_EQ(bBlackToMove, 0);
    for (int nSlot = 0; nSlot < kGameSlotCount; ++nSlot)
        EXPECT_TRUE(CentredOnSquare(nSlot, aStartSquare[nSlot])) << nSlot;
}

INSTANTIATE_TEST_SUITE_P(Positions, GameEnds, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(Verdicts, BlackCheckmatedByTheHumanAgainstTheComputerHandsTheTurnBack) {
    HumanVsComputer();
    ForgetBoxes();
    PlaceDiagram(kEnds[1].pszDiagram);
    Play(6, 7);
    EXPECT_EQ(NewBoxes(), Boxes{std::string("The black king is in checkmate!|") + kGameOver});
    EXPECT_EQ(bGameOver, 1);
    EXPECT_EQ(bBlackToMove, 0);
}

struct Material {
    const char* pszName;
    std::vector<std::pair<int, int>> slots;
    bool bInsufficient;
};

TEST_F(Verdicts, InsufficientMaterial) {
    const Material kRows[] = {
        {"KingsOnly", {{30, 32}, {31, 39}}, true},
        {"WhiteKnight", {{30, 32}, {31, 39}, {20, 8}}, true},
        {"BlackKnight", {{30, 32}, {31, 39}, {23, 55}}, true},
        {"KnightEach", {{30, 32}, {31, 39}, {21, 48}, {22, 15}}, true},
        {"PromotedKnight", {{30, 32}, {31, 39}, {64, 8}}, false},
        {"TwoWhiteKnights", {{30, 32}, {31, 39}, {20, 8}, {21, 48}}, false},
        {"Bishop", {{30, 32}, {31, 39}, {24, 16}}, false},
        {"KnightEachAndAPawn", {{30, 32}, {31, 39}, {21, 48}, {22, 15}, {0, 1}}, false},
        {"NoBlackKing", {{30, 32}, {20, 8}}, false},
    };
    for (const Material& r : kRows) {
        PlaceOnly(r.slots);
        EXPECT_EQ(InsufficientMaterial(), r.bInsufficient) << r.pszName;
    }
}

TEST_F(Verdicts, KingsAndAPromotedKnightPlayOn) {
    PlaceOnly({{30, 32}, {31, 39}, {64, 8}, {9, 33}});
    Play(32, 33);
    EXPECT_EQ(NewBoxes(), Boxes{});
    EXPECT_FALSE(RestartPosted());
}

// Positions the pin walk alone would call the end (see support/positions.h).
TEST_F(Verdicts, WalkAloneWouldCallMateTheGameGoesOnWithACheck) {
    PlaceDiagram(kWalkFalseMate);
    bBlackToMove = 1;
    Play(18, 17);  // the pawn checks the white king on 8
    EXPECT_EQ(NewBoxes(), Boxes{std::string("The white king is in check!|") + kCheck});
    EXPECT_FALSE(RestartPosted());
    EXPECT_TRUE(CheckMenuEnabled());
    EXPECT_EQ(Shown(), EscapeSet{}) << "the box shows the ways the four tests found";
    EXPECT_EQ(bWhiteWasChecked, 1);

    const int nKnight = SlotOn(0), nPawn = SlotOn(17);
    Play(0, 17);  // the knight takes the pawn: a legal answer
    EXPECT_EQ(NewBoxes(), Boxes{});
    EXPECT_TRUE(CentredOnSquare(nKnight, 17));
    EXPECT_EQ(abCaptured[nPawn], 1);
    EXPECT_FALSE(CheckMenuEnabled());
    EXPECT_EQ(bBlackToMove, 1);
}

TEST_F(Verdicts, WalkAloneWouldCallStalemateTheGameGoesOn) {
    PlaceDiagram(kWalkFalseStalemate);
    bBlackToMove = 1;
    Play(62, 63);
    EXPECT_EQ(NewBoxes(), Boxes{});
    EXPECT_FALSE(RestartPosted());
    const int nKnight = SlotOn(16);
    Play(16, 1);
    EXPECT_TRUE(CentredOnSquare(nKnight, 1));
    EXPECT_EQ(NewBoxes(), Boxes{});
}

// Positions where the pin walk misses a pin (see the pins tests): once it has asked about the
// pin of one piece, the rook's walk stops at that piece and never reaches the second pinner.
struct MissedPin {
    const char* pszName;
    std::vector<std::pair<int, int>> slots;
    int nFrom, nTo;  // White's move
    const char* pszText;
};

const MissedPin kMissedPins[] = {
    // The knights on 60 and 36 are pinned to the king on 63 by the rook on 56 and the bishop on
    // 0; the king's squares 54, 55 and 62 are covered once the knight reaches 52.
    {"Stalemate",
     {{kSlotBlackKing, 63}, {22, 60}, {23, 36}, {16, 56}, {24, 0}, {kSlotWhiteKing, 47}, {20, 35}},
     35,
     52,
     "Stalemate!"},
    // The knight checks from 53; the rook on 55 and the knight on 36 could take it, but each is
    // pinned, and the rook on 6 covers the king's squares.
    {"Checkmate",
     {{kSlotBlackKing, 63},
      {18, 55},
      {22, 36},
      {16, 7},
      {17, 6},
      {24, 0},
      {kSlotWhiteKing, 32},
      {20, 43}},
     43,
     53,
     "The black king is in checkmate!"},
};

class MissedPinEnds : public Verdicts, public ::testing::WithParamInterface<MissedPin> {};

TEST_P(MissedPinEnds, TheGameAsChessRequires) {
    const MissedPin& c = GetParam();
    PlaceOnly(c.slots);
    Play(c.nFrom, c.nTo);
    EXPECT_EQ(NewBoxes(), Boxes{std::string(c.pszText) + "|" + kGameOver});
    EXPECT_EQ(bGameOver, 1);
    EXPECT_TRUE(RestartPosted());
}

INSTANTIATE_TEST_SUITE_P(Positions, MissedPinEnds, ::testing::ValuesIn(kMissedPins),
                         [](const auto& info) { return std::string(info.param.pszName); });

}  // namespace
}  // namespace talvenor
