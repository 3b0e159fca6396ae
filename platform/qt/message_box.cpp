// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes on QMessageBox: Yes/No with the question icon, OK with the warning icon,
// texts and buttons in the user's language.
#include <QMessageBox>
#include <QPushButton>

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

}  // namespace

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

}  // namespace talvenor
