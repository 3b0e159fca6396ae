// SPDX-License-Identifier: GPL-3.0-or-later
// A game fixture for the human move rules: holding and dropping pieces through the main window,
// switching to Human vs Human, reading squares, tiles and tray cells back from the screen, and
// the verdict boxes shown.
#ifndef TESTS_RULES_MOVE_CHECKS_H
#define TESTS_RULES_MOVE_CHECKS_H

#include <string>
#include <vector>

#include "app/main_menu.h"
#include "art/art_state.h"
#include "board/slots.h"
#include "platform/resources.h"
#include "rules/rules_state.h"
#include "support/game_fixture.h"

namespace talvenor {

class MoveFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        hbmBlackTile = LoadBitmap("BlackTile");
        hbmWhiteTile = LoadBitmap("WhiteTile");
        ASSERT_TRUE(hbmBlackTile && hbmWhiteTile && hbmHiBk && hbmHiWh);
        ASSERT_NE(*hbmBlackTile, *hbmHiBk);  // otherwise a lit square would look plain
        ASSERT_NE(*hbmWhiteTile, *hbmHiWh);
    }

    // Switches the mode to Human vs Human, answering its question Yes.
    void HumanVsHuman() {
        headless::QueueMessageBoxAnswer(kIdYes);
        Command(kCmdHumanVsHuman);
        ASSERT_TRUE(IsMenuChecked(ChessMenu(), kCmdHumanVsHuman));
    }
    // Switches the mode to Human vs Computer, answering its question Yes.
    void HumanVsComputer() {
        headless::QueueMessageBoxAnswer(kIdYes);
        Command(kCmdHumanVsComputer);
        ASSERT_TRUE(IsMenuChecked(ChessMenu(), kCmdHumanVsComputer));
    }

    // Drags whatever stands on one square to another.
    void Play(int nFrom, int nTo) { DragSlotTo(SlotOn(nFrom), nTo); }

    static bool CheckMenuEnabled() { return IsMenuPopupEnabled(ChessMenu(), kPopupCheck); }

    // As PlaceOnly (kept for the tests that build their list at run time).
    void Position(const std::vector<std::pair<int, int>>& slotSquares) { PlaceOnly(slotSquares); }

    static std::pair<int32_t, int32_t> SquareCentre(int nSquare) {
        const Rect r = SquareRect(nSquare);
        return {r.left + kSquareSize / 2, r.top + kSquareSize / 2};
    }

    // Presses the left button on the centre of the slot's sprite.
    void Hold(int nSlot) {
        const auto [x, y] = CentreOf(nSlot);
        Press(x, y);
    }

    // Moves the held piece (gripped at its centre) onto the square's centre and releases it.
    void DropOn(int nSquare) {
        const auto [x, y] = SquareCentre(nSquare);
        MoveMouse(x, y);
        Release(x, y);
    }

    // The squares whose entries are set.
    static std::vector<int> SetSquares(const SquareMap& aMap) {
        std::vector<int> v;
        for (int s = 0; s < kSquareCount; ++s)
            if (aMap[s]) v.push_back(s);
        return v;
    }

    // True when the square shows its plain or lit tile wherever no on-board sprite covers it.
    bool TileShown(int nSquare, bool bLit) {
        const Bitmap& tile = IsDarkSquare(nSquare) ? (bLit ? *hbmHiBk : *hbmBlackTile)
                                                   : (bLit ? *hbmHiWh : *hbmWhiteTile);
        const Rect r = SquareRect(nSquare);
        int nCompared = 0;
        for (int32_t y = 0; y < kSquareSize; ++y) {
            for (int32_t x = 0; x < kSquareSize; ++x) {
                if (Covered(r.left + x, r.top + y)) continue;
                ++nCompared;
                if (Screen().Pixel(r.left + x, r.top + y) != tile.Pixel(x, y)) return false;
            }
        }
        return nCompared > 0;
    }

    // True when the slot's sprite is centred in rectangle r and drawn there on the screen.
    bool CentredIn(int nSlot, const Rect& r) {
        const Sprite& s = aPieces[nSlot];
        int32_t x, y;
        CentreIn(r, s.nWidth, s.nHeight, x, y);
        return s.x == x && s.y == y && Drawn(nSlot);
    }
    bool CentredOnSquare(int nSlot, int nSquare) { return CentredIn(nSlot, SquareRect(nSquare)); }
    bool CentredInCell(int nSlot, int nCell) { return CentredIn(nSlot, TrayCellRect(nCell)); }

    // True when the screen under the sprite's figure shows the sprite's image.
    bool Drawn(int nSlot) {
        const Sprite& s = aPieces[nSlot];
        for (int32_t y = 0; y < s.nHeight; ++y)
            for (int32_t x = 0; x < s.nWidth; ++x)
                if (s.hbmMask->Pixel(x, y) == 0 &&
                    Screen().Pixel(s.x + x, s.y + y) != s.hbmImage->Pixel(x, y))
                    return false;
        return true;
    }

    // "text|caption" of every message box shown since the last call (or since ForgetBoxes); each
    // is a verdict's, with the exclamation icon and one OK button.
    std::vector<std::string> NewBoxes() {
        std::vector<std::string> v;
        const auto& all = headless::MessageBoxes();
        for (size_t i = nBoxesSeen; i < all.size(); ++i) {
            v.push_back(all[i].text + "|" + all[i].caption);
            EXPECT_EQ(all[i].nStyle, kMbOk | kMbIconExclamation);
        }
        nBoxesSeen = all.size();
        return v;
    }
    void ForgetBoxes() { nBoxesSeen = headless::MessageBoxes().size(); }
    using Boxes = std::vector<std::string>;

    // Whether a game's end has posted the restart, which asks nothing.
    static bool RestartPosted() {
        for (const headless::PostedMessage& m : headless::Posted())
            if (m.nMsg == kWmCommand && m.wParam == kCmdRestartGame && m.lParam == 1) return true;
        return false;
    }

    static bool AllOverlapsZero() {
        for (int nSlot = 0; nSlot < kSlotCount; ++nSlot)
            if (!abCaptured[nSlot] && aPieces[nSlot].nOverlap != 0) return false;
        return true;
    }

  private:
    static bool Covered(int32_t x, int32_t y) {
        for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot) {
            if (abCaptured[nSlot]) continue;
            Rect r;
            aPieces[nSlot].GetRect(r);
            if (PtInRect(r, x, y)) return true;
        }
        return false;
    }

    BitmapPtr hbmBlackTile, hbmWhiteTile;
    size_t nBoxesSeen = 0;
};

}  // namespace talvenor

#endif  // TESTS_RULES_MOVE_CHECKS_H
