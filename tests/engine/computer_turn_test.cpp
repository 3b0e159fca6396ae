// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's turn played through the main window: its capture into the tray, its king's check
// announced before the escape, escapes the four tests miss or get wrong, a move when the pin walk
// sees none, promotion to a queen, the en passant records of its pawns, a choice without a square,
// its own checkmate of White, and nothing at all in Human vs Human.
#include "engine/computer_turn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/slots.h"
#include "engine/engine_state.h"
#include "rules/en_passant.h"
#include "rules/move_checks.h"
#include "rules/rules_state.h"
#include "support/fixed_draws.h"
#include "support/positions.h"

namespace talvenor {
namespace {

class ComputerTurnTest : public MoveFixture {
  protected:
    void SetUp() override {
        MoveFixture::SetUp();
        FixedDraws::Always(0);
        ForgetBoxes();
    }

    void SetLevel(int nLevel) {
        MoveFixture::SetLevel(nLevel);
        ForgetBoxes();
    }

    // The move is done and White is to move.
    void ExpectWhiteToMove() {
        EXPECT_EQ(bBlackToMove, 0);
        EXPECT_EQ(headless::CurrentCursorName(), "WhCursor");
        EXPECT_EQ(bWhiteInCheck + bBlackInCheck, 0);
    }

    FixedDraws draws;
    const std::string kBlackInCheck = "The black king is in check!|Check";
};

TEST_F(ComputerTurnTest, HumanVsHumanNothingHappens) {
    HumanVsHuman();
    const Bitmap before = Screen();
    bBlackToMove = 1;
    ComputerTurn(ChessMenu(), hwnd);
    EXPECT_EQ(bBlackToMove, 1);
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(nComputerMoveSlot, -1);
}

TEST_F(ComputerTurnTest, CaptureGoesToTheTrayBeforeThePieceLands) {
    SetLevel(10);
    PlaceDiagram(kRookAndKnight);
    const int nKnight = SlotOn(27), nRook = SlotOn(31);
    Play(32, 40);  // the white king steps aside; the rook takes the undefended knight
    EXPECT_EQ(NewBoxes(), Boxes{});
    EXPECT_TRUE(CentredOnSquare(nRook, 27));
    EXPECT_TRUE(CentredInCell(nKnight, aHomeCell[nKnight]));
    EXPECT_EQ(abCaptured[nKnight], 1);
    EXPECT_EQ(abInTray[nKnight], 1);
    EXPECT_EQ(nComputerCaptureSlot, nKnight);
    EXPECT_EQ(nComputerCaptureSquare, 27);
    EXPECT_EQ(nComputerMoveSlot, nRook);
    EXPECT_EQ(nComputerMoveFrom, 31);
    EXPECT_EQ(nLastComputerSlot, nRook);
    EXPECT_EQ(nHumanCaptureSlot, -1) << "the human's record keeps its own move";
    ExpectWhiteToMove();
    EXPECT_TRUE(TileShown(31, false));
    EXPECT_TRUE(AllOverlapsZero());
}

TEST_F(ComputerTurnTest, ItsKingsCheckIsAnnouncedThenItEscapes) {
    PlaceDiagram(
        ".R......"
        "........"
        "........"
        "........"
        "K......k"
        "........"
        "........"
        "........");
    Play(1, 7);  // the rook checks the black king on 39 along column 7
    EXPECT_EQ(NewBoxes(), Boxes{kBlackInCheck}) << "said once, by the computer's turn";
    EXPECT_EQ(bBlackWasChecked, 1);
    EXPECT_FALSE(CheckMenuEnabled());
    EXPECT_TRUE(CentredOnSquare(kSlotBlackKing, 30)) << "the lowest safe square";
    EXPECT_EQ(nComputerMoveSlot, kSlotBlackKing);
    EXPECT_EQ(nLastComputerSlot, -1) << "an escape is not the computer's chosen move";
    ExpectWhiteToMove();
}

TEST_F(ComputerTurnTest, EscapeTheFourTestsMissIsPlayed) {
    // The pawn's double step to 27 checks the king on 36, which has no square; only the black
    // pawn on 35 can answer, by taking it en passant, and none of the four tests sees that.
    PlaceDiagram(
        "........"
        "........"
        ".......B"
        ".P.....R"
        "...pk..."
        "R......."
        "........"
        "K.......");
    const Bitmap before = Screen();
    const int nWhitePawn = SlotOn(25), nBlackPawn = SlotOn(35);
    Play(25, 27);
    EXPECT_EQ(NewBoxes(), Boxes{kBlackInCheck});
    EXPECT_FALSE(RestartPosted());
    EXPECT_TRUE(CentredOnSquare(nBlackPawn, 26));
    EXPECT_TRUE(CentredInCell(nWhitePawn, aHomeCell[nWhitePawn]));
    EXPECT_EQ(nComputerCaptureSlot, nWhitePawn);
    EXPECT_EQ(nComputerCaptureSquare, 27);
    EXPECT_TRUE(TileShown(27, false));
    ExpectWhiteToMove();

    Command(kCmdUndoLastMove);
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(abCaptured[nWhitePawn] + abInTray[nWhitePawn], 0);
}

TEST_F(ComputerTurnTest, EscapeThatLeavesTheKingAttackedIsPassedOver) {
    // The knight on 43 checks from 53. The rook on 55 is pinned by the rook on 7, and once the
    // take-the-attacker test has met it, the walk misses the bishop's pin of the knight on 36:
    // that test offers the knight's capture, which would bare the king. The king steps to 54.
    SetLevel(3);
    PlaceOnly({{kSlotBlackKing, 63},
               {18, 55},
               {22, 36},
               {16, 7},
               {24, 0},
               {20, 43},
               {kSlotWhiteKing, 32}});
    Play(43, 53);
    EXPECT_EQ(NewBoxes(), Boxes{kBlackInCheck});
    EXPECT_TRUE(CentredOnSquare(kSlotBlackKing, 54));
    EXPECT_TRUE(CentredOnSquare(22, 36));
    EXPECT_EQ(abCaptured[20], 0);
    ExpectWhiteToMove();
}

// After its way out of check the position is judged as after any other computer move, and the
// "&Check" menu is enabled exactly while a king is in check.
struct JudgedEscape {
    const char* pszName;
    const char* pszDiagram;
    int nLevel;
    bool bWhiteWasInCheck;  // "&Check" enabled before White's move, as the computer's check left it
    int nFrom, nTo;         // White's move, which checks the black king
    std::vector<std::string> boxes;
    bool bCheckMenu;
    EscapeSet shown;  // the ways out the Escape Moves box shows
    bool bEnds;
};

void PrintTo(const JudgedEscape& c, std::ostream* os) {
    *os << c.pszName;
}

const JudgedEscape kJudgedEscapes[] = {
    // The rook on 3 checks the king on 59, which steps to 52 and uncovers the rook on 56's check
    // of the king on 63. Whichever way out Black takes, no king is in check afterwards.
    {"EscapeAfterWhitesEscapeGraysTheMenu",
     "...r...."
     "........"
     "........"
     "........"
     "........"
     "........"
     "........"
     "R..K...k",
     1,
     true,
     59,
     52,
     {"The black king is in check!|Check"},
     false,
     {},
     false},
    // The bishop checks from 41; the knight on 24 takes it and opens column 0 to the rook on 0,
    // which checks the king on 56. It can only step to 49.
    {"EscapeThatChecksWhiteIsAnnounced",
     "r......."
     "........"
     "....k..."
     "n......."
     "B......."
     "........"
     "........"
     "KP......",
     3,
     false,
     32,
     41,
     {"The black king is in check!|Check", "The white king is in check!|Check"},
     true,
     {0, 0, 1, 0},
     false},
    // The same with a pawn on 49: White is mated.
    {"EscapeThatMatesWhiteEndsTheGame",
     "r......."
     "........"
     "....k..."
     "n......."
     "B......."
     "........"
     ".P......"
     "KP......",
     3,
     false,
     32,
     41,
     {"The black king is in check!|Check", "The white king is in checkmate!|GAME OVER!"},
     true,
     {0, 0, 0, 0},
     true},
};

class JudgedEscapes : public ComputerTurnTest,
                      public ::testing::WithParamInterface<JudgedEscape> {};

TEST_P(JudgedEscapes, AsAfterAnyComputerMove) {
    const JudgedEscape& c = GetParam();
    SetLevel(c.nLevel);
    PlaceDiagram(c.pszDiagram);
    if (c.bWhiteWasInCheck) EnableMenuPopup(ChessMenu(), kPopupCheck, true);
    Play(c.nFrom, c.nTo);
    EXPECT_EQ(NewBoxes(), c.boxes);
    EXPECT_EQ(RestartPosted(), c.bEnds);
    EXPECT_NE(nComputerMoveSlot, -1) << "the computer has escaped";
    EXPECT_EQ(CheckMenuEnabled(), c.bCheckMenu);
    EXPECT_EQ((EscapeSet{bEscapeBlock, bEscapeKingTakes, bEscapeKingMoves, bEscapeTakeAttacker}),
              c.shown);
    EXPECT_EQ(bWhiteWasChecked, c.bCheckMenu && !c.bEnds);
    if (!c.bEnds) ExpectWhiteToMove();
}

INSTANTIATE_TEST_SUITE_P(Positions, JudgedEscapes, ::testing::ValuesIn(kJudgedEscapes),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(ComputerTurnTest, WhiteAnswersTheCheckAnEscapeGaveIt) {
    SetLevel(3);
    PlaceDiagram(kJudgedEscapes[1].pszDiagram);
    Play(32, 41);
    ASSERT_TRUE(CheckMenuEnabled());
    ForgetBoxes();
    Play(56, 49);  // the king steps out of the rook's check
    EXPECT_EQ(NewBoxes(), Boxes{});
    EXPECT_FALSE(CheckMenuEnabled());
    ExpectWhiteToMove();
}

TEST_F(ComputerTurnTest, MoveTheWalkCannotSeeIsPlayedNotStalemate) {
    // After the double step to 27 Black's only move is the pawn on 35 taking it en passant: no
    // target map holds it, so the phases find nothing, and the first legal move is played.
    PlaceDiagram(
        "........"
        "........"
        "........"
        ".P......"
        "..Bp...."
        ".....NK."
        "........"
        ".......k");
    const int nWhitePawn = SlotOn(25), nBlackPawn = SlotOn(35);
    Play(25, 27);
    EXPECT_EQ(NewBoxes(), Boxes{});
    EXPECT_FALSE(RestartPosted());
    EXPECT_TRUE(CentredOnSquare(nBlackPawn, 26));
    EXPECT_TRUE(CentredInCell(nWhitePawn, aHomeCell[nWhitePawn]));
    ExpectWhiteToMove();
}

TEST_F(ComputerTurnTest, PawnOnColumn0BecomesAQueenWithoutABox) {
    PlaceDiagram(kBlackPawnBeforeItsQueen);
    const int nPawn = SlotOn(9);
    const size_t nDialogs = headless::Dialogs().size();
    Play(57, 58);
    EXPECT_EQ(headless::Dialogs().size(), nDialogs);
    EXPECT_TRUE(CentredOnSquare(40, 8));
    EXPECT_TRUE(CentredInCell(nPawn, aHomeCell[nPawn]));
    EXPECT_EQ(abCaptured[40], 0);
    EXPECT_EQ(nBlackPromotions, 1);
    EXPECT_EQ(bComputerPromoted, 1);
    EXPECT_EQ(nComputerPromotedSlot, 40);
    EXPECT_EQ(nComputerMoveSlot, nPawn);
    EXPECT_EQ(nComputerMoveFrom, 9);
    ExpectWhiteToMove();
}

TEST_F(ComputerTurnTest, DoubleStepBesideAWhitePawnOpensTheRecord) {
    SetLevel(10);
    PlaceDiagram(
        "........"
        "....P..."
        "......p."
        "........"
        "K......."
        "........"
        "........"
        ".......k");
    const int nBlackPawn = SlotOn(22);
    ASSERT_EQ(nBlackPawn, 10);
    Play(32, 33);
    ASSERT_TRUE(CentredOnSquare(nBlackPawn, 20));
    EXPECT_TRUE(IsEnPassantOpen(kEpWhiteAbove, 12));
    EXPECT_EQ(anEpSquare[kEpWhiteBelow], -1) << "nothing stands on 28";

    Play(12, 21);  // White takes en passant
    EXPECT_TRUE(CentredInCell(nBlackPawn, aHomeCell[nBlackPawn]));
}

TEST_F(ComputerTurnTest, SingleStepOntoTheDoubleStepSquareOpensNone) {
    // The pawn of slot 10 stands on 21, attacked by the pawn on 12 (which the pawn on 3 guards);
    // its rescue is the single step to 20, the square its double step would have reached.
    SetLevel(2);
    PlaceOnly({{10, 21}, {0, 12}, {1, 3}, {kSlotWhiteKing, 32}, {kSlotBlackKing, 63}});
    Play(32, 33);
    ASSERT_TRUE(CentredOnSquare(10, 20));
    EXPECT_EQ(anEpSquare[kEpWhiteAbove], -1);
    EXPECT_EQ(anEpSquare[kEpWhiteBelow], -1);
}

TEST_F(ComputerTurnTest, ChoiceWithoutASquareGoesToTheLowestTarget) {
    // Both squares of the knight on 7, 13 and 22, are attacked by the queen: no phase finds a
    // safe one, and the knight is chosen without a square.
    SetLevel(10);
    PlaceDiagram(
        ".......n"
        "........"
        "....Q..."
        "........"
        "K......."
        "........"
        "........"
        ".......k");
    const int nKnight = SlotOn(7);
    Play(32, 33);
    EXPECT_EQ(nChosenSquare, -1);
    EXPECT_TRUE(CentredOnSquare(nKnight, 13));
}

TEST_F(ComputerTurnTest, ItsCheckmateOfWhiteEndsTheGame) {
    SetLevel(10);
    PlaceDiagram(
        ".P......"
        "........"
        "........"
        "........"
        ".......r"
        ".P......"
        "KP......"
        ".P.....k");
    Play(1, 2);
    EXPECT_EQ(NewBoxes(), Boxes{"The white king is in checkmate!|GAME OVER!"});
    EXPECT_TRUE(CentredOnSquare(SlotOn(32), 32));
    ASSERT_TRUE(RestartPosted());
    headless::DeliverPosted();
    EXPECT_EQ(NewBoxes(), Boxes{});
    EXPECT_TRUE(CentredOnSquare(kSlotBlackKing, aStartSquare[kSlotBlackKing]));
    EXPECT_TRUE(IsMenuChecked(ChessMenu(), kCmdLevel10)) << "the level survives the new game";
}

TEST_F(ComputerTurnTest, StalemateByTheHumanEndsItWithoutAReply) {
    PlaceDiagram(
        "........"
        "........"
        "........"
        "........"
        "K......."
        "Q......."
        "........"
        ".......k");
    Play(40, 46);
    EXPECT_EQ(NewBoxes(), Boxes{"Stalemate!|GAME OVER!"});
    EXPECT_TRUE(headless::Sleeps().empty());
    EXPECT_EQ(nComputerMoveSlot, -1);
    ASSERT_TRUE(RestartPosted());
}

}  // namespace
}  // namespace talvenor
