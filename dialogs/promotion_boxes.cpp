// SPDX-License-Identifier: GPL-3.0-or-later
// Promotion box procedures: paint the four choices, record the click, ignore everything else.
#include "dialogs/promotion_boxes.h"

#include "art/dialog_templates.h"
#include "board/board_state.h"
#include "platform/dialog.h"
#include "rules/rules_state.h"

namespace talvenor {

namespace {

struct Picture {
    int32_t x, y;
};

// Queen, bishop, knight, rook: each picture's bottom edge ends at the same height.
constexpr Picture kPictures[] = {{30, 60}, {100, 62}, {170, 65}, {240, 64}};
constexpr int kChoiceCount = 4;
constexpr int kFirstWhitePicture = 96;
constexpr int kFirstBlackPicture = 100;

// What differs between the two boxes. Pictures, button ids and flags all run queen, bishop,
// knight, rook, so a single index k selects the matching entry in each; changing the order of one
// means changing the others and kPictures.
struct Box {
    int nTemplate;
    int nFirstPicture;
    int nFirstId;
    int32_t* apFlags[kChoiceCount];
};

const Box kWhiteBox{
    kDialogWhitePromotion,
    kFirstWhitePicture,
    kIdWhiteQueen,
    {&bChooseWhiteQueen, &bChooseWhiteBishop, &bChooseWhiteKnight, &bChooseWhiteRook}};
const Box kBlackBox{
    kDialogBlackPromotion,
    kFirstBlackPicture,
    kIdBlackQueen,
    {&bChooseBlackQueen, &bChooseBlackBishop, &bChooseBlackKnight, &bChooseBlackRook}};

intptr_t PromotionProc(const Box& box, Hwnd hdlg, uint32_t msg, uintptr_t wParam) {
    switch (msg) {
        case kWmInitDialog:
            CenterDialog(hdlg, box.nTemplate, 0);
            return 1;
        case kWmPaint: {
            DialogPaintDc dc(hdlg);
            // The art comes from the dialog picture slots: in the Black box k = 2 draws slot 102,
            // the black knight, at (170, 65).
            for (int k = 0; k < kChoiceCount; ++k)
                aPieces[box.nFirstPicture + k].Draw(*dc, kPictures[k].x, kPictures[k].y);
            return 0;
        }
        case kWmCommand: {
            // Only the four choices close the box: Cancel (Escape) is ignored.
            const int nId = int(wParam & 0xFFFF), k = nId - box.nFirstId;
            // Turns the id into an index: 107 in the Black box gives 107 - 105 = 2, the knight,
            // while Cancel gives 2 - 105 = -103 and is refused. The test also keeps apFlags from
            // being read out of bounds.
            if (k < 0 || k >= kChoiceCount) return 0;
            *box.apFlags[k] = 1;
            // The flag is already set by now, so it can be read as soon as the modal call returns.
            // The other three flags are left as they were.
            EndDialog(hdlg, nId);
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace

intptr_t WhitePromotionProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t) {
    return PromotionProc(kWhiteBox, hdlg, msg, wParam);
}

intptr_t BlackPromotionProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t) {
    return PromotionProc(kBlackBox, hdlg, msg, wParam);
}

// The dialog's result is dropped here, so the choice reaches the caller only through the bChoose
// flags.
void RunPromotionBox(Hwnd hwnd, bool bWhite) {
    if (bWhite)
        RunDialog(hwnd, kDialogWhitePromotion, WhitePromotionProc, 0);
    else
        RunDialog(hwnd, kDialogBlackPromotion, BlackPromotionProc, 0);
}

}  // namespace talvenor
