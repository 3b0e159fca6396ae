// SPDX-License-Identifier: GPL-3.0-or-later
// The Escape Moves box procedure: it only shows the flags the last check analysis left.
#include "dialogs/escape_box.h"

#include <iterator>

#include "art/art_state.h"
#include "art/dialog_templates.h"
#include "board/board_state.h"
#include "dialogs/dialog_boxes.h"
#include "engine/engine_state.h"
#include "platform/dialog.h"
#include "platform/translation.h"
#include "rules/spoken_words.h"

namespace talvenor {

namespace {

constexpr int kWhiteKingPicture = 105;
constexpr int kBlackKingPicture = 104;
constexpr uint32_t kAvailable = 0x000000;
constexpr uint32_t kUnavailable = 0xC0C0C0;
// The band of the client area each line lies in.
constexpr int32_t kLineMargin = 8;
constexpr int32_t kLineRight = 342;
constexpr int32_t kLineHeight = 16;

const EscapeLine kLines[] = {
    // TRANSLATORS: each line is centred in the Hint box and holds 340 pixels at most.
    {94, 53, N_("A piece can block attack."), &bEscapeBlock},
    {52, 72, N_("The king can move by taking a piece."), &bEscapeKingTakes},
    {24, 91, N_("The king can move on to an unoccupied space."), &bEscapeKingMoves},
    {59, 111, N_("A piece can take the attacking piece."), &bEscapeTakeAttacker},
};

void PaintEscapeMoves(Hwnd hdlg) {
    DialogPaintDc dc(hdlg);
    aPieces[kWhiteKingPicture].Draw(*dc, 58, 148);
    aPieces[kBlackKingPicture].Draw(*dc, 263, 148);
    for (const EscapeLine& line : kLines)
        TextOut(*dc, line.x, line.y, line.pszText, *line.pFlag ? kAvailable : kUnavailable,
                &hDialogFont);
}

// Each line read with whether its way out is possible, not by its colour alone.
void DescribeEscapeMoves(Hwnd hdlg) {
    for (size_t i = 0; i < std::size(kLines); ++i) {
        const EscapeLine& line = kLines[i];
        Rect rc;
        SetRect(rc, kLineMargin, line.y, kLineRight, line.y + kLineHeight);
        SetDialogAccessibleText(hdlg, int(i), rc, PossibleWords(line.pszText, *line.pFlag != 0));
    }
}

}  // namespace

std::span<const EscapeLine> EscapeLines() {
    return kLines;
}

intptr_t EscapeMovesDialogProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t) {
    if (msg == kWmInitDialog) DescribeEscapeMoves(hdlg);
    return ClosableBoxProc(kDialogEscapeMoves, PaintEscapeMoves, hdlg, msg, wParam);
}

void RunEscapeMovesBox(Hwnd hwnd) {
    RunDialog(hwnd, kDialogEscapeMoves, EscapeMovesDialogProc, 0);
}

}  // namespace talvenor
