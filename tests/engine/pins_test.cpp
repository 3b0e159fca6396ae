// SPDX-License-Identifier: GPL-3.0-or-later
// The pin walks on small positions: what counts as pinned (the walk's own notion: the line
// piece's own pieces do not interrupt it, a piece behind the king is on the line), the recorded
// pinner and line, and the early end of the walking at a pinned candidate.
#include "engine/pins.h"

#include <gtest/gtest.h>

#include "board/probes.h"
#include "engine/engine_state.h"
#include "support/game_fixture.h"

namespace talvenor {
namespace {

using Pins = GameFixture;

// A white rook on 24 and the black king on 30, on row 3 (the white king stands aside on 32).
struct PinCase {
    const char* pszName;
    const char* pszDiagram;
    int nSquare;  // of the black piece asked about
    bool bPinned;
};

constexpr const char* kTwoBetween =
    "........"
    "........"
    "........"
    "R.nb..k."
    "K......."
    "........"
    "........"
    "........";

const PinCase kPinCases[] = {
    {"RookBetween",
     "........"
     "........"
     "........"
     "R.r...k."
     "K......."
     "........"
     "........"
     "........",
     26, true},
    {"WhitePawnInFrontDoesNotInterrupt",
     "........"
     "........"
     "........"
     "RPr...k."
     "K......."
     "........"
     "........"
     "........",
     26, true},
    {"TwoBlackPiecesBetweenKnight", kTwoBetween, 26, false},
    {"TwoBlackPiecesBetweenBishop", kTwoBetween, 27, false},
    {"PieceBehindTheCheckedKing",
     "........"
     "........"
     "........"
     "R.....kn"
     "K......."
     "........"
     "........"
     "........",
     31, true},
    {"OffTheLine",
     "........"
     "........"
     "..r....."
     "R.....k."
     "K......."
     "........"
     "........"
     "........",
     18, false},
};

class PinTable : public Pins, public ::testing::WithParamInterface<PinCase> {};

TEST_P(PinTable, BlackPieceOnTheWhiteRooksLine) {
    const PinCase& c = GetParam();
    PlaceDiagram(c.pszDiagram);
    const int nSlot = SlotOn(c.nSquare);
    ASSERT_GE(nSlot, 0);
    EXPECT_EQ(IsBlackPiecePinned(nSlot), c.bPinned);
    EXPECT_EQ(bBlackTargetPinned, c.bPinned ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, PinTable, ::testing::ValuesIn(kPinCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(Pins, RecordModeNotesThePinnerAndItsWholeLine) {
    PlaceDiagram(kPinCases[0].pszDiagram);
    const int nRook = SlotOn(24), nPinned = SlotOn(26);
    bRecordPinRay = 1;
    nPinnerSquare = nPinnerSlot = -1;
    ASSERT_TRUE(IsBlackPiecePinned(nPinned));
    EXPECT_EQ(nPinnerSquare, 24);  // the pinned rook may still take there
    EXPECT_EQ(nPinnerSlot, nRook);
    for (int s : {25, 27, 28, 29, 31}) EXPECT_TRUE(IsOnPinRay(nRook, s, nPinned)) << s;
    for (int s : {18, 34, 24, 26, 30, -1, 64}) EXPECT_FALSE(IsOnPinRay(nRook, s, nPinned)) << s;
    EXPECT_EQ(bRecordPinRay, 1);
    EXPECT_EQ(abBlackPinCandidate[nPinned], 1);  // the one candidate IsOnPinRay walks for
}

TEST_F(Pins, WithoutRecordModeNothingIsRecorded) {
    PlaceDiagram(kPinCases[0].pszDiagram);
    bRecordPinRay = 0;
    ASSERT_TRUE(IsBlackPiecePinned(SlotOn(26)));
    EXPECT_EQ(nPinnerSquare, -1);
    EXPECT_EQ(nPinnerSlot, -1);
    EXPECT_EQ(aWhitePinnerRay, SquareMap{});
}

TEST_F(Pins, PinRayOfAPieceThatIsNoLinePiece) {
    PlaceDiagram(
        "........"
        "........"
        "........"
        "N.r...k."
        "K......."
        "........"
        "........"
        "........");
    EXPECT_FALSE(IsOnPinRay(SlotOn(24), 25, SlotOn(26)));
    EXPECT_FALSE(IsOnPinRay(-1, 25, SlotOn(26)));
}

TEST_F(Pins, AWalkThatPinsACandidateEndsTheWalking) {
    // The rook walked first (slot 16, on 6) pins the black knight on 14, a candidate; the second
    // rook (17, on 24) pins the bishop on 27 too, but is never walked while the knight is one.
    PlaceDiagram(
        "......R."
        "......n."
        "........"
        "R..b..k."
        "K......."
        "........"
        "........"
        "........");
    ASSERT_EQ(SlotOn(6), 16);
    ASSERT_EQ(SlotOn(24), 17);
    const int nKnight = SlotOn(14), nBishop = SlotOn(27);
    abBlackPinCandidate.fill(0);
    abBlackPinCandidate[nKnight] = 1;
    EXPECT_TRUE(FindWhitePins(nBishop));
    EXPECT_FALSE(IsBlackPiecePinned(nBishop));
    abBlackPinCandidate.fill(0);
    EXPECT_FALSE(FindWhitePins(nBishop));
    EXPECT_TRUE(IsBlackPiecePinned(nBishop));
}

TEST_F(Pins, BlackLinePiecesPinWhitePieces) {
    // The mirror: a black bishop on 0, a white knight on 18 and the white king on 36.
    PlaceDiagram(
        "b......."
        "........"
        "..N....."
        "........"
        "....K..k"
        "........"
        "........"
        "........");
    EXPECT_TRUE(IsWhitePiecePinned(SlotOn(18)));
    EXPECT_FALSE(IsBlackPiecePinned(SlotOn(0)));
}

}  // namespace
}  // namespace talvenor
