// SPDX-License-Identifier: GPL-3.0-or-later
// The log writer and the display-mode names, in a scratch directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "diag/diag_state.h"
#include "diag/display_mode.h"
#include "diag/log.h"
#include "platform/headless/headless.h"

namespace talvenor {
namespace {

// Runs the log writer against a real log.txt and compares the file's whole text. The log is opened
// by relative name, so each test moves into its own empty directory first and goes back before
// deleting it. Output depends on bLogEnabled and the headless clock, which tests set before
// writing; the prefix is the tick divided by 100. TearDown switches the log off so that later
// tests do not inherit it.
class LogTest : public ::testing::Test {
protected:
    std::filesystem::path old, dir;
    void SetUp() override {
        headless::Reset();
        old = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() /
              ("talvenor-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since the log appends.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        bLogEnabled = 0;
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    static std::string LogText() {
        std::ifstream f("log.txt");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(LogTest, OffWritesNothing) {
    bLogEnabled = 0;
    // A disabled log still returns 1: the value means nothing went wrong, not that a line was
    // written.
    EXPECT_EQ(WriteLog("LParam %i", 1), 1);
    EXPECT_FALSE(std::filesystem::exists("log.txt"));
}

TEST_F(LogTest, OnAppendsOneLinePerCall) {
    { std::ofstream("log.txt") << "earlier\n"; }
    bLogEnabled = 1;
    headless::SetTickStep(12345);  // the next tick reads 12345 ms: prefix 123
    EXPECT_EQ(WriteLog("LParam %i", 1), 1);
    // Stops the fake clock, so the second line carries the same 123 prefix as the first.
    headless::SetTickStep(0);
    EXPECT_EQ(WriteLog("%s", "second"), 1);
    EXPECT_EQ(LogText(), "earlier\n123:  LParam 1\n123:  second\n");
}

TEST_F(LogTest, UnopenableFileReturnsZero) {
    std::filesystem::create_directory("log.txt");  // a directory cannot be appended to
    bLogEnabled = 1;
    EXPECT_EQ(WriteLog("x"), 0);
}

struct CodeCase {
    const char* pszName;
    uint32_t nCode;
    const char* pszLine;
};

TEST_F(LogTest, DisplayModeErrorsAreNamed) {
    // An unnamed code is printed by its low part: 0x88760FFF ends in 0xFFF, which is 4095.
    const CodeCase cases[] = {
        {"facility code", 0x887600E1u, "DDERR_NOEXCLUSIVEMODE"},
        {"generic system code", 0x80004005u, "DDERR_GENERIC"},
        {"success", 0, "DD_OK"},
        {"unnamed facility code", 0x88760FFFu, "Unknown Error #4095"},
    };
    bLogEnabled = 1;
    headless::SetTickStep(0);
    std::string expected;
    for (const CodeCase& c : cases) {
        EXPECT_EQ(LogDirectDrawError(int32_t(c.nCode)), 1) << c.pszName;
        expected += std::string("0:  ") + c.pszLine + "\n";
    }
    EXPECT_EQ(LogText(), expected);
}

TEST_F(LogTest, LeavingTheDisplayModeTwiceDoesNothingTheSecondTime) {
    bDisplayModeHeld = 1;
    LeaveFullScreenMode();
    EXPECT_EQ(bDisplayModeHeld, 0);
    LeaveFullScreenMode();
    EXPECT_EQ(bDisplayModeHeld, 0);
}

}  // namespace
}  // namespace talvenor
