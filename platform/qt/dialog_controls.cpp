// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of a dialog run from a template, on white: push buttons that send their command,
// group boxes drawn as etched frames, static texts with their underlined letters, icons, white
// rectangles and drop-down combo boxes.
#include "platform/qt/dialog_controls.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/qt/qt_host.h"
#include "platform/resources.h"
#include "platform/translation.h"

namespace talvenor::qt {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kComboClosedHeight = 24;  // the template height includes the dropped-down list
constexpr int kComboRowHeight = 20;
constexpr uint32_t kButtonTypeMask = 0x0F;
constexpr uint32_t kStaticTypeMask = 0x1F;
constexpr int kNarrowest = 70;  // percent of the face's own width

// A button's text as it reads, without the "&" that marks its letter.
QString WithoutMnemonic(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// The width of a text laid out on one line in a font, fallback faces included.
qreal OneLineWidth(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max());
    layout.endLayout();
    return line.naturalTextWidth();
}

// The one-line text of a push button or static text and the width it has; false for other
// controls and for a static text high enough to wrap.
bool OneLineText(QWidget* w, QString& text, int& nRoom) {
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        nRoom =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        text = WithoutMnemonic(button->text());
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->contentsRect().height() >= 2 * QFontMetrics(label->font()).lineSpacing())
            return false;
        nRoom = label->contentsRect().width();
        text = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        return true;
    }
    return false;
}

// The dialogs' white face with black text on it, whatever the desktop's palette: a dark theme's
// light text would vanish on the white.
QPalette WhitePalette(QPalette p) {
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    return p;
}

// A static control's text as rich text: "&x" underlines x, "&&" is one ampersand; the underlined
// letter, lower case, goes to *pLetter.
QString MnemonicHtml(const std::string& text, QString* pLetter) {
    const QString s = QString::fromStdString(text);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        bool bUnderline = false;
        if (c == '&' && i + 1 < s.size()) {
            c = s[++i];
            bUnderline = c != '&';
        }
        const QString one = QString(c).toHtmlEscaped();
        if (bUnderline && pLetter->isEmpty()) *pLetter = QString(c).toLower();
        out += bUnderline ? "<u>" + one + "</u>" : one;
    }
    return out;
}

// A group box drawn as the dialogs expect it: an etched frame on white with the title cut into
// its top line.
class GroupFrame : public QWidget {
  public:
    GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), title(title) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QFontMetrics metrics(font());
        const int nTop = metrics.height() / 2;
        const QRect frame(0, nTop, width() - 2, height() - nTop - 2);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(frame);
        p.setPen(Qt::white);
        p.drawRect(frame.translated(1, 1));
        if (title.isEmpty()) return;
        const int nFlags = Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop;
        const QRect text =
            metrics.boundingRect(QRect(8, 0, width() - 16, metrics.height()), nFlags, title);
        p.fillRect(text.adjusted(-2, 0, 2, 0), Qt::white);
        p.setPen(Qt::black);
        p.drawText(text, nFlags, title);
    }

  private:
    QString title;
};

QWidget* MakeButton(const DialogItemLayout& item, Hwnd hdlg, QPushButton** ppDefault,
                    QWidget* parent) {
    const QString text = QString::fromStdString(Translate(item.text));
    if ((item.nStyle & kButtonTypeMask) == kBsGroupBox) {
        auto* box = new GroupFrame(text, parent);
        box->setAccessibleName(text);  // a frame drawn by hand tells no one its title otherwise
        // Group boxes frame controls created before them: keep them underneath and let the
        // mouse through.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->lower();
        return box;
    }
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    if ((item.nStyle & kButtonTypeMask) == kBsDefPushButton && *ppDefault == nullptr) {
        button->setDefault(true);
        *ppDefault = button;
    }
    const uintptr_t nId = item.nId;
    QObject::connect(button, &QPushButton::clicked,
                     [hdlg, nId] { Dispatch(hdlg, kWmCommand, nId, 0); });
    return button;
}

// An icon control: the icon's bitmap on white (its magenta pixels), shown like the dialog's
// paint surface, every pixel a sharp block on a high-density screen (a label would smooth it).
class IconControl : public QWidget {
  public:
    IconControl(const std::string& name, QWidget* parent) : QWidget(parent) {
        setPalette(WhitePalette(palette()));
        setAutoFillBackground(true);
        if (BitmapPtr bmp = LoadBitmap(name)) icon = std::move(*bmp);
        for (int32_t y = 0; y < icon.Height(); ++y) {
            for (int32_t x = 0; x < icon.Width(); ++x)
                if ((icon.Pixel(x, y) & 0xFFFFFF) == kMagenta) icon.SetPixel(x, y, kWhite);
        }
    }
    // The icon's size; 32 x 32 when it is missing.
    QSize IconSize() const {
        return icon.Empty() ? QSize(32, 32) : QSize(icon.Width(), icon.Height());
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        PaintSurface(p, icon, e->rect(), devicePixelRatio());
    }

  private:
    Bitmap icon;
};

QWidget* MakeStatic(const DialogItemLayout& item, QWidget* parent) {
    const uint32_t type = item.nStyle & kStaticTypeMask;
    if (type == kSsWhiteRect) {
        auto* rect = new QWidget(parent);
        rect->setPalette(WhitePalette(rect->palette()));
        rect->setAutoFillBackground(true);
        return rect;
    }
    if (type == kSsIcon) return new IconControl(item.text, parent);
    auto* label = new QLabel(parent);
    label->setPalette(WhitePalette(label->palette()));
    label->setAutoFillBackground(true);
    label->setTextFormat(Qt::RichText);
    QString letter;
    label->setText(MnemonicHtml(Translate(item.text), &letter));
    if (!letter.isEmpty()) label->setProperty(kMnemonicProperty, letter);
    label->setWordWrap(true);
    label->setAlignment((type == kSsCenter ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    return label;
}

QWidget* MakeCombo(const DialogItemLayout& item, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    const int nListHeight = item.cy * kDialogPixelsPerUnit - kComboClosedHeight;
    combo->setMaxVisibleItems(std::max(1, nListHeight / kComboRowHeight));
    return combo;
}

}  // namespace

void NarrowToFit(QWidget* control) {
    QString text;
    int nRoom = 0;
    if (!OneLineText(control, text, nRoom) || text.isEmpty()) return;
    QFont font = control->font();
    if (std::ceil(OneLineWidth(text, font)) <= nRoom) return;
    for (int nStretch = 99; nStretch >= kNarrowest; --nStretch) {
        font.setStretch(nStretch);
        if (std::ceil(OneLineWidth(text, font)) <= nRoom) {
            control->setFont(font);
            return;
        }
    }
}

QWidget* MakeDialogControl(const DialogItemLayout& item, Hwnd hdlg, QPushButton** ppDefault,
                           QWidget* client) {
    const ControlClass cls = ControlClassOf(item.className);
    QWidget* w = nullptr;
    switch (cls) {
        case ControlClass::Button:
            w = MakeButton(item, hdlg, ppDefault, client);
            break;
        case ControlClass::Static:
            w = MakeStatic(item, client);
            break;
        case ControlClass::ComboBox:
            w = MakeCombo(item, client);
            break;
        case ControlClass::Unknown:
            return nullptr;
    }

    const int k = kDialogPixelsPerUnit;
    int h = item.cy * k;
    if (cls == ControlClass::ComboBox) h = kComboClosedHeight;
    if (cls == ControlClass::Static && (item.nStyle & kStaticTypeMask) == kSsIcon) {
        // An icon control takes the size of its icon.
        const QSize size = static_cast<IconControl*>(w)->IconSize();
        w->setGeometry(item.x * k, item.y * k, size.width(), size.height());
    } else {
        w->setGeometry(item.x * k, item.y * k, item.cx * k, h);
    }
    if (!(item.nStyle & kWsVisible)) w->hide();
    return w;
}

}  // namespace talvenor::qt
