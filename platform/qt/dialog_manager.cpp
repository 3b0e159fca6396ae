// SPDX-License-Identifier: GPL-3.0-or-later
// Modal dialogs run from template bytes on QDialog: a white paint surface under the controls
// (dialog_controls), the dialog procedure's messages, the keyboard rules, geometry on the virtual
// screen, fonts and combo boxes.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "platform/dialog.h"
#include "platform/qt/dialog_controls.h"
#include "platform/qt/qt_host.h"
#include "platform/resources.h"
#include "platform/translation.h"

namespace talvenor {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kBorder = 1;  // the black border of a dialog without a caption
// The main window's client corner on the virtual screen the dialogs are placed on.
constexpr QPoint kClientOnScreen(3, 26);

bool HasCaption(uint32_t style) {
    return (style & kWsCaption) == kWsCaption;
}

// The client area: the paint surface, which the procedure draws on first, under the controls.
class DialogClient : public QWidget {
  public:
    DialogClient(Hwnd hdlg, QWidget* parent) : QWidget(parent), hdlg(hdlg) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        if (!hdlg->bBlitOnly && !hdlg->bPainting && !hdlg->bEnded) {
            hdlg->bPainting = true;
            qt::Dispatch(hdlg, kWmPaint, 0, 0);
            hdlg->bPainting = false;
        }
        QPainter p(this);
        qt::PaintSurface(p, hdlg->surface, e->rect() & rect(), devicePixelRatio());
    }

  private:
    Hwnd hdlg;
};

// The letter a key chooses items by: the one it types, else its key's own (with Alt held some
// desktops type nothing); lower case, empty for a key that is no letter or digit.
QString KeyLetter(const QKeyEvent* e) {
    QString letter = e->text();
    if (letter.size() != 1 && e->key() < Qt::Key_Escape) letter = QChar(e->key());
    if (letter.size() != 1 || !letter[0].isLetterOrNumber()) return QString();
    return letter.toLower();
}

// The dialog window: Escape becomes Cancel for the procedure, Enter presses the focused push
// button or else the default one, a static text's letter moves the focus to its control, Left
// and Right step a focused list as Up and Down do, and only EndDialog closes it.
class DialogWindow : public QDialog {
  public:
    DialogWindow(Hwnd hdlg, QWidget* parent, Qt::WindowFlags flags)
        : QDialog(parent, flags), hdlg(hdlg) {}

    QPushButton* pDefault = nullptr;

    void reject() override {}

    // Alt with the letter of a static text that names a control takes the focus there, before
    // the focused control reads the letter (a list would search its entries for it).
    void ListenForLetter(const QString& letter) {
        if (letter.isEmpty() || !letters.insert(letter).second) return;
        auto* shortcut = new QShortcut(QKeySequence::mnemonic("&" + letter), this);
        shortcut->setContext(Qt::WindowShortcut);
        auto focus = [this, letter] { FocusLabelled(letter); };
        QObject::connect(shortcut, &QShortcut::activated, this, focus);
        // A button's letter the same: each press takes the next.
        QObject::connect(shortcut, &QShortcut::activatedAmbiguously, this, focus);
    }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Escape:
                qt::Dispatch(hdlg, kWmCommand, kIdCancel, 0);
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter: {
                auto* focused = qobject_cast<QPushButton*>(focusWidget());
                QPushButton* target = focused != nullptr ? focused : pDefault;
                if (target != nullptr && target->isEnabled()) target->click();
                return;
            }
            case Qt::Key_Left:
            case Qt::Key_Right:
                if (auto* combo = qobject_cast<QComboBox*>(focusWidget())) {
                    const int nNext = combo->currentIndex() + (e->key() == Qt::Key_Right ? 1 : -1);
                    if (nNext >= 0 && nNext < combo->count()) combo->setCurrentIndex(nNext);
                    return;
                }
                QDialog::keyPressEvent(e);
                return;
            default: {
                const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::ShiftModifier;
                const QString letter = KeyLetter(e);
                // A button's mnemonic letter presses it without Alt, as dialog users expect.
                if (!letter.isEmpty() && modifiers == Qt::NoModifier) {
                    const QString mnemonic = QStringLiteral("&") + letter;
                    for (QPushButton* button : findChildren<QPushButton*>()) {
                        if (button->isEnabled() && button->text().toLower().contains(mnemonic)) {
                            button->click();
                            return;
                        }
                    }
                    if (FocusLabelled(letter)) return;
                }
                QDialog::keyPressEvent(e);
            }
        }
    }
    void closeEvent(QCloseEvent* e) override {
        if (hdlg->bEnded) {
            QDialog::closeEvent(e);
            return;
        }
        e->ignore();
        qt::Dispatch(hdlg, kWmCommand, kIdCancel, 0);
    }

  private:
    // Moves the focus to the control of the next static text (in template order, after the one
    // whose control has it) that is underlined at this letter; false when none is.
    bool FocusLabelled(const QString& letter) {
        std::vector<QWidget*> targets;
        for (QLabel* label : findChildren<QLabel*>()) {
            QWidget* buddy = label->buddy();
            if (buddy != nullptr && buddy->isEnabled() &&
                label->property(qt::kMnemonicProperty).toString() == letter)
                targets.push_back(buddy);
        }
        if (targets.empty()) return false;
        auto it = std::find(targets.begin(), targets.end(), focusWidget());
        it = it == targets.end() || ++it == targets.end() ? targets.begin() : it;
        (*it)->setFocus(Qt::ShortcutFocusReason);
        return true;
    }

    Hwnd hdlg;
    std::set<QString> letters;  // those listened for with Alt
};

// The frame's margins around the client widget: known once shown; before that a captioned
// dialog borrows the main window's.
QMargins FrameMargins(const QWidget* frame, bool bCaption) {
    auto margins = [](const QWidget* w) {
        const QRect f = w->frameGeometry();
        const QRect g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    if (frame->isVisible() || !bCaption) return margins(frame);
    Hwnd main = qt::MainWindow();
    if (main != nullptr && !main->frame.isNull() && main->frame->isVisible())
        return margins(main->frame);
    return QMargins();
}

QPoint VirtualOrigin() {
    return qt::MainClientGlobalRect().topLeft() - kClientOnScreen;
}

QWidget* Control(Hwnd hdlg, int nId) {
    if (hdlg == nullptr) return nullptr;
    auto it = hdlg->controls.find(nId);
    return it != hdlg->controls.end() ? it->second.data() : nullptr;
}

QComboBox* Combo(Hwnd hdlg, int nId) {
    return qobject_cast<QComboBox*>(Control(hdlg, nId));
}

}  // namespace

uint32_t GetDialogBaseUnits() {
    return 8u | 16u << 16;
}

intptr_t DialogBoxIndirectParam(const uint8_t* pTemplate, size_t nSize, Hwnd owner, DialogProc proc,
                                intptr_t param) {
    DialogLayout layout;
    if (qApp == nullptr || proc == nullptr || !ParseDialogTemplate(pTemplate, nSize, layout))
        return -1;
    const int nWidth = layout.cx * kDialogPixelsPerUnit;
    const int nHeight = layout.cy * kDialogPixelsPerUnit;
    if (nWidth <= 0 || nHeight <= 0) return -1;

    auto hdlg = std::make_unique<WindowObject>();
    hdlg->kind = WindowObject::Kind::Dialog;
    hdlg->proc = proc;
    hdlg->owner = owner;
    hdlg->surface = Bitmap(nWidth, nHeight, kWhite);

    const bool bCaption = HasCaption(layout.nStyle);
    const int nBorder = !bCaption && (layout.nStyle & kWsBorder) ? kBorder : 0;
    // A transient of its owner with a title and, with a system menu, a close button; never a
    // minimize or maximize button of its own.
    Qt::WindowFlags flags = Qt::Dialog;
    flags |= bCaption ? Qt::CustomizeWindowHint | Qt::WindowTitleHint : Qt::FramelessWindowHint;
    if (bCaption && (layout.nStyle & kWsSysMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QWidget* parent = owner != nullptr ? owner->frame.data() : nullptr;
    QPointer<DialogWindow> dlg = new DialogWindow(hdlg.get(), parent, flags);
    dlg->setWindowTitle(QString::fromStdString(Translate(layout.title)));
    dlg->setFixedSize(nWidth + 2 * nBorder, nHeight + 2 * nBorder);
    QPalette framePalette = dlg->palette();
    framePalette.setColor(QPalette::Window, nBorder ? Qt::black : Qt::white);
    dlg->setPalette(framePalette);
    dlg->setAutoFillBackground(true);
    Font systemFont{"Arial", -13, true};
    dlg->setFont(qt::MakeQFont(&systemFont));

    auto* client = new DialogClient(hdlg.get(), dlg);
    client->setGeometry(nBorder, nBorder, nWidth, nHeight);
    hdlg->frame = dlg.data();
    hdlg->client = client;

    QPushButton* firstButton = nullptr;
    for (const DialogItemLayout& item : layout.items) {
        QWidget* w = qt::MakeDialogControl(item, hdlg.get(), &dlg->pDefault, client);
        if (w == nullptr) {
            delete dlg.data();
            return -1;
        }
        if (firstButton == nullptr) firstButton = qobject_cast<QPushButton*>(w);
        hdlg->controls.emplace(item.nId, w);
    }
    if (QPushButton* focus = dlg->pDefault != nullptr ? dlg->pDefault : firstButton)
        focus->setFocus();

    qt::WaitForMainWindowPlaced();
    qt::Dispatch(hdlg.get(), kWmInitDialog, 0, param);
    if (!hdlg->bEnded && !dlg.isNull()) {
        hdlg->bInExec = true;
        qt::EnterModal();
        dlg->exec();
        qt::LeaveModal();
        hdlg->bInExec = false;
    }
    const intptr_t nResult = hdlg->nResult;
    hdlg->bDestroyed = true;
    qt::ForgetWindow(hdlg.get());
    delete dlg.data();
    // The owner takes the keyboard back, as it would from a window manager.
    if (parent != nullptr && parent->isVisible()) parent->activateWindow();
    return nResult;
}

void EndDialog(Hwnd hdlg, intptr_t nResult) {
    if (hdlg == nullptr || hdlg->kind != WindowObject::Kind::Dialog || hdlg->bEnded) return;
    hdlg->bEnded = true;
    hdlg->nResult = nResult;
    // The modal loop ends once control is back in it, after the procedure has returned.
    if (hdlg->bInExec && !hdlg->frame.isNull()) static_cast<QDialog*>(hdlg->frame.data())->done(0);
}

Hwnd GetParent(Hwnd hdlg) {
    return hdlg != nullptr && hdlg->kind == WindowObject::Kind::Dialog ? hdlg->owner : nullptr;
}

Rect GetWindowRect(Hwnd hdlg) {
    Rect r;
    if (hdlg == nullptr || hdlg->frame.isNull()) return r;
    const QWidget* frame = hdlg->frame;
    const bool bCaption = hdlg->kind == WindowObject::Kind::Main ||
                          frame->windowFlags().testFlag(Qt::WindowTitleHint);
    const QRect outer = frame->geometry().marginsAdded(FrameMargins(frame, bCaption));
    const QPoint o = VirtualOrigin();
    SetRect(r, outer.left() - o.x(), outer.top() - o.y(), outer.right() + 1 - o.x(),
            outer.bottom() + 1 - o.y());
    return r;
}

void MoveWindow(Hwnd hdlg, int32_t x, int32_t y, int32_t w, int32_t h, bool) {
    if (hdlg == nullptr || hdlg->frame.isNull() || hdlg->kind != WindowObject::Kind::Dialog) return;
    QWidget* frame = hdlg->frame;
    const QMargins margins =
        FrameMargins(frame, frame->windowFlags().testFlag(Qt::WindowTitleHint));
    QSize size = frame->size();
    const QSize wanted(w - margins.left() - margins.right(), h - margins.top() - margins.bottom());
    if (wanted != size && wanted.width() > 0 && wanted.height() > 0) {
        frame->setFixedSize(wanted);
        size = wanted;
    }
    // Placed by its client area: before the first show Qt knows no frame to place.
    const QPoint client = VirtualOrigin() + QPoint(x + margins.left(), y + margins.top());
    frame->setGeometry(QRect(client, size));
}

void SetDlgItemFont(Hwnd hdlg, int nId, const Font* pFont) {
    QWidget* w = Control(hdlg, nId);
    if (w == nullptr) return;
    w->setFont(pFont != nullptr ? qt::MakeQFont(pFont) : QFont());
    qt::NarrowToFit(w);
}

void SetLabelFor(Hwnd hdlg, int nLabelId, int nControlId) {
    auto* label = qobject_cast<QLabel*>(Control(hdlg, nLabelId));
    QWidget* control = Control(hdlg, nControlId);
    if (label == nullptr || control == nullptr) return;
    label->setBuddy(control);
    if (auto* dlg = dynamic_cast<DialogWindow*>(hdlg->frame.data()))
        dlg->ListenForLetter(label->property(qt::kMnemonicProperty).toString());
}

void ComboResetContent(Hwnd hdlg, int nId) {
    if (QComboBox* c = Combo(hdlg, nId)) c->clear();
}

void ComboAddString(Hwnd hdlg, int nId, const std::string& text) {
    if (QComboBox* c = Combo(hdlg, nId)) c->addItem(QString::fromStdString(Translate(text)));
}

void ComboSetCurSel(Hwnd hdlg, int nId, int nIndex) {
    QComboBox* c = Combo(hdlg, nId);
    if (c == nullptr) return;
    c->setCurrentIndex(nIndex >= 0 && nIndex < c->count() ? nIndex : -1);
}

int ComboGetCurSel(Hwnd hdlg, int nId) {
    const QComboBox* c = Combo(hdlg, nId);
    return c != nullptr ? c->currentIndex() : -1;
}

DialogPaintDc::DialogPaintDc(Hwnd hdlg)
    : hdlg(hdlg), dc(hdlg != nullptr ? &hdlg->surface : nullptr) {}

DialogPaintDc::~DialogPaintDc() {
    qt::FlushDirty(hdlg, dc.Dirty());
}

}  // namespace talvenor
