// SPDX-License-Identifier: GPL-3.0-or-later
// The words Qt writes itself where the game shows them (the keys beside menu items, "Ctrl+N"),
// looked up in the game's own catalogue.
#include <QCoreApplication>
#include <QTranslator>

#include "platform/qt/qt_host.h"
#include "platform/translation.h"

namespace talvenor::qt {

namespace {

// QKeySequence asks for the names of the modifier keys in the context "QShortcut".
constexpr const char* kShortcutContext = "QShortcut";
constexpr const char* kKeyNames[] = {N_("Ctrl")};

class CatalogueTranslator : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        if (context == nullptr || sourceText == nullptr || qstrcmp(context, kShortcutContext) != 0)
            return QString();
        for (const char* name : kKeyNames)
            if (qstrcmp(name, sourceText) == 0) return QString::fromStdString(Translate(name));
        return QString();
    }
};

}  // namespace

void TranslateKeyNames() {
    QCoreApplication::installTranslator(new CatalogueTranslator(QCoreApplication::instance()));
}

}  // namespace talvenor::qt
