// SPDX-License-Identifier: GPL-3.0-or-later
// Every text in every language against the control that shows it, on the Qt backend at the
// dialogs' font as a user of that language gets it (the process runs in the language's own locale,
// whose language fontconfig and Qt choose the faces by): each dialog and message box the game
// opens is rendered and each text measured against its control's rectangle, the menu bar is
// filled, the letters that choose items are checked for clashes, and every text of the catalogue
// that the game's windows show must have been seen.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/mouse.h"
#include "app/painting.h"
#include "app/typed_entry.h"
#include "art/art_state.h"
#include "art/dialog_templates.h"
#include "board/board_state.h"
#include "board/geometry.h"
#include "board/slots.h"
#include "dialogs/custom_pieces.h"
#include "dialogs/dialog_boxes.h"
#include "dialogs/escape_box.h"
#include "dialogs/promotion_boxes.h"
#include "i18n/po_file.h"
#include "menu_ids/command_ids.h"
#include "music/music_state.h"
#include "platform/qt/qt_host.h"
#include "platform/translation.h"
#include "rules/spoken_words.h"
#include "support/diagram.h"
#include "support/positions.h"

namespace talvenor {
namespace {

// The text of a group box starts this far in and ends as far from its right edge.
constexpr int kGroupTitleInset = 8;

// The catalogue's texts shown by the game's windows; the command line's, the pictures' and the
// desktop files' are checked where they are shown, and the words read to a screen reader are
// heard, not shown.
bool ShownInWindows(const PoEntry& e) {
    for (const std::string& ref : e.references)
        if (ref.rfind("app/command_line.cpp", 0) != 0 && ref.rfind("tools/", 0) != 0 &&
            ref.rfind("desktop/", 0) != 0 && ref.rfind("rules/spoken_words.cpp", 0) != 0)
            return true;
    return false;
}

// The labels that only carry words for a screen reader, and show nothing.
bool IsSpokenOnly(const QWidget* w) {
    return w->objectName().startsWith(QLatin1String("talvenor-spoken"));
}

// A text as it reads: without the "&" that marks its letter, a no-break space as a space (as a
// label's rich text gives it back).
QString Plain(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i] == QChar::Nbsp ? QChar(' ') : text[i];
    }
    return out;
}

// The letter that chooses a text ("" when it has none), lower case.
QString Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1].toLower();
        ++i;
    }
    return QString();
}

// The size a text takes laid out in a font (every line's fonts counted, so fallback faces too),
// wrapped at nWrap pixels when it is given.
QSizeF TextSize(const QString& text, const QFont& font, int nWrap = 0) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(nWrap > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal w = 0, h = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(nWrap > 0 ? nWrap : 1e6);
        w = std::max(w, line.naturalTextWidth());
        h += line.height();
    }
    layout.endLayout();
    return QSizeF(w, h);
}

// What one language's run saw: every text measured (without its "&"), and what did not fit.
struct Findings {
    std::set<QString> shown;
    std::vector<std::string> problems;

    void Measure(const QString& where, const QString& text, const QFont& font, const QRect& room,
                 bool bWrap = false) {
        if (text.isEmpty()) return;
        const QString plain = Plain(text);
        shown.insert(plain);
        const QSizeF size = TextSize(plain, font, bWrap ? room.width() : 0);
        if (size.width() > room.width() || size.height() > room.height())
            problems.push_back(QString("%1: \"%2\" takes %3 x %4, the control has %5 x %6")
                                   .arg(where, plain)
                                   .arg(std::ceil(size.width()))
                                   .arg(std::ceil(size.height()))
                                   .arg(room.width())
                                   .arg(room.height())
                                   .toStdString());
    }
    // The texts of one menu or dialog choose their items with letters of their own.
    void Mnemonics(const QString& where, const std::vector<QString>& texts) {
        std::map<QString, QString> owners;
        for (const QString& text : texts) {
            const QString m = Mnemonic(text);
            if (m.isEmpty()) continue;
            auto [it, bNew] = owners.emplace(m, text);
            if (!bNew && it->second != text)
                problems.push_back(QString("%1: \"%2\" and \"%3\" share the letter %4")
                                       .arg(where, it->second, text, m)
                                       .toStdString());
        }
    }
    // A caption in the title bar of a window nWindowWidth wide, beside the window manager's icon
    // and buttons as the message boxes make room for them.
    void Caption(const QString& where, const QString& caption, int nWindowWidth) {
        if (caption.isEmpty()) return;
        shown.insert(Plain(caption));
        const int nNeeded = qt::CaptionWidth(caption, hwndMain->frame.data());
        if (nNeeded > nWindowWidth)
            problems.push_back(QString("%1 caption: \"%2\" needs a window %3 wide, it is %4")
                                   .arg(where, caption)
                                   .arg(nNeeded)
                                   .arg(nWindowWidth)
                                   .toStdString());
    }
};

// Runs the event loop until done() holds or nMs are up.
bool PumpUntil(const std::function<bool()>& done, int nMs = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < nMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
}

// Lets whatever is due be delivered (a posted restart, a paint).
void Pump() {
    PumpUntil([] { return false; }, 50);
}

// Does f with the modal box or dialog once it is open, from inside the loop that shows it;
// f must close it. The poll is stopped once the call that should have opened one returns.
class WithModal {
  public:
    explicit WithModal(std::function<void(QWidget*)> f) : poll(new QTimer(qApp)) {
        QObject::connect(poll, &QTimer::timeout, [this, f] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) return;
            poll->stop();
            // Laid out and painted first, as the user sees it.
            QCoreApplication::processEvents();
            f(modal);
        });
        poll->start(10);
    }
    ~WithModal() { delete poll; }
    WithModal(const WithModal&) = delete;
    WithModal& operator=(const WithModal&) = delete;

  private:
    QTimer* poll;
};

// Closes a dialog that the test could not close by its own button.
void ForceClose(QWidget* w) {
    if (auto* dlg = qobject_cast<QDialog*>(w)) dlg->done(0);
}

void MeasureButton(Findings& out, const QString& where, QPushButton* b) {
    QStyleOptionButton option;
    option.initFrom(b);
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    out.Measure(where + " button", b->text(), b->font(), room);
}

void MeasureLabel(Findings& out, const QString& where, QLabel* label) {
    const QString text = label->textFormat() == Qt::PlainText
                             ? label->text()
                             : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    out.Measure(where + " text", text, label->font(), label->contentsRect(), label->wordWrap());
}

void MeasureCombo(Findings& out, const QString& where, QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i)
        out.Measure(where + " list", combo->itemText(i), combo->font(), room);
}

// Measures every text of a dialog built from a template, and its caption.
void MeasureDialog(Findings& out, const QString& where, QWidget* dlg) {
    out.Caption(where, dlg->windowTitle(), dlg->width());
    std::vector<QString> texts;
    for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
        MeasureButton(out, where, b);
        texts.push_back(b->text());
    }
    static const QRegularExpression underlined("<u>(.)</u>");
    for (QLabel* label : dlg->findChildren<QLabel*>()) {
        MeasureLabel(out, where, label);
        // A label's letter is shown underlined.
        const QRegularExpressionMatch m = underlined.match(label->text());
        if (m.hasMatch()) texts.push_back("&" + m.captured(1) + label->text());
    }
    for (QComboBox* combo : dlg->findChildren<QComboBox*>()) MeasureCombo(out, where, combo);
    // The group boxes, drawn by the dialog manager, carry their titles as their names.
    for (QWidget* w : dlg->findChildren<QWidget*>()) {
        if (w->accessibleName().isEmpty() || qobject_cast<QAbstractButton*>(w) || IsSpokenOnly(w))
            continue;
        const QRect room(0, 0, w->width() - 2 * kGroupTitleInset, w->height());
        out.Measure(where + " group", w->accessibleName(), w->font(), room);
    }
    out.Mnemonics(where, texts);
}

void MeasureMessageBox(Findings& out, QMessageBox* box) {
    const QString where = "the message box \"" + box->text() + "\"";
    out.shown.insert(Plain(box->text()));
    // A message box is widened for its caption where its text and buttons leave it narrower.
    out.Caption(where, box->windowTitle(), box->width());
    if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) MeasureLabel(out, where, label);
    std::vector<QString> texts;
    for (QAbstractButton* b : box->buttons()) {
        MeasureButton(out, where, qobject_cast<QPushButton*>(b));
        texts.push_back(b->text());
    }
    out.Mnemonics(where, texts);
}

// The answer that closes a message box without acting: No for a question, else OK.
void Dismiss(QMessageBox* box) {
    QAbstractButton* no = box->button(QMessageBox::No);
    (no != nullptr ? no : box->button(QMessageBox::Ok))->click();
}

// The button that shows the template item nId's text, in the language in use.
QPushButton* ButtonWithId(QWidget* dlg, int nIndex, int nId) {
    for (const DialogItemRecord* p = DialogItems(nIndex); p->pszClass; ++p) {
        if (p->nId != nId) continue;
        const QString text =
            QString::fromStdString(Translate(QString::fromUtf16(p->pszText).toStdString()));
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == text) return b;
    }
    return nullptr;
}

struct DialogCase {
    const char* pszName;
    int nIndex;
    DialogProc proc;
    int nCloser;  // the button that closes it without acting
};

const DialogCase kDialogs[] = {
    {"start-up screen", kDialogStartup, StartupDialogProc, kIdOk},
    {"About box", kDialogAbout, AboutDialogProc, kIdOk},
    {"Escape Moves box", kDialogEscapeMoves, EscapeMovesDialogProc, kIdOk},
    {"White promotion box", kDialogWhitePromotion, WhitePromotionProc, kIdWhiteQueen},
    {"Black promotion box", kDialogBlackPromotion, BlackPromotionProc, kIdBlackQueen},
    {"Custom Pieces box", kDialogCustomPieces, CustomPiecesProc, kIdCancel},
};

// The question commands; those checked at the start are unchecked first, so that they ask.
constexpr uint32_t kQuestions[] = {
    kCmdExit,        kCmdRestartGame, kCmdSetUpBoard, kCmdHumanVsComputer, kCmdHumanVsHuman,
    kCmdTraditional, kCmdDinosaurs,   kCmdRealistic,  kCmdAnimals,         kCmdMythical2,
    kCmdInsects,     kCmdMythical1,   kCmdOcean1,     kCmdOcean2,          kCmdReptiles,
    kCmdLevel1,      kCmdLevel1 + 1,  kCmdLevel1 + 2, kCmdLevel1 + 3,      kCmdLevel1 + 4,
    kCmdLevel1 + 5,  kCmdLevel1 + 6,  kCmdLevel1 + 7, kCmdLevel1 + 8,      kCmdLevel10};

// A position and the move that makes the game say something (Human vs Human).
struct Announcement {
    const char* pszDiagram;
    bool bBlackMoves;
    int nFrom, nTo;
};

// White's rook on 5 goes to 7 and checks the black king on 39 down column 7.
constexpr const char* kBeforeBlackCheck =
    ".....R.."
    "........"
    "........"
    "........"
    "K......k"
    "........"
    "........"
    ".p......";

const Announcement kAnnouncements[] = {
    {kPinnedKnight, false, 35, 52},         {kPinnedBlackBishop, true, 37, 19},
    {kBeforeRookCheck, true, 2, 0},         {kBeforeBlackCheck, false, 5, 7},
    {kBeforeWhiteMated, true, 2, 0},        {kBeforeBlackMated, false, 6, 7},
    {kBeforeWhiteStalemated, true, 26, 10},
};

// Two white knights that both reach d2: "Nd2" names either.
constexpr const char* kTwoKnights =
    "........"
    "N......."
    "........"
    "........"
    "K......k"
    "N......."
    "........"
    "........";

// A typed move that the game refuses with a message: the text and the message's English form.
struct RefusedTyping {
    const char* pszTyped;
    const char* pszMessage;
};
const RefusedTyping kRefusedTypings[] = {
    {"zz9", "\"%s\" is not a move."},
    {"Ke3", "\"%s\" is not a move that can be made now."},
    {"Nd2", "\"%s\" could be more than one move: add the square the piece comes from."},
};

// The locale a user of each language runs the game in.
const std::map<std::string, std::string> kLocales = {
    {"", "C.UTF-8"},       {"de", "de_DE.UTF-8"}, {"es", "es_ES.UTF-8"},
    {"fr", "fr_FR.UTF-8"}, {"it", "it_IT.UTF-8"}, {"ja", "ja_JP.UTF-8"},
    {"nl", "nl_NL.UTF-8"}, {"pl", "pl_PL.UTF-8"}, {"pt_BR", "pt_BR.UTF-8"},
    {"ru", "ru_RU.UTF-8"}, {"tr", "tr_TR.UTF-8"}, {"zh_CN", "zh_CN.UTF-8"},
};

// Runs this test alone in a process of its own; its exit status.
int RunAlone() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter =
        std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Fit : public ::testing::TestWithParam<std::string> {
  protected:
    // Qt names the faces and chooses the fallbacks by the locale's language once, as it starts:
    // the host is started in the first language's locale, and a language of another locale is
    // measured in a process of its own.
    void SetUp() override {
        static std::string started;
        const std::string locale = kLocales.at(GetParam());
        if (started.empty()) {
            setenv("LC_ALL", locale.c_str(), 1);
            static int argc = 1;
            static char name[] = "fit_test";
            static char* argv[] = {name, nullptr};
            ASSERT_TRUE(StartHost(argc, argv));
            qt::SetFakeClock(true);  // the pause after every move passes at once
            bShowIntro = 0;          // the start-up screen is opened by the test
            music.bMusicOff = 1;     // and no music plays
            ASSERT_TRUE(CreateMainWindow());
            ASSERT_TRUE(PumpUntil([] { return bBoardPlaced != 0; }));
            started = locale;
        }
        bElsewhere = started != locale;
        if (bElsewhere) return;
        ASSERT_TRUE(UseLanguage(TALVENOR_LOCALE_DIR, GetParam()));
        DrawMenuBar(hwndMain);
    }

    void RunDialogCase(const DialogCase& c) {
        bool bSeen = false;
        WithModal modal([&](QWidget* dlg) {
            bSeen = true;
            MeasureDialog(findings, QString("the ") + c.pszName, dlg);
            if (c.nIndex == kDialogEscapeMoves) MeasureEscapeLines(dlg);
            if (QPushButton* closer = ButtonWithId(dlg, c.nIndex, c.nCloser)) {
                closer->click();
            } else {
                ADD_FAILURE() << "no button " << c.nCloser << " in the " << c.pszName;
                ForceClose(dlg);
            }
        });
        RunDialog(hwndMain, c.nIndex, c.proc, 0);
        EXPECT_TRUE(bSeen) << c.pszName << " did not open";
    }

    // The Escape Moves lines are written on the box's surface: each inside its client area.
    void MeasureEscapeLines(QWidget* dlg) {
        const QRect client(0, 0, dlg->width(), dlg->height());
        for (const EscapeLine& line : EscapeLines()) {
            const qt::TextPlace place = qt::PlaceText(line.x, line.y, line.pszText, &hDialogFont);
            findings.shown.insert(Plain(place.text));
            if (!client.contains(place.rect))
                findings.problems.push_back(
                    ("the Escape Moves line \"" + place.text + "\" leaves the box").toStdString());
        }
    }

    // Answers the one message box a call opens; fails when it opens none.
    void MeasureMessageBoxOf(const std::string& what, const std::function<void()>& open) {
        int nBoxes = 0;
        {
            WithModal modal([&](QWidget* w) {
                ++nBoxes;
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box == nullptr) {
                    ADD_FAILURE() << what << " opened a dialog, not a message box";
                    ForceClose(w);
                    return;
                }
                MeasureMessageBox(findings, box);
                lastBoxText = box->text();
                Dismiss(box);
            });
            open();
        }
        EXPECT_EQ(nBoxes, 1) << what << " showed " << nBoxes << " boxes";
        Pump();
    }

    void LayOut(const char* pszDiagram, bool bBlackMoves) {
        for (int nSlot = 0; nSlot < kPlayableSlotCount; ++nSlot) {
            abCaptured[nSlot] = 1;
            abInTray[nSlot] = 0;
        }
        for (const auto& [nSlot, nSquare] : DiagramSlots(pszDiagram)) {
            Sprite& s = aPieces[nSlot];
            CentreIn(SquareRect(nSquare), s.nWidth, s.nHeight, s.x, s.y);
            abCaptured[nSlot] = 0;
        }
        bBlackToMove = bBlackMoves;
        InvalidateRect(hwndMain, nullptr);
        Pump();
    }

    // Types the text on the board and presses Enter.
    static void TypeAndEnter(const std::string& text) {
        for (char c : text) MainWndProc(hwndMain, kWmChar, uint8_t(c), 0);
        MainWndProc(hwndMain, kWmKeyDown, kVkReturn, 0);
    }

    // A text shown with a typed move in it counts as its catalogue's text.
    void CountAsShown(const QString& shownText, const char* pszEnglish) {
        findings.shown.erase(Plain(shownText));
        findings.shown.insert(Plain(QString::fromStdString(Translate(pszEnglish))));
    }

    // The plaque under the board, while the longest move is typed.
    void MeasurePlaque() {
        // As long as a move is let be, in letters as wide as moves have.
        const std::string typed = "Qa8xh8=Q";
        ASSERT_EQ(typed.size(), kTypedMoveLength);
        const qt::TextPlace place = qt::PlaceText(0, 0, TypedWords(typed), &PlaqueFont());
        findings.Measure("the plaque", place.text, place.font, QRect(0, 0, kPlaqueTextWidth, 16));
        CountAsShown(place.text, "Move: %s");
    }

    // Lays the diagram out and drags the piece from one square to the other.
    void Play(const Announcement& a) {
        LayOut(a.pszDiagram, a.bBlackMoves);
        auto centre = [](int nSquare) {
            const Rect r = SquareRect(nSquare);
            return MakePointParam(r.left + r.Width() / 2, r.top + r.Height() / 2);
        };
        const intptr_t press = centre(a.nFrom), drop = centre(a.nTo);
        MainWndProc(hwndMain, kWmLButtonDown, 0, press);
        MainWndProc(hwndMain, kWmMouseMove, 0, drop);
        MainWndProc(hwndMain, kWmLButtonUp, 0, drop);
    }

    Findings findings;
    QString lastBoxText;  // what the last message box measured said
    bool bElsewhere = false;  // measured by a process started in the language's locale
};

TEST_P(Fit, EveryTextFitsItsControl) {
    if (bElsewhere) {
        EXPECT_EQ(RunAlone(), 0) << "in the locale " << kLocales.at(GetParam());
        return;
    }
    Menu* pMenu = ChessMenu();

    // The menu bar: every menu in sight (none moved into an overflow button), the letters of the
    // bar's menus and of each menu's items their own.
    auto* window = qobject_cast<QMainWindow*>(hwndMain->frame.data());
    ASSERT_NE(window, nullptr);
    QMenuBar* bar = window->menuBar();
    std::vector<QString> titles;
    for (QAction* action : bar->actions()) {
        QMenu* menu = action->menu();
        if (menu == nullptr) continue;
        titles.push_back(action->text());
        findings.shown.insert(Plain(action->text()));
        const QRect r = bar->actionGeometry(action);
        if (r.isEmpty() || r.right() >= bar->width())
            findings.problems.push_back(
                ("the menu \"" + action->text() + "\" is not in the bar").toStdString());
        std::vector<QString> items;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            items.push_back(item->text());
            findings.shown.insert(Plain(item->text()));
            // The keys beside it, "Ctrl+N": the modifiers' names are the catalogue's.
            QStringList keys = item->shortcut().toString(QKeySequence::NativeText).split('+');
            keys.removeLast();
            for (const QString& key : keys) findings.shown.insert(key);
        }
        findings.Mnemonics("the menu " + action->text(), items);
    }
    findings.Mnemonics("the menu bar", titles);

    for (const DialogCase& c : kDialogs) RunDialogCase(c);

    // Every question the menu asks, answered No.
    for (uint32_t nCommand : kQuestions) {
        const bool bChecked = IsMenuChecked(pMenu, nCommand);
        CheckMenuItem(pMenu, nCommand, false);
        MeasureMessageBoxOf("command " + std::to_string(nCommand),
                            [&] { OnCommand(hwndMain, pMenu, nCommand, 0); });
        CheckMenuItem(pMenu, nCommand, bChecked);
    }
    // The game's announcements, two people playing.
    CheckMenuItem(pMenu, kCmdHumanVsComputer, false);
    CheckMenuItem(pMenu, kCmdHumanVsHuman, true);
    for (const Announcement& a : kAnnouncements)
        MeasureMessageBoxOf("the move " + std::to_string(a.nFrom) + "-" + std::to_string(a.nTo),
                            [&] { Play(a); });
    // The typed moves the game cannot play, each told in a box.
    LayOut(kTwoKnights, false);
    for (const RefusedTyping& t : kRefusedTypings) {
        MeasureMessageBoxOf(std::string("typing ") + t.pszTyped, [&] { TypeAndEnter(t.pszTyped); });
        CountAsShown(lastBoxText, t.pszMessage);
    }
    MeasurePlaque();
    bFailTemplateAllocation = 1;
    MeasureMessageBoxOf("a dialog that cannot be built",
                        [&] { RunDialog(hwndMain, kDialogAbout, AboutDialogProc, 0); });
    bFailTemplateAllocation = 0;
    CheckMenuItem(pMenu, kCmdHumanVsHuman, false);
    CheckMenuItem(pMenu, kCmdHumanVsComputer, true);

    for (const std::string& problem : findings.problems) ADD_FAILURE() << problem;

    // Every text the windows showed is the catalogue's, and every one of its texts was shown.
    std::set<QString> catalogue;
    for (const PoEntry& e : ReadPoFile(TALVENOR_POT)) {
        const QString shown = Plain(QString::fromStdString(Translate(e.msgid)));
        catalogue.insert(shown);
        if (ShownInWindows(e) && findings.shown.count(shown) == 0)
            ADD_FAILURE() << "never shown: \"" << e.msgid << "\" (" << shown.toStdString() << ")";
    }
    for (const QString& text : findings.shown) {
        const bool bLetters =
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
        if (bLetters && catalogue.count(text) == 0)
            ADD_FAILURE() << "\"" << text.toStdString() << "\" is shown but not in the catalogue";
    }
}

std::vector<std::string> Languages() {
    std::vector<std::string> languages = {""};
    for (const std::string& language : ReadLinguas(TALVENOR_PO_DIR "/LINGUAS"))
        if (language != "en") languages.push_back(language);
    return languages;
}

INSTANTIATE_TEST_SUITE_P(Languages, Fit, ::testing::ValuesIn(Languages()), [](const auto& info) {
    return info.param.empty() ? std::string("English") : info.param;
});

}  // namespace
}  // namespace talvenor
