// SPDX-License-Identifier: GPL-3.0-or-later
// Board geometry: point to square, square and cell rectangles, centring and the board test.
#include <gtest/gtest.h>

#include "board/board_state.h"
#include "board/geometry.h"

namespace talvenor {
namespace {

struct PointCase {
    const char* pszName;
    int32_t x, y, nSquare;
};

TEST(Geometry, SquareFromPoint) {
    // The board covers x 204 to 587 and y 28 to 411 in steps of 48. For the king, (228 - 204) / 48
    // = 0 and (220 - 28) / 48 = 4, so the square is 4 * 8 + 0 = 32.
    const PointCase cases[] = {
        {"top-left pixel of a1", 204, 28, 0},  {"bottom-right pixel of h8", 587, 411, 63},
        {"one square right", 252, 28, 1},      {"one square down", 204, 76, 8},
        {"last pixel of a1", 251, 75, 0},      {"centre of e1 (king)", 228, 220, 32},
    };
    for (const PointCase& c : cases) EXPECT_EQ(SquareFromPoint(c.x, c.y), c.nSquare) << c.pszName;
}

struct RectCase {
    const char* pszName;
    bool bTray;
    int32_t nIndex;
    Rect r;
};

TEST(Geometry, SquareAndTrayRectangles) {
    // Tray cells are 48 wide but 49 apart, two to a row and sixteen to a tray. Cell 15 is row 7,
    // column 1 of the left tray: x = 90 + 49 = 139 and y = 24 + 7 * 49 = 367.
    const RectCase cases[] = {
        {"square 0", false, 0, {204, 28, 252, 76}},
        {"square 63", false, 63, {540, 364, 588, 412}},
        {"tray cell 0", true, 0, {90, 24, 138, 72}},
        {"tray cell 14", true, 14, {90, 367, 138, 415}},
        {"tray cell 15", true, 15, {139, 367, 187, 415}},
        {"tray cell 17", true, 17, {655, 24, 703, 72}},
        {"tray cell 31", true, 31, {655, 367, 703, 415}},
    };
    for (const RectCase& c : cases) {
        const Rect r = c.bTray ? TrayCellRect(c.nIndex) : SquareRect(c.nIndex);
        EXPECT_EQ(r, c.r) << c.pszName;
        if (!c.bTray) {
            // SquareRect also leaves its result in a global, so a later call replaces it.
            EXPECT_EQ(rcSquare, c.r) << c.pszName << " is kept in rcSquare";
        }
    }
}

TEST(Geometry, OutOfRangeLookupsGiveEmptyRectangles) {
    // 64 and 32 are the first numbers past the last square and the last tray cell.
    for (int32_t n : {-1, 64, 1000}) EXPECT_TRUE(IsRectEmpty(SquareRect(n))) << "square " << n;
    for (int32_t n : {-1, 32, 1000}) EXPECT_TRUE(IsRectEmpty(TrayCellRect(n))) << "cell " << n;
}

struct CentreCase {
    const char* pszName;
    int32_t nSquare, w, h, x, y;
};

TEST(Geometry, CentringInASquare) {
    // Half the free space goes before the figure, rounded down. The pawn gets x = 252 + 26 / 2 =
    // 265 and y = 28 + 19 / 2 = 37.
    const CentreCase cases[] = {
        {"22 x 29 pawn on square 1", 1, 22, 29, 265, 37},
        {"28 x 46 king on square 32", 32, 28, 46, 214, 221},
    };
    for (const CentreCase& c : cases) {
        int32_t x = 0, y = 0;
        CentreIn(SquareRect(c.nSquare), c.w, c.h, x, y);
        EXPECT_EQ(x, c.x) << c.pszName;
        EXPECT_EQ(y, c.y) << c.pszName;
    }
}

struct InsideCase {
    const char* pszName;
    Rect r;
    int32_t bInside;
};

TEST(Geometry, InsideBoardTestsTheCentre) {
    // The centre is rounded down and must lie in 204 to 587 across and 28 to 411 down. 576 and 599
    // give 587, still inside, while 577 and 600 give 588, just outside.
    const InsideCase cases[] = {
        {"centre x 204", {193, 100, 215, 129}, 1},
        {"centre x 203", {192, 100, 214, 129}, 0},
        {"centre y 27", {300, 13, 322, 42}, 0},
        {"centre y 28", {300, 14, 322, 43}, 1},
        {"odd width, centre x 587", {576, 100, 599, 129}, 1},
        {"odd width, centre x 588", {577, 100, 600, 129}, 0},
        {"over the right tray", {589, 100, 611, 129}, 0},
        {"centre y 412", {300, 398, 322, 427}, 0},
    };
    for (const InsideCase& c : cases) {
        // InsideBoard takes no arguments: it reads rcWork and leaves its answer in bInsideBoard,
        // so the rectangle must be set before each call.
        rcWork = c.r;
        InsideBoard();
        EXPECT_EQ(bInsideBoard, c.bInside) << c.pszName;
    }
}

TEST(Geometry, DarkSquares) {
    EXPECT_TRUE(IsDarkSquare(0));   // a1
    EXPECT_FALSE(IsDarkSquare(1));
    EXPECT_FALSE(IsDarkSquare(8));
    // Row 1 plus column 1 is even, which makes the square dark, just as 7 + 7 does for square 63.
    EXPECT_TRUE(IsDarkSquare(9));
    EXPECT_TRUE(IsDarkSquare(63));  // h8
}

}  // namespace
}  // namespace talvenor
