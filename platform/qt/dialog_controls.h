// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of a dialog run from a template: push buttons, group boxes, static texts, icons
// and white rectangles, and drop-down combo boxes, made by class name and placed in pixels.
#ifndef PLATFORM_QT_DIALOG_CONTROLS_H
#define PLATFORM_QT_DIALOG_CONTROLS_H

#include <QPushButton>
#include <QWidget>

#include "platform/dialog.h"

namespace talvenor::qt {

// The dynamic property of a static text's label that holds its underlined letter, lower case.
inline constexpr const char* kMnemonicProperty = "talvenorMnemonic";

// Makes one control of dialog hdlg in its client area, placed and shown as the template says;
// null for a class this manager does not know. The first default push button is kept in
// *ppDefault while that is still null.
QWidget* MakeDialogControl(const DialogItemLayout& item, Hwnd hdlg, QPushButton** ppDefault,
                           QWidget* client);

// Narrows the font of a push button or one-line static text, down to seven tenths of its face's
// width, where its text would not fit the control otherwise: the Japanese chess terms are wider
// than the controls of the fixed layouts.
void NarrowToFit(QWidget* control);

}  // namespace talvenor::qt

#endif  // PLATFORM_QT_DIALOG_CONTROLS_H
