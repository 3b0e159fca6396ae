// SPDX-License-Identifier: GPL-3.0-or-later
// The native menu bar as a mirror of the menu model: built from it, brought back in step with it
// on every DrawMenuBar and before a popup opens, its texts in the user's language; triggered items
// become kWmCommand.
#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <vector>

#include "platform/menu.h"
#include "platform/qt/qt_host.h"
#include "platform/translation.h"

namespace talvenor::qt {

namespace {

// A menu bar style under which the popups after a separator sit at the right edge, so that one
// bar holds every popup and moving along open menus reaches them all.
class RightJustifyStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == QStyle::SH_DrawMenuBarSeparator) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// A text of the model as the bar shows it, in the user's language.
QString Shown(const std::string& english) {
    return QString::fromStdString(Translate(english));
}

}  // namespace

// Owned by the window it serves.
class MenuMirror : public QObject {
  public:
    MenuMirror(Hwnd hwnd, QMainWindow* pWindow) : QObject(pWindow), hwnd(hwnd) {
        bar = new QMenuBar(pWindow);
        bar->setNativeMenuBar(false);
        auto* style = new RightJustifyStyle;
        style->setParent(bar);
        bar->setStyle(style);
        pWindow->setMenuBar(bar);
        Rebuild();
    }

    // Updates texts and states in place; rebuilds only when the model's shape changed.
    void Sync() {
        if (hwnd->pMenu == nullptr) return;
        if (Shape() != shape) {
            Rebuild();
            return;
        }
        const std::vector<MenuPopup>& popups = hwnd->pMenu->popups;
        for (size_t p = 0; p < popups.size(); ++p) {
            QMenu* menu = menus[p];
            menu->setTitle(Shown(popups[p].text));
            menu->menuAction()->setEnabled(!popups[p].bGrayed);
            for (size_t i = 0; i < popups[p].items.size(); ++i) {
                const MenuItem& item = popups[p].items[i];
                if (!item.IsSeparator()) Show(actions[p][i], item);
            }
        }
    }

  private:
    // The ids, popup by popup: what the bar's structure depends on.
    std::vector<std::vector<uint32_t>> Shape() const {
        std::vector<std::vector<uint32_t>> s;
        if (hwnd->pMenu == nullptr) return s;
        for (const MenuPopup& popup : hwnd->pMenu->popups) {
            std::vector<uint32_t> ids;
            for (const MenuItem& item : popup.items) ids.push_back(item.nId);
            ids.push_back(popup.bRightJustify ? 1 : 0);
            s.push_back(std::move(ids));
        }
        return s;
    }

    // An item is checkable only while checked, so unchecked items show no empty box. Its
    // accelerator's keys are shown beside it; the accelerator itself acts on them.
    void Show(QAction* action, const MenuItem& item) {
        action->setText(Shown(item.text));
        action->setCheckable(item.bChecked);
        action->setChecked(item.bChecked);
        action->setEnabled(!item.bGrayed);
        const QKeySequence keys = CommandKeys(hwnd, item.nId);
        if (action->shortcut() == keys) return;
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcut(keys);
        action->installEventFilter(this);
    }

    // The keys shown beside an item never trigger it, not even inside its open menu.
    bool eventFilter(QObject* o, QEvent* e) override {
        return e->type() == QEvent::Shortcut || QObject::eventFilter(o, e);
    }

    void Rebuild() {
        // A rebuild can run inside a triggered action's own signal: old menus go later.
        for (QMenu* menu : menus) menu->deleteLater();
        menus.clear();
        actions.clear();
        bar->clear();
        shape = Shape();
        if (hwnd->pMenu == nullptr) return;

        bool bRight = false;  // right-justified popups and those after them sit at the right edge
        for (const MenuPopup& popup : hwnd->pMenu->popups) {
            if (popup.bRightJustify && !bRight) bar->addSeparator();
            bRight = bRight || popup.bRightJustify;
            QMenu* menu = bar->addMenu(Shown(popup.text));
            menu->menuAction()->setEnabled(!popup.bGrayed);
            QObject::connect(menu, &QMenu::aboutToShow, this, [this] {
                LoseMouse();
                Sync();
            });
            std::vector<QAction*> row;
            for (const MenuItem& item : popup.items) {
                if (item.IsSeparator()) {
                    row.push_back(menu->addSeparator());
                    continue;
                }
                QAction* action = menu->addAction(QString());
                Show(action, item);
                const uint32_t nId = item.nId;
                Hwnd target = hwnd;
                QObject::connect(action, &QAction::triggered, [target, nId] {
                    Dispatch(target, kWmCommand, nId, 0);
                    DrawMenuBar(target);
                });
                row.push_back(action);
            }
            menus.push_back(menu);
            actions.push_back(std::move(row));
        }
    }

    Hwnd hwnd;
    QMenuBar* bar = nullptr;
    std::vector<QMenu*> menus;
    std::vector<std::vector<QAction*>> actions;
    std::vector<std::vector<uint32_t>> shape;
};

void InstallMenuBar(Hwnd hwnd, QMainWindow* pWindow) {
    hwnd->pMirror = new MenuMirror(hwnd, pWindow);
}

}  // namespace talvenor::qt

namespace talvenor {

void DrawMenuBar(Hwnd hwnd) {
    if (hwnd == nullptr || hwnd->pMirror == nullptr || hwnd->frame.isNull()) return;
    hwnd->pMirror->Sync();
}

}  // namespace talvenor
