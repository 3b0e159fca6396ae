// SPDX-License-Identifier: GPL-3.0-or-later
// Text a dialog procedure draws on its paint surface, made readable to assistive technology: an
// empty label over each line, which paints nothing and carries the line's words as its name.
#include <QLabel>

#include "platform/dialog.h"
#include "platform/qt/qt_host.h"

namespace talvenor {

void SetDialogAccessibleText(Hwnd hdlg, int nIndex, const Rect& rc, const std::string& text) {
    if (hdlg == nullptr || hdlg->client.isNull() || nIndex < 0) return;
    const QString name = QStringLiteral("talvenor-spoken-%1").arg(nIndex);
    auto* label = hdlg->client->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    if (label == nullptr) {
        label = new QLabel(hdlg->client);
        label->setObjectName(name);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->show();
    }
    label->setGeometry(rc.left, rc.top, rc.Width(), rc.Height());
    label->setAccessibleName(QString::fromStdString(text));
}

}  // namespace talvenor
