// SPDX-License-Identifier: GPL-3.0-or-later
// The paint handler and the background it shares with set-up mode.
#include "app/painting.h"

#include "app/app_state.h"
#include "art/dialog_templates.h"
#include "board/board_state.h"
#include "board/layout.h"
#include "dialogs/dialog_boxes.h"
#include "menu_ids/command_ids.h"
#include "music/music_state.h"
#include "platform/resources.h"
#include "rules/spoken_words.h"

namespace talvenor {

namespace {

constexpr int32_t kCaptionX = 342;
constexpr int32_t kCaptionY = 425;
constexpr int32_t kCaptionWidth = 112;
constexpr int32_t kCaptionHeight = 12;
// A typed move on the plaque: as high as the caption's letters, in their colour.
constexpr int32_t kTextInset = 2;
constexpr int32_t kTextTop = -1;
constexpr uint32_t kTextColour = 0xFFF0C8;

struct ModeCaption {
    uint32_t nCommand;
    const char* pszBitmap;
};
constexpr ModeCaption kCaptions[] = {
    {kCmdHumanVsComputer, "Txt_HVC"}, {kCmdHumanVsHuman, "Txt_HVH"}, {kCmdSetUpBoard, "Txt_SUB"}};

constexpr const char* kSongs[] = {"chess.mid"};

// The start-up screen opening starts the music.
void StartMusic() {
    music.Start(kSongs, hwndMain);
}

}  // namespace

void DrawBackground(Menu* pMenu) {
    WindowDc dc(hwndMain);
    if (BitmapPtr board = LoadBitmap("ChessBoard"))
        BitBlt(*dc, 0, 0, kClientWidth, kClientHeight, *board, 0, 0, Rop::Copy);
    DrawPlaque(pMenu, sTypedMove.empty() ? std::string() : TypedWords(sTypedMove));
}

const Font& PlaqueFont() {
    static const Font font{"Arial", -11, false};
    return font;
}

void DrawPlaque(Menu* pMenu, const std::string& text) {
    WindowDc dc(hwndMain);
    if (!text.empty()) {
        // The caption's place on the bare plaque, and the text in the caption's colours.
        if (BitmapPtr board = LoadBitmap("ChessBoard"))
            BitBlt(*dc, kCaptionX, kCaptionY, kCaptionWidth, kCaptionHeight, *board, kCaptionX,
                   kCaptionY, Rop::Copy);
        TextOut(*dc, kCaptionX + kTextInset, kCaptionY + kTextTop, text, kTextColour,
                &PlaqueFont());
        return;
    }
    for (const ModeCaption& c : kCaptions) {
        if (!IsMenuChecked(pMenu, c.nCommand)) continue;
        if (BitmapPtr caption = LoadBitmap(c.pszBitmap))
            BitBlt(*dc, kCaptionX, kCaptionY, kCaptionWidth, kCaptionHeight, *caption, 0, 0,
                   Rop::Copy);
    }
}

void OnPaint(Hwnd hwnd) {
    {
        // The background's own DC opens inside this one: the screen gets the finished picture.
        WindowDc dc(hwnd);
        DrawBackground(GetMenu(hwnd));
        if (bBoardPlaced) {
            for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot)
                if (!abCaptured[nSlot] || abInTray[nSlot])
                    aPieces[nSlot].Draw(*dc, aPieces[nSlot].x, aPieces[nSlot].y);
            return;
        }
        LayOutInitialPosition(*dc);
    }
    // The position is on screen before the start-up screen opens over it.
    if (bShowIntro) {
        bShowIntro = 0;
        RunDialog(hwnd, kDialogStartup, StartupDialogProc, reinterpret_cast<intptr_t>(&StartMusic));
    }
}

}  // namespace talvenor
