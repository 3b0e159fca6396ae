// SPDX-License-Identifier: GPL-3.0-or-later
// The board by keyboard through the main window: the cursor shown only once a board key is used
// and gone at the mouse's press, the arrows as the board lies on the screen, a pick, carry and
// drop that lights and judges exactly as a drag, Escape putting a held piece back, the mouse's
// too, and keys pressed while the computer answers dropped.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "app/board_cursor.h"
#include "rules/move_checks.h"
#include "support/fixed_draws.h"
#include "support/positions.h"

namespace talvenor {
namespace {

constexpr int kE2 = 33, kE4 = 35, kE1 = 32, kG1 = 48, kD4 = 27;

class Keyboard : public MoveFixture {
  protected:
    void Key(uint32_t nKey) { headless::PressKey(hwnd, nKey); }
    void Keys(std::initializer_list<uint32_t> keys) {
        for (uint32_t k : keys) Key(k);
    }
    // Moves the shown cursor from where it is to the cell by arrow keys.
    void CursorTo(int32_t nCell) {
        if (!bCursorActive) Key(kVkRight);  // the first key only shows it
        int nRow, nColumn, nToRow, nToColumn;
        CursorGridOf(nCell, nToRow, nToColumn);
        for (int i = 0; i < 24 && nCursorCell != nCell; ++i) {
            CursorGridOf(nCursorCell, nRow, nColumn);
            Key(nRow < nToRow         ? kVkDown
                : nRow > nToRow       ? kVkUp
                : nColumn < nToColumn ? kVkRight
                                      : kVkLeft);
        }
        ASSERT_EQ(nCursorCell, nCell);
    }
    // Picks up what the cell holds and drops it on the other with the keyboard.
    void KeyMove(int32_t nFrom, int32_t nTo) {
        CursorTo(nFrom);
        Key(kVkSpace);
        CursorTo(nTo);
        Key(kVkReturn);
    }
};

TEST_F(Keyboard, CursorShowsAtTheFirstKeyAndGoesAtTheMousePressLeavingTheScreenAsItWas) {
    const Bitmap before = Screen();
    MainWndProc(hwnd, kWmPaint, 0, 0);
    EXPECT_TRUE(Screen() == before) << "no cursor before a board key";
    Key(kVkRight);
    EXPECT_EQ(nCursorCell, kE2) << "the first key shows the cursor where it is";
    const Rect r = SquareRect(kE2);
    EXPECT_NE(Screen().Pixel(r.left, r.top), before.Pixel(r.left, r.top)) << "framed";
    EXPECT_NE(Screen().Pixel(r.left + 2, r.top + 2), before.Pixel(r.left + 2, r.top + 2));
    Key(kVkRight);
    EXPECT_EQ(nCursorCell, kE2 + 1);
    EXPECT_EQ(Screen().Pixel(r.left, r.top), before.Pixel(r.left, r.top)) << "the old cell let go";

    // The mouse's press takes it away, exactly.
    Hold(SlotOn(kE2));
    Release(CentreOf(SlotOn(kE2)).first, CentreOf(SlotOn(kE2)).second);
    EXPECT_EQ(bCursorActive, 0);
    EXPECT_TRUE(Screen() == before);
}

struct Step {
    const char* pszName;
    int32_t nFrom;
    uint32_t nKey;
    bool bSetup;
    int32_t nTo;
};

TEST_F(Keyboard, ArrowsFollowTheBoardAsItLiesOnTheScreen) {
    const Step steps[] = {
        {"right goes towards Black: e2 to e3", kE2, kVkRight, false, kE2 + 1},
        {"down goes to the next file: e2 to f2", kE2, kVkDown, false, kE2 + 8},
        {"up from the a-file stays", 1, kVkUp, false, 1},
        {"left from White's rank stays in play", kE1, kVkLeft, false, kE1},
        {"left from White's rank reaches the left tray's inner column in set-up", kE1, kVkLeft,
         true, kFirstTrayCursorCell + 4 * 2 + 1},
        {"right from Black's rank reaches the right tray", 39, kVkRight, true,
         kFirstTrayCursorCell + 16 + 4 * 2},
        {"the right tray's outer column is the last", kFirstTrayCursorCell + 17, kVkRight, true,
         kFirstTrayCursorCell + 17},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pszName);
        EXPECT_EQ(CursorStep(s.nFrom, s.nKey, s.bSetup), s.nTo);
    }
}

TEST_F(Keyboard, PickLightsAsTheMouseDoesAndTheDropPlays) {
    HumanVsHuman();
    Hold(SlotOn(kE2));
    const SquareMap lit = aLegalMap;
    const Bitmap held = Screen();
    Release(CentreOf(SlotOn(kE2)).first, CentreOf(SlotOn(kE2)).second);

    CursorTo(kE2);
    Key(kVkSpace);
    ASSERT_EQ(bKeyHeld, 1);
    EXPECT_EQ(aLegalMap, lit);
    EXPECT_TRUE(headless::IsCaptured()) << "held as the mouse holds, so menus put it back";
    // The screen is the mouse's but for the cursor's frame over e2.
    const Rect r = SquareRect(kE2);
    int nDiffering = 0;
    for (int32_t y = 0; y < kClientHeight; ++y)
        for (int32_t x = 0; x < kClientWidth; ++x)
            if (!PtInRect(r, x, y) && Screen().Pixel(x, y) != held.Pixel(x, y)) ++nDiffering;
    EXPECT_EQ(nDiffering, 0);

    const int nPawn = nDragSlot;
    Keys({kVkRight, kVkRight});
    EXPECT_TRUE(Drawn(nPawn)) << "carried along";
    Key(kVkReturn);
    EXPECT_EQ(bKeyHeld, 0);
    EXPECT_TRUE(CentredOnSquare(nPawn, kE4));
    EXPECT_EQ(bBlackToMove, 1);
    EXPECT_TRUE(AllOverlapsZero());
    EXPECT_FALSE(headless::IsCaptured());
}

TEST_F(Keyboard, WrongSideBeepsAndAnUnlitDropGoesBack) {
    HumanVsHuman();
    ForgetBoxes();
    CursorTo(38);  // Black's e7 pawn, White to move
    Key(kVkSpace);
    EXPECT_EQ(headless::BeepCount(), 1);
    EXPECT_EQ(bKeyHeld, 0);
    KeyMove(kE2, kE2 + 3);  // three forward
    EXPECT_TRUE(CentredOnSquare(SlotOn(kE2), kE2));
    EXPECT_EQ(bBlackToMove, 0);
    EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(Keyboard, KingToItsCastlingSquareCastles) {
    HumanVsHuman();
    PlaceDiagram(kCastlingReady);
    KeyMove(kE1, kG1);
    Key(kVkRight);  // the frame off the king, which is taller than it leaves room for
    EXPECT_TRUE(CentredOnSquare(kSlotWhiteKing, kG1));
    EXPECT_TRUE(CentredOnSquare(kSlotRookH1, 40)) << "the rook beside it on f1";
}

TEST_F(Keyboard, TheComputerAnswersAKeyboardMove) {
    KeyMove(kE2, kE4);
    EXPECT_EQ(bBlackToMove, 0) << "Black has answered";
    int nBlackMoved = 0;
    for (int nSlot = 8; nSlot < 32; ++nSlot)
        if (!IsWhiteSlot(nSlot) && !CentredOnSquare(nSlot, aStartSquare[nSlot])) ++nBlackMoved;
    EXPECT_EQ(nBlackMoved, 1);
}

struct HeldBy {
    const char* pszName;
    bool bMouse;
};

TEST_F(Keyboard, EscapePutsAHeldPieceBackWhicheverHoldsIt) {
    const HeldBy rows[] = {{"the keyboard", false}, {"the mouse", true}};
    HumanVsHuman();
    const int nPawn = SlotOn(kE2);
    for (const HeldBy& row : rows) {
        SCOPED_TRACE(row.pszName);
        const auto [x, y] = SquareCentre(kE4);
        if (row.bMouse) {
            Hold(nPawn);
            MoveMouse(x, y);
        } else {
            KeyMove(kE2, kE2);
            ASSERT_EQ(nCursorCell, kE2);
            Key(kVkSpace);
            Keys({kVkRight, kVkRight});
        }
        ASSERT_EQ(nDragSlot, nPawn);
        Key(kVkEscape);
        EXPECT_EQ(nDragSlot, -1);
        EXPECT_TRUE(CentredOnSquare(nPawn, kE2));
        EXPECT_TRUE(TileShown(kE2 + 1, false)) << "nothing lit";
        EXPECT_FALSE(headless::IsCaptured());
        // The button let go afterwards plays nothing.
        if (row.bMouse) Release(x, y);
        EXPECT_TRUE(CentredOnSquare(nPawn, kE2));
        EXPECT_EQ(bBlackToMove, 0);
        EXPECT_TRUE(AllOverlapsZero());
    }
}

TEST_F(Keyboard, AMenuKeyOrTheMousePutsTheKeyboardsPieceBackFirst) {
    HumanVsHuman();
    const int nPawn = SlotOn(kD4 - 2);
    KeyMove(kD4 - 2, kD4);
    ASSERT_TRUE(CentredOnSquare(nPawn, kD4));
    CursorTo(38);
    Key(kVkSpace);
    Key(kVkLeft);
    ASSERT_EQ(bKeyHeld, 1);
    ASSERT_TRUE(headless::PressAccelerator(hwnd, 'Z', kAccelControl));
    EXPECT_EQ(bKeyHeld, 0);
    EXPECT_EQ(SlotOn(kD4 - 2), nPawn) << "the undo ran after the piece went back";
    EXPECT_NE(SlotOn(38), -1);

    CursorTo(kE2);
    Key(kVkSpace);
    ASSERT_EQ(bKeyHeld, 1);
    const int nKnight = SlotOn(8);
    Hold(nKnight);
    EXPECT_EQ(bKeyHeld, 0);
    EXPECT_EQ(nDragSlot, nKnight) << "the mouse picks what it pressed on";
    EXPECT_TRUE(CentredOnSquare(SlotOn(kE2), kE2));
    EXPECT_EQ(bCursorActive, 0);
}

TEST_F(Keyboard, SetUpModeCarriesATrayPieceOntoTheBoard) {
    headless::QueueMessageBoxAnswer(kIdYes);
    Command(kCmdSetUpBoard);
    const int32_t nKingCell = kFirstTrayCursorCell + 25;  // the white king waits in cell 25
    CursorTo(nKingCell);
    Key(kVkSpace);
    ASSERT_EQ(nDragSlot, kSlotWhiteKing);
    CursorTo(kD4);
    Key(kVkReturn);
    Key(kVkRight);
    EXPECT_TRUE(CentredOnSquare(kSlotWhiteKing, kD4));
}

// Keys that wait in the queue while a move is handled: pressed during the computer's pause or its
// glide they are dropped (they were aimed at a board not yet shown nor said), a menu's key too;
// pressed once it has answered, or while a move of Human vs Human or of set-up mode is handled,
// they are played.
struct QueuedKeysCase {
    const char* pszName;
    enum { kVersusComputer, kHumanVsHuman, kSetUp } mode;
    enum { kWhileHandled, kDuringPause, kDuringGlide, kAfterAnswer } when;
    void (*pQueue)(Hwnd);  // the keys, pressed with the cursor on the square just moved to
    enum Effect { kD2D4, kUndone, kD7D5, kCursorRight } effect;  // what they do when played
    bool bPlayed;
};

void PrintTo(const QueuedKeysCase& c, std::ostream* os) {
    *os << c.pszName;
}

void QueueKeys(Hwnd hwnd, std::initializer_list<uint32_t> keys) {
    for (uint32_t k : keys) headless::QueueKeyInput(hwnd, k);
}
// From e4: d2-d4 with the cursor.
void QueueCursorD2D4(Hwnd hwnd) {
    QueueKeys(hwnd, {kVkUp, kVkLeft, kVkLeft, kVkSpace, kVkRight, kVkRight, kVkReturn});
}
void QueueTypedD4(Hwnd hwnd) {
    headless::QueueTypedInput(hwnd, "d4");
    headless::QueueKeyInput(hwnd, kVkReturn);
}
void QueueUndo(Hwnd hwnd) {
    headless::QueueKeyInput(hwnd, 'Z', kAccelControl);
}
// From e4: Black's d7-d5 with the cursor.
void QueueCursorD7D5(Hwnd hwnd) {
    QueueKeys(hwnd, {kVkUp, kVkRight, kVkRight, kVkRight, kVkSpace, kVkLeft, kVkLeft, kVkReturn});
}
void QueueRight(Hwnd hwnd) {
    QueueKeys(hwnd, {kVkRight});
}

class QueuedKeys : public Keyboard, public testing::WithParamInterface<QueuedKeysCase> {
  protected:
    bool IsPieceOn(int32_t nSquare, bool bWhite) {
        const int nSlot = SlotOn(nSquare);
        return nSlot >= 0 && (IsWhiteSlot(nSlot) != 0) == bWhite;
    }
    bool Played(QueuedKeysCase::Effect effect) {
        switch (effect) {
            case QueuedKeysCase::kD2D4:
                return IsPieceOn(kD4, true) && SlotOn(kD4 - 2) < 0;
            case QueuedKeysCase::kUndone:
                return IsPieceOn(kE2, true) && SlotOn(kE4) < 0;
            case QueuedKeysCase::kD7D5:
                return IsPieceOn(kD4 + 1, false) && SlotOn(kD4 + 3) < 0;
            case QueuedKeysCase::kCursorRight:
                return nCursorCell == kD4 + 1;
        }
        return false;
    }
};

TEST_P(QueuedKeys, PlayedOnlyWhenPressedOnTheBoardShown) {
    const QueuedKeysCase& c = GetParam();
    FixedDraws draws;
    FixedDraws::Always(0);
    int32_t nFrom = kE2, nTo = kE4;
    if (c.mode == QueuedKeysCase::kHumanVsHuman) HumanVsHuman();
    if (c.mode == QueuedKeysCase::kSetUp) {
        headless::QueueMessageBoxAnswer(kIdYes);
        Command(kCmdSetUpBoard);
        nFrom = kFirstTrayCursorCell + 25;  // the white king waits in cell 25
        nTo = kD4;
    }
    bool bQueued = false;
    headless::SetWaitHook([&] {
        const bool bGliding = !headless::WindowWaits().empty();
        const bool bNow = c.when == QueuedKeysCase::kDuringPause ||
                          (c.when == QueuedKeysCase::kDuringGlide && bGliding);
        if (bNow && !std::exchange(bQueued, true)) c.pQueue(hwnd);
    });
    CursorTo(nFrom);
    Key(kVkSpace);
    CursorTo(nTo);
    if (c.when == QueuedKeysCase::kWhileHandled) c.pQueue(hwnd);
    Key(kVkReturn);
    headless::SetWaitHook(nullptr);
    if (c.mode == QueuedKeysCase::kVersusComputer) {
        ASSERT_EQ(bBlackToMove, 0) << "answered";
    }
    ASSERT_TRUE(c.when == QueuedKeysCase::kAfterAnswer || bQueued ||
                c.when == QueuedKeysCase::kWhileHandled);
    if (c.when == QueuedKeysCase::kAfterAnswer) c.pQueue(hwnd);
    const int32_t nCursorBefore = nCursorCell;
    headless::DeliverPosted();
    EXPECT_EQ(Played(c.effect), c.bPlayed);
    if (!c.bPlayed) {
        EXPECT_EQ(nCursorCell, nCursorBefore) << "the cursor moved";
        EXPECT_TRUE(sTypedMove.empty()) << "a typed move was kept";
        EXPECT_EQ(nDragSlot, -1) << "a piece was picked";
    }
    EXPECT_TRUE(AllOverlapsZero());
}

constexpr QueuedKeysCase kQueuedKeys[] = {
    {"CursorMoveDuringTheComputersPause", QueuedKeysCase::kVersusComputer,
     QueuedKeysCase::kDuringPause, QueueCursorD2D4, QueuedKeysCase::kD2D4, false},
    {"TypedMoveDuringItsGlide", QueuedKeysCase::kVersusComputer, QueuedKeysCase::kDuringGlide,
     QueueTypedD4, QueuedKeysCase::kD2D4, false},
    {"UndoKeyDuringThePause", QueuedKeysCase::kVersusComputer, QueuedKeysCase::kDuringPause,
     QueueUndo, QueuedKeysCase::kUndone, false},
    {"CursorMoveOnceTheComputerAnswered", QueuedKeysCase::kVersusComputer,
     QueuedKeysCase::kAfterAnswer, QueueCursorD2D4, QueuedKeysCase::kD2D4, true},
    {"TypedMoveOnceItAnswered", QueuedKeysCase::kVersusComputer, QueuedKeysCase::kAfterAnswer,
     QueueTypedD4, QueuedKeysCase::kD2D4, true},
    {"UndoKeyOnceItAnswered", QueuedKeysCase::kVersusComputer, QueuedKeysCase::kAfterAnswer,
     QueueUndo, QueuedKeysCase::kUndone, true},
    {"CursorMoveWaitingInHumanVsHuman", QueuedKeysCase::kHumanVsHuman,
     QueuedKeysCase::kWhileHandled, QueueCursorD7D5, QueuedKeysCase::kD7D5, true},
    {"ArrowWaitingInSetUpMode", QueuedKeysCase::kSetUp, QueuedKeysCase::kWhileHandled, QueueRight,
     QueuedKeysCase::kCursorRight, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, QueuedKeys, testing::ValuesIn(kQueuedKeys),
                         [](const testing::TestParamInfo<QueuedKeysCase>& info) {
                             return std::string(info.param.pszName);
                         });

}  // namespace
}  // namespace talvenor
