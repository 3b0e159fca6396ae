// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style: the desktop's own, with the icon of a menu bar's overflow button made
// only when something draws or measures it.
#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>

#include "platform/qt/qt_host.h"

namespace talvenor::qt {

namespace {

// Stands for the style's own icon and makes it on first use. Every menu bar makes the icon of
// its overflow button as it is built, and the style reads that picture through the image
// reader, which loads every image format plugin to ask whether it reads PNG. The game's menu
// bar always fits its window: the button never shows.
class DeferredIconEngine : public QIconEngine {
  public:
    DeferredIconEngine(const QStyle* pStyle, QStyle::StandardPixmap which, const QWidget* pWidget)
        : pStyle(pStyle), which(which), pWidget(pWidget) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Real().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Real().availableSizes(mode, state);
    }
    QString iconName() override { return Real().name(); }
    bool isNull() override { return pStyle.isNull() || Real().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  private:
    const QIcon& Real() {
        if (!bMade && !pStyle.isNull()) {
            real = pStyle->standardIcon(which, nullptr, pWidget.data());
            bMade = true;
        }
        return real;
    }

    QPointer<const QStyle> pStyle;
    QStyle::StandardPixmap which;
    QPointer<const QWidget> pWidget;  // the icon's widget (its layout direction)
    QIcon real;
    bool bMade = false;
};

class ApplicationStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (option == nullptr && (which == SP_ToolBarHorizontalExtensionButton ||
                                  which == SP_ToolBarVerticalExtensionButton))
            return QIcon(new DeferredIconEngine(baseStyle(), which, widget));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

void InstallApplicationStyle() {
    // With no base given the proxy takes the style the desktop (or -style) asks for.
    QApplication::setStyle(new ApplicationStyle);
}

}  // namespace talvenor::qt
