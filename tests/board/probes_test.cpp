// SPDX-License-Identifier: GPL-3.0-or-later
// The square probes and the slot tables, on a freshly laid-out game.
#include <gtest/gtest.h>

#include "board/probes.h"
#include "board/slots.h"
#include "support/game_fixture.h"

namespace talvenor {
namespace {

// Pins down what a slot number means and what a probe reports for a square. The slot tests ask by
// number alone and need no game; the probe tests run on GameFixture, where a probe looks up the
// piece on a square and leaves its answer in shared globals. A later probe may overwrite those, so
// results are read before probing again. Special cases are reached by setting nDragSlot,
// abCaptured and sprite positions by hand.
TEST(Slots, ColoursAndKinds) {
    struct Row {
        int nSlot;
        bool bWhite;
        int nKind;
    };
    const Row rows[] = {
        {0, true, kPawn},    {8, false, kPawn},    {16, true, kRook},    {19, false, kRook},
        {21, true, kKnight}, {22, false, kKnight}, {25, true, kBishop},  {26, false, kBishop},
        {28, true, kQueen},  {29, false, kQueen},  {30, true, kKing},    {31, false, kKing},
        {32, true, kQueen},  {47, false, kQueen},  {55, true, kBishop},  {56, false, kBishop},
        {64, true, kKnight}, {79, false, kKnight}, {87, true, kRook},    {88, false, kRook},
        {96, false, kNoKind}, {105, false, kNoKind}, {120, false, kNoKind}, {-1, false, kNoKind},
        {121, false, kNoKind},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(IsWhiteSlot(r.nSlot), r.bWhite) << "slot " << r.nSlot;
        EXPECT_EQ(KindOfSlot(r.nSlot), r.nKind) << "slot " << r.nSlot;
    }
}

TEST(Slots, DialogPicturesWearTheirArt) {
    // Art type is colour times kKindCount plus kind. Slots 96 to 105 have art although KindOfSlot
    // gives them kNoKind, and the white king comes last, at 105, after the black pieces.
    const int aExpected[] = {
        kWhite * kKindCount + kQueen, kWhite * kKindCount + kBishop, kWhite * kKindCount + kKnight,
        kWhite * kKindCount + kRook,  kBlack * kKindCount + kQueen,  kBlack * kKindCount + kBishop,
        kBlack * kKindCount + kKnight, kBlack * kKindCount + kRook, kBlack * kKindCount + kKing,
        kWhite * kKindCount + kKing};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ArtTypeOfSlot(96 + i), aExpected[i]) << 96 + i;
    EXPECT_EQ(ArtTypeOfSlot(106), -1);
}

TEST(Slots, EachTrayCellHoldsOneStartingPiece) {
    // Counts how many game slots name each cell; exactly one apiece makes aHomeCell one-to-one, so
    // no two starting pieces compete for a cell.
    std::array<int, kTrayCellCount> anUse{};
    for (int nSlot = 0; nSlot < kGameSlotCount; ++nSlot) ++anUse[aHomeCell[nSlot]];
    for (int k = 0; k < kTrayCellCount; ++k) EXPECT_EQ(anUse[k], 1) << "cell " << k;
    // Reserves share the cell of their colour's starting piece of the same kind.
    EXPECT_EQ(aHomeCell[32], aHomeCell[28]);
    EXPECT_EQ(aHomeCell[95], aHomeCell[18]);
    EXPECT_EQ(aHomeCell[64], aHomeCell[20]);
}

using Probes = GameFixture;

TEST_F(Probes, FindPiecesOfTheInitialPosition) {
    ProbeSquare(32);
    EXPECT_EQ(bProbeOccupied, 1);
    EXPECT_EQ(nProbeSlot, 30);
    EXPECT_EQ(bProbeIsWhite, 1);
    EXPECT_EQ(nProbeX, 214);
    EXPECT_EQ(nProbeY, 221);

    ProbeSquare(35);
    EXPECT_EQ(bProbeOccupied, 0);
    EXPECT_EQ(nProbeSlot, 30) << "an empty square leaves the last slot found";
    // The slot stays but the colour is cleared, so 0 here means no white piece, not a black one:
    // bProbeOccupied has to be read first.
    EXPECT_EQ(bProbeIsWhite, 0);

    ProbeSquare(39);
    EXPECT_EQ(nProbeSlot, 31);
    EXPECT_EQ(bProbeIsWhite, 0);
}

TEST_F(Probes, HeldPieceWinsItsSquareAndSetsNoRookFlag) {
    // The white rook of a1 held over h1's rook (slot 17): the held piece is reported.
    aPieces[16].x = aPieces[17].x;
    aPieces[16].y = aPieces[17].y;
    nDragSlot = 16;
    ProbeSquareForMove(56);
    EXPECT_EQ(bProbeIsSelf, 1);
    EXPECT_EQ(nProbeSlot, 16);
    EXPECT_EQ(bProbeRookA1 + bProbeRookH1 + bProbeRookA8 + bProbeRookH8, 0);

    nDragSlot = -1;
    ProbeSquareForMove(56);
    EXPECT_EQ(bProbeIsSelf, 0);
    EXPECT_EQ(nProbeSlot, 16) << "lowest slot wins";
    // Slot 16 stands on h1 now, yet the a1 flag is set: the flag tells which rook was found, not
    // which square was probed.
    EXPECT_EQ(bProbeRookA1, 1);
}

TEST_F(Probes, RookFlagsFollowTheSlotFoundByTheScan) {
    struct Row {
        int nSquare;
        int32_t* pFlag;
    };
    const Row rows[] = {{0, &bProbeRookA1}, {56, &bProbeRookH1}, {7, &bProbeRookA8}, {63, &bProbeRookH8}};
    for (const Row& r : rows) {
        ProbeSquareForMove(r.nSquare);
        EXPECT_EQ(*r.pFlag, 1) << r.nSquare;
        EXPECT_EQ(bProbeRookA1 + bProbeRookH1 + bProbeRookA8 + bProbeRookH8, 1) << r.nSquare;
        // Runs after ProbeSquareForMove has set a flag, so the zero sum shows a clearing and not
        // just a flag that was never set.
        ProbeSquare(r.nSquare);
        EXPECT_EQ(bProbeRookA1 + bProbeRookH1 + bProbeRookA8 + bProbeRookH8, 0) << "ProbeSquare clears them";
    }
}

TEST_F(Probes, CapturedPieceStillOnASquareIsNeverFound) {
    abCaptured[30] = 1;
    ProbeSquare(32);
    EXPECT_EQ(bProbeOccupied, 0);
    // Holding the captured slot does not bring it back: the captured mark outranks both the
    // sprite's position and the drag.
    nDragSlot = 30;
    ProbeSquareForMove(32);
    EXPECT_EQ(bProbeOccupied, 0);
    EXPECT_EQ(bProbeIsSelf, 0);
}

TEST_F(Probes, SquareHasOtherPieceIgnoresTheHeldPiece) {
    nDragSlot = 30;
    EXPECT_FALSE(SquareHasOtherPiece(32));
    EXPECT_TRUE(SquareHasOtherPiece(39));
    EXPECT_FALSE(SquareHasOtherPiece(35));
}

}  // namespace
}  // namespace talvenor
