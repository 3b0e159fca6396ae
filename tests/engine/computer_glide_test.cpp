// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's move glides: the headless backend's drawing steps show where the pieces stand
// frame by frame. A straight line from the piece's square to its target at the display's rate (a
// knight's too), the first and last positions exact, a taken piece gliding to its tray before
// the mover starts, a pawn gliding before its queen is shown, and the screen at the end what a
// full repaint shows, with no trail left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "board/glide.h"
#include "engine/attack_maps.h"
#include "engine/engine_state.h"
#include "rules/move_checks.h"
#include "rules/rules_state.h"
#include "support/fixed_draws.h"
#include "support/positions.h"

namespace talvenor {
namespace {

struct Point {
    int32_t x, y;
    bool operator==(const Point&) const = default;
};

void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

class ComputerGlide : public MoveFixture {
  protected:
    void TearDown() override { headless::SetDrawHook(nullptr); }

    // From now on every drawing step shown records where the slots stand, each change once.
    void Watch(const std::vector<int>& slots) {
        watched = slots;
        paths.assign(slots.size(), {});
        order.clear();
        Record();
        headless::SetDrawHook([this] { Record(); });
    }

    static Point Centred(int nSlot, const Rect& r) {
        Point p;
        CentreIn(r, aPieces[nSlot].nWidth, aPieces[nSlot].nHeight, p.x, p.y);
        return p;
    }

    // The path runs from a to b on the straight line between them, never turning back, one
    // step per display frame.
    static void ExpectStraight(const std::vector<Point>& path, Point a, Point b, size_t nFrames,
                               const std::string& what) {
        ASSERT_FALSE(path.empty()) << what;
        EXPECT_EQ(path.front(), a) << what << " starts where the piece stood";
        EXPECT_EQ(path.back(), b) << what << " ends exactly on its target";
        EXPECT_EQ(path.size(), nFrames + 1) << what << ": one position a frame";
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        double last = -1;
        for (const Point& p : path) {
            const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length;
            const double off = std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
            EXPECT_LE(off, 0.75) << what << " leaves the line at " << p.x << ", " << p.y;
            EXPECT_GT(along, last) << what << " turns back at " << p.x << ", " << p.y;
            last = along;
        }
    }

    // What a full repaint shows equals the screen: the glides left nothing behind.
    void ExpectNoTrail() {
        const Bitmap after = Screen();
        Repaint();
        EXPECT_TRUE(Screen() == after) << "the screen after the glide differs from a repaint";
    }

    std::vector<int> watched;
    std::vector<std::vector<Point>> paths;  // per watched slot, its positions
    std::vector<int> order;                 // the watched slot each recorded change was of

  private:
    void Record() {
        for (size_t i = 0; i < watched.size(); ++i) {
            const Point p{aPieces[watched[i]].x, aPieces[watched[i]].y};
            if (!paths[i].empty() && paths[i].back() == p) continue;
            paths[i].push_back(p);
            order.push_back(watched[i]);
        }
    }
};

// A first reply at a display rate: the draws choose e7-e5 (slot 12) or Ng8-f6 (slot 23).
struct ReplyCase {
    const char* pszName;
    uint32_t nRate;
    size_t nFrames;
    int32_t nDraw;
    int nSlot, nFrom;
};

constexpr ReplyCase kReplies[] = {
    {"PawnAt60Hz", 60, 15, 0, 12, 38},
    {"KnightAt60Hz", 60, 15, 99, 23, 55},
    {"PawnAt144Hz", 144, 36, 0, 12, 38},
    {"KnightAtAnUnknownRateAs24Hz", 0, 6, 99, 23, 55},
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.pszName;
}

class GlideReply : public ComputerGlide, public testing::WithParamInterface<ReplyCase> {};

TEST_P(GlideReply, StraightAtTheDisplaysRate) {
    const ReplyCase& c = GetParam();
    headless::SetDisplayRefreshRate(c.nRate);
    FixedDraws draws;
    FixedDraws::Always(c.nDraw);
    Watch({c.nSlot});
    Play(33, 35);  // e2-e4
    ASSERT_EQ(nComputerMoveSlot, c.nSlot);
    ASSERT_EQ(nComputerMoveFrom, c.nFrom);
    const int nTo = ScanSquareOfSlot(c.nSlot);
    ExpectStraight(paths[0], Centred(c.nSlot, SquareRect(c.nFrom)),
                   Centred(c.nSlot, SquareRect(nTo)), c.nFrames, "the glide");
    EXPECT_EQ(headless::WindowWaits().size(), c.nFrames);
    uint32_t nWaited = 0;
    for (uint32_t n : headless::WindowWaits()) nWaited += n;
    EXPECT_LE(nWaited, kGlideMilliseconds);
    EXPECT_GE(nWaited + 2 * c.nFrames + 2, kGlideMilliseconds)
        << "the frames take the glide's time (the fake clock moves a little at every read)";
    EXPECT_TRUE(CentredOnSquare(c.nSlot, nTo));
    ExpectNoTrail();
}

INSTANTIATE_TEST_SUITE_P(Replies, GlideReply, testing::ValuesIn(kReplies),
                         [](const testing::TestParamInfo<ReplyCase>& info) {
                             return std::string(info.param.pszName);
                         });

TEST_F(ComputerGlide, TakenPieceGlidesToItsTrayBeforeTheMoverStarts) {
    SetLevel(10);
    FixedDraws draws;
    FixedDraws::Always(0);
    PlaceDiagram(kRookAndKnight);
    const int nKnight = SlotOn(27), nRook = SlotOn(31);
    const Point knightFrom = Centred(nKnight, SquareRect(27));
    Watch({nKnight, nRook});
    Play(32, 40);  // the white king steps aside; the rook takes the knight
    ASSERT_TRUE(CentredInCell(nKnight, aHomeCell[nKnight]));
    ASSERT_TRUE(CentredOnSquare(nRook, 27));
    ExpectStraight(paths[0], knightFrom, Centred(nKnight, TrayCellRect(aHomeCell[nKnight])), 15,
                   "the taken knight");
    ExpectStraight(paths[1], Centred(nRook, SquareRect(31)), Centred(nRook, SquareRect(27)), 15,
                   "the rook");
    // Both start positions, then every change of the knight's before the first of the rook's.
    std::vector<int> expected = {nKnight, nRook};
    expected.insert(expected.end(), 15, nKnight);
    expected.insert(expected.end(), 15, nRook);
    EXPECT_EQ(order, expected);
    ExpectNoTrail();
}

TEST_F(ComputerGlide, PawnGlidesThenItsQueenIsShown) {
    PlaceDiagram(kBlackPawnBeforeItsQueen);
    const int nPawn = SlotOn(9);
    const Point from = Centred(nPawn, SquareRect(9)), to = Centred(nPawn, SquareRect(8));
    Watch({nPawn});
    Play(57, 58);
    // The last frame puts the pawn on the square, then it goes to its tray cell off the board.
    ASSERT_EQ(paths[0].size(), 17u);
    EXPECT_EQ(paths[0].back(), Centred(nPawn, TrayCellRect(aHomeCell[nPawn])));
    paths[0].pop_back();
    ExpectStraight(paths[0], from, to, 15, "the pawn");
    EXPECT_TRUE(CentredInCell(nPawn, aHomeCell[nPawn]));
    EXPECT_TRUE(CentredOnSquare(40, 8)) << "the queen";
    ExpectNoTrail();
}

TEST_F(ComputerGlide, HumanMovesAndUndoDoNotGlide) {
    HumanVsHuman();
    Play(33, 35);
    Play(38, 36);
    EXPECT_TRUE(headless::WindowWaits().empty());
    HumanVsComputer();
    Play(33, 35);
    const size_t nWaits = headless::WindowWaits().size();
    ASSERT_GT(nWaits, 0u);
    Command(kCmdUndoLastMove);
    EXPECT_EQ(headless::WindowWaits().size(), nWaits);
}

}  // namespace
}  // namespace talvenor
