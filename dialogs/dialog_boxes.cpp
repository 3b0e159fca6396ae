// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up screen and About box procedures.
#include "dialogs/dialog_boxes.h"

#include "art/dialog_templates.h"
#include "platform/dialog.h"
#include "platform/resources.h"

namespace talvenor {

namespace {

constexpr int32_t kPictureWidth = 320;
constexpr int32_t kIntroHeight = 200;
constexpr int32_t kCopyrightHeight = 50;
constexpr int32_t kPictureTop = 10;
constexpr uint32_t kBlack = 0x000000;

void PaintStartupScreen(Hwnd hdlg) {
    const Rect r = GetWindowRect(hdlg);
    // Splits the width left over by the 320-pixel pictures evenly; a 400-pixel window gives x0 =
    // 40.
    const int32_t x0 = (r.Width() - kPictureWidth) / 2;
    DialogPaintDc dc(hdlg);
    // A picture that does not load is skipped, and the rest of the screen is still painted.
    if (BitmapPtr intro = LoadBitmap("IntroScr"))
        BitBlt(*dc, x0, kPictureTop, kPictureWidth, kIntroHeight, *intro, 0, 0, Rop::Copy);
    if (BitmapPtr copyright = LoadBitmap("CopyrightScr"))
        BitBlt(*dc, x0, kPictureTop + kIntroHeight, kPictureWidth, kCopyrightHeight, *copyright, 0,
               0, Rop::Copy);
    FrameRect(*dc, Rect{x0, kPictureTop, x0 + kPictureWidth, kPictureTop + kIntroHeight}, kBlack);
}

}  // namespace

intptr_t StartupDialogProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case kWmInitDialog:
            CenterDialog(hdlg, kDialogStartup, 0);
            // The integer is cast back to a function pointer unchecked, so a caller must pass a
            // real StartupAction or 0.
            if (lParam != 0) reinterpret_cast<StartupAction>(lParam)();
            return 1;
        case kWmPaint:
            PaintStartupScreen(hdlg);
            return 0;
        case kWmCommand:
            // The low word holds the control id. Escape sends kIdCancel, which fails this test, so
            // the box stays open.
            if ((wParam & 0xFFFF) == kIdOk) {
                EndDialog(hdlg, 1);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

intptr_t AboutDialogProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t) {
    return ClosableBoxProc(kDialogAbout, nullptr, hdlg, msg, wParam);
}

intptr_t ClosableBoxProc(int nIndex, void (*pPaint)(Hwnd), Hwnd hdlg, uint32_t msg,
                         uintptr_t wParam) {
    switch (msg) {
        case kWmInitDialog:
            CenterDialog(hdlg, nIndex, 0);
            return 1;
        case kWmPaint:
            if (pPaint) pPaint(hdlg);
            return 0;
        case kWmCommand:
            if ((wParam & 0xFFFF) == kIdOk || (wParam & 0xFFFF) == kIdCancel) {
                // The button's id doubles as the dialog result, which is how a caller can tell OK
                // from Escape.
                EndDialog(hdlg, intptr_t(wParam & 0xFFFF));
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace talvenor
