// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh game on the headless backend: the main window created, the first paint delivered, and
// mouse and menu input sent through the main window procedure as a user would.
#ifndef TESTS_SUPPORT_GAME_FIXTURE_H
#define TESTS_SUPPORT_GAME_FIXTURE_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/new_game.h"
#include "board/board_state.h"
#include "board/drag_state.h"
#include "board/geometry.h"
#include "board/probes.h"
#include "music/music_state.h"
#include "platform/headless/headless.h"
#include "platform/midi_out.h"
#include "support/diagram.h"

namespace talvenor {

class GameFixture : public ::testing::Test {
  protected:
    Hwnd hwnd = nullptr;

    void SetUp() override {
        headless::Reset();
        ResetChessMenu();
        bSetupMode = 0;
        bShowIntro = 1;
        nCursorCell = 33;  // the keyboard cursor where a new run has it, not yet shown
        bCursorActive = 0;
        midiSequencer.uDeviceId = kMidiDeviceRecorder;  // the start-up screen opens the device
        ASSERT_TRUE(CreateMainWindow());
        hwnd = hwndMain;
        NewGame(hwnd, ChessMenu());  // every variable back to its reset value
        headless::DeliverPosted();   // first paint; the start-up screen gets OK
    }

    Bitmap& Screen() { return headless::Surface(hwnd); }

    void Send(uint32_t msg, int32_t x, int32_t y) {
        MainWndProc(hwnd, msg, 0, MakePointParam(x, y));
    }
    void Press(int32_t x, int32_t y) { Send(kWmLButtonDown, x, y); }
    void MoveMouse(int32_t x, int32_t y) { Send(kWmMouseMove, x, y); }
    void Release(int32_t x, int32_t y) { Send(kWmLButtonUp, x, y); }

    // The centre of a slot's sprite.
    std::pair<int32_t, int32_t> CentreOf(int nSlot) const {
        const Sprite& s = aPieces[nSlot];
        return {s.x + s.nWidth / 2, s.y + s.nHeight / 2};
    }

    // Presses on the slot, drags it until its centre is on the square's centre and releases.
    void DragSlotTo(int nSlot, int nSquare) {
        const auto [cx, cy] = CentreOf(nSlot);
        const Rect r = SquareRect(nSquare);
        Press(cx, cy);
        MoveMouse(r.left + kSquareSize / 2, r.top + kSquareSize / 2);
        Release(r.left + kSquareSize / 2, r.top + kSquareSize / 2);
    }

    // Sends a command through the main window procedure, then delivers what it posted.
    void Command(uint32_t nId, intptr_t lParam = 0) {
        MainWndProc(hwnd, kWmCommand, nId, lParam);
        headless::DeliverPosted();
    }

    // Starts a new game at difficulty level 1-10 through its menu command, answering Yes.
    void SetLevel(int nLevel) {
        const uint32_t nCommand = kCmdLevel1 + uint32_t(nLevel - 1);
        if (IsMenuChecked(ChessMenu(), nCommand)) return;
        headless::QueueMessageBoxAnswer(kIdYes);
        Command(nCommand);
        ASSERT_TRUE(IsMenuChecked(ChessMenu(), nCommand));
    }

    // Puts only the listed slots on the board, each centred on its square, and repaints.
    void PlaceOnly(std::initializer_list<std::pair<int, int>> slotSquares) {
        PlaceOnly(std::vector<std::pair<int, int>>(slotSquares));
    }
    void PlaceOnly(const std::vector<std::pair<int, int>>& slotSquares) {
        for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot) {
            abCaptured[nSlot] = 1;
            abInTray[nSlot] = 0;
        }
        for (const auto& [nSlot, nSquare] : slotSquares) {
            Sprite& s = aPieces[nSlot];
            CentreIn(SquareRect(nSquare), s.nWidth, s.nHeight, s.x, s.y);
            abCaptured[nSlot] = 0;
        }
        bBoardPlaced = 1;
        Repaint();
    }

    // Puts only the pieces of the diagram (see support/diagram.h) on the board and repaints.
    void PlaceDiagram(const char* pszDiagram) { PlaceOnly(DiagramSlots(pszDiagram)); }

    // Puts the piece standing on one square onto another by hand, no rules asked, and repaints.
    void Shift(int nFrom, int nTo) {
        Sprite& s = aPieces[SlotOn(nFrom)];
        CentreIn(SquareRect(nTo), s.nWidth, s.nHeight, s.x, s.y);
        Repaint();
    }

    // The slot the square probe finds on a square, -1 for none.
    static int SlotOn(int nSquare) {
        ProbeSquare(nSquare);
        return bProbeOccupied ? nProbeSlot : -1;
    }

    void Repaint() {
        InvalidateRect(hwnd, nullptr);
        headless::DeliverPosted();
    }
};

}  // namespace talvenor

#endif  // TESTS_SUPPORT_GAME_FIXTURE_H
