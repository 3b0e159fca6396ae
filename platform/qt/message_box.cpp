// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes on QMessageBox: Yes/No with the question icon, OK with the warning icon,
// texts and buttons in the user's language, and wide enough for their caption in the window
// manager's title bar; the default beep.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "platform/qt/qt_host.h"
#include "platform/translation.h"

namespace talvenor {

namespace {

constexpr uint32_t kMbTypeMask = 0x0F;
constexpr uint32_t kMbIconMask = 0xF0;
constexpr uint32_t kMbIconHand = 0x10;
constexpr uint32_t kMbIconAsterisk = 0x40;

QMessageBox::Icon IconFor(uint32_t style) {
    switch (style & kMbIconMask) {
        case kMbIconHand:
            return QMessageBox::Critical;
        case kMbIconQuestion:
            return QMessageBox::Question;
        case kMbIconExclamation:
            return QMessageBox::Warning;
        case kMbIconAsterisk:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Gives a standard button the catalogue's text for it; Qt's own English text stays otherwise.
void TranslateButton(QMessageBox& box, QMessageBox::StandardButton which, const char* pszEnglish) {
    QAbstractButton* button = box.button(which);
    const std::string text = Translate(pszEnglish);
    if (button != nullptr && text != pszEnglish) button->setText(QString::fromStdString(text));
}

// Besides its caption a title bar holds the window menu's icon and three buttons (minimize,
// maximize, close), each about as wide as the bar is high, and a margin at either end.
constexpr int kTitleBarCells = 5;

// The font the window manager is taken to write captions in, which no window manager tells:
// the desktop's title font as Qt's platform theme knows it (KDE's is the window manager's own),
// never smaller than the application's, and bold, as most title bars are.
QFont TitleBarFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    const int nApplicationPixels = QFontInfo(QApplication::font()).pixelSize();
    if (QFontInfo(font).pixelSize() < nApplicationPixels) font.setPixelSize(nApplicationPixels);
    font.setBold(true);
    return font;
}

// The height of the window manager's title bar: the main window's frame above its client area
// once the window manager has framed it, else a line of the title font and a margin.
int TitleBarHeight(const QWidget* owner, const QFontMetrics& metrics) {
    if (owner != nullptr && owner->isVisible()) {
        const int nFrameTop = owner->geometry().top() - owner->frameGeometry().top();
        if (nFrameTop > 0) return nFrameTop;
    }
    constexpr int kLineMargin = 8;
    return metrics.height() + kLineMargin;
}

}  // namespace

int qt::CaptionWidth(const QString& caption, const QWidget* owner) {
    const QFontMetrics metrics(TitleBarFont());
    return metrics.horizontalAdvance(caption) + kTitleBarCells * TitleBarHeight(owner, metrics);
}

int MessageBox(Hwnd hwnd, const std::string& text, const std::string& caption, uint32_t style) {
    const bool bYesNo = (style & kMbTypeMask) == kMbYesNo;
    QWidget* owner = hwnd != nullptr ? hwnd->frame.data() : nullptr;
    QMessageBox box(IconFor(style), QString::fromStdString(Translate(caption)),
                    QString::fromStdString(Translate(text)),
                    bYesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    TranslateButton(box, QMessageBox::Yes, N_("&Yes"));
    TranslateButton(box, QMessageBox::No, N_("&No"));
    TranslateButton(box, QMessageBox::Ok, N_("OK"));
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(bYesNo ? QMessageBox::Yes : QMessageBox::Ok);
    box.setEscapeButton(bYesNo ? QMessageBox::No : QMessageBox::Ok);
    // The box takes the width of its text and buttons; a short text ("Stalemate!") under a long
    // caption would leave the window manager too little room for the caption. A spacer across
    // the box's grid widens it (QMessageBox sets its own size from its layout).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins m = grid->contentsMargins();
        const int nWidth = qt::CaptionWidth(box.windowTitle(), owner) - m.left() - m.right();
        grid->addItem(new QSpacerItem(std::max(0, nWidth), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    }

    qt::EnterModal();
    box.exec();
    qt::LeaveModal();
    if (owner != nullptr && owner->isVisible()) owner->activateWindow();

    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton answer =
        clicked != nullptr ? box.standardButton(clicked) : QMessageBox::NoButton;
    if (!bYesNo) return kIdOk;
    return answer == QMessageBox::Yes ? kIdYes : kIdNo;
}

void MessageBeep(int) {
    QApplication::beep();
}

}  // namespace talvenor
