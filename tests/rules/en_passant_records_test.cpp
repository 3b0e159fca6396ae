// SPDX-License-Identifier: GPL-3.0-or-later
// The en passant records on their own: a record opens at age 1 only, and undo winds it back.
#include <gtest/gtest.h>

#include "rules/en_passant.h"
#include "rules/rules_state.h"

namespace talvenor {
namespace {

class EnPassantRecords : public ::testing::Test {
  protected:
    void SetUp() override { ResetRulesState(); }
};

TEST_F(EnPassantRecords, OpenForExactlyTheNextMove) {
    MakeEnPassantRecord(kEpWhiteAbove, 12);
    EXPECT_EQ(anEpSquare[2], 12);
    EXPECT_FALSE(IsEnPassantOpen(2, 12));  // the double step itself is not complete yet
    AgeEnPassantRecords();
    EXPECT_TRUE(IsEnPassantOpen(2, 12));
    EXPECT_FALSE(IsEnPassantOpen(2, 13));
    EXPECT_FALSE(IsEnPassantOpen(3, 12));
    AgeEnPassantRecords();
    EXPECT_FALSE(IsEnPassantOpen(2, 12));
    EXPECT_EQ(anEpSquare[2], 12);  // stored, but never open again
}

TEST_F(EnPassantRecords, EmptyRecordsDoNotAge) {
    AgeEnPassantRecords();
    for (int k = 0; k < kEpRecordCount; ++k) {
        EXPECT_EQ(anEpSquare[k], -1);
        EXPECT_EQ(anEpAge[k], 0);
        EXPECT_FALSE(IsEnPassantOpen(k, -1));
    }
}

TEST_F(EnPassantRecords, ANewDoubleStepReplacesTheRecord) {
    MakeEnPassantRecord(kEpBlackBelow, 20);
    AgeEnPassantRecords();
    AgeEnPassantRecords();
    MakeEnPassantRecord(kEpBlackBelow, 44);
    AgeEnPassantRecords();
    EXPECT_TRUE(IsEnPassantOpen(1, 44));
    EXPECT_FALSE(IsEnPassantOpen(1, 20));
}

TEST_F(EnPassantRecords, RewindReopensOrEmpties) {
    MakeEnPassantRecord(kEpWhiteAbove, 12);
    MakeEnPassantRecord(kEpBlackAbove, 30);
    AgeEnPassantRecords();
    AgeEnPassantRecords();
    RewindEnPassantRecords(1);  // the reply taken back: open again
    EXPECT_TRUE(IsEnPassantOpen(2, 12));
    EXPECT_TRUE(IsEnPassantOpen(0, 30));
    RewindEnPassantRecords(1);  // the double step taken back: gone
    EXPECT_EQ(anEpSquare[2], -1);
    EXPECT_EQ(anEpAge[2], 0);

    MakeEnPassantRecord(kEpWhiteBelow, 44);
    AgeEnPassantRecords();
    RewindEnPassantRecords(2);  // two moves at once, as against the computer
    EXPECT_EQ(anEpSquare[3], -1);
    EXPECT_EQ(anEpAge[3], 0);
}

}  // namespace
}  // namespace talvenor
