// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt backend on the offscreen platform: when posted messages and paints arrive, message box
// answers, the dialog manager's keys, geometry, combo boxes and paint surface, the window surface,
// text on bitmaps, the menu bar mirror, and surface pixels on device pixels.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/instance.h"
#include "platform/menu.h"
#include "platform/qt/qt_host.h"
#include "platform/raster.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "support/scoped_locale.h"
#include "support/scratch_dir.h"

namespace talvenor {
namespace {

// Drives the Qt host through the window, dialog and menu calls and checks both the messages that
// arrive and the widgets behind them. SetUpTestSuite makes the main window, whose messages go to
// TestWndProc: it logs some in aLog and hands each to the test's onMessage hook, as TestDialogProc
// does with aDialogLog and onDialog. Modal boxes block their caller, so WithModal must be armed
// before one opens. Pump and PumpUntil run the event loop between steps. The device pixel tests
// need no window.
std::vector<std::string> aLog;
// Called after the message is logged, so an entry made by the hook follows the one for the message
// itself.
std::function<void(Hwnd, uint32_t, uintptr_t)> onMessage;

// Returns 0 for each message and does nothing about kWmClose, so a close request leaves the window
// open.
intptr_t TestWndProc(Hwnd hwnd, uint32_t msg, uintptr_t wParam, intptr_t) {
    if (msg == kWmPaint) aLog.push_back("paint");
    if (msg == kWmCommand) aLog.push_back("cmd " + std::to_string(wParam));
    // Runs for messages that are not logged too, which lets a test count mouse, cancel and close
    // messages.
    if (onMessage) onMessage(hwnd, msg, wParam);
    return 0;
}

// Shared by the window and the tests: a test changes the model here, and the window's accelerators
// and DrawMenuBar read the change from it.
Menu testMenu;
Hwnd hwndTest = nullptr;

// Runs the event loop until done() holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, int nMs = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < nMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Asked once more, since the last round of events may have met the condition just as the time
    // ran out.
    return done();
}

// Runs the event loop for a moment: whatever is due gets delivered.
void Pump() {
    // The condition cannot hold, so each call takes the full 200 ms even when the queue is empty.
    PumpUntil([] { return false; }, 200);
}

// Timers made by WithModal. A QPointer turns null when its timer is deleted, so SetUp can delete
// what is left without freeing one twice.
std::vector<QPointer<QTimer>> aPolls;

// Does f with the modal box or dialog once it is open (from the nested loop that shows it).
void WithModal(std::function<void(QWidget*)> f) {
    // A timer can reach the box because the box's nested loop delivers it while the caller is
    // still blocked. It looks every 10 ms until a modal widget is visible.
    auto* poll = new QTimer(qApp);
    aPolls.push_back(poll);
    QObject::connect(poll, &QTimer::timeout, [poll, f] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            // Stopped before f runs, so that a nested loop started by f cannot bring another tick
            // and run f twice.
            poll->stop();
            // Deferred, because the timer is still emitting its signal and f lives in the lambda
            // connected to it.
            poll->deleteLater();
            f(modal);
        }
    });
    poll->start(10);
}

// Sends a press without a release, straight to the focused child or else to w, so the window needs
// no keyboard focus from the system. The key has been handled when this returns.
void Key(QWidget* w, int key) {
    QWidget* target = w->focusWidget() != nullptr ? w->focusWidget() : w;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Hwnd says nothing about widgets, so the client area is found through Qt's list, as the central
// widget of the first QMainWindow. Null when there is none.
QWidget* MainClient() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w)) return main->centralWidget();
    return nullptr;
}

// QMainWindow makes an empty bar when it has none, so null here means that there is no main
// window.
QMenuBar* MainBar() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w)) return main->menuBar();
    return nullptr;
}

class QtBackend : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Static, since QApplication needs argc and argv to stay valid for as long as it lives.
        static int argc = 1;
        static char name[] = "qt_backend_test";
        static char* argv[] = {name, nullptr};
        StartHost(argc, argv);
        // Holds the states the tests look for: a grayed popup in the middle, a right-justified one
        // at the end, a separator (id 0) and a checked item, 1005.
        testMenu.popups = {{"&Game",
                            false,
                            false,
                            {{1003, "&Restart Game"}, {0, ""}, {1005, "Human vs &Computer", true}}},
                           {"&Check", true, false, {{1020, "  &Escape Moves..."}}},
                           {"&About", false, true, {{1000, "&About..."}}}};
        hwndTest = CreateHostWindow("TALVENOR", WindowClass{TestWndProc, "ChessIcon", "DotPattern"},
                                    &testMenu);
        ASSERT_NE(hwndTest, nullptr);
        // F1 sends a command that no menu item has. Ctrl+N belongs to item 1003, and Ctrl+E to
        // 1020, which sits in the grayed popup.
        const Accelerator keys[] = {
            {kVkF1, 1100}, {'N', 1003, kAccelControl}, {'E', 1020, kAccelControl}};
        SetAccelerators(hwndTest, keys, std::size(keys));
        ShowHostWindow(hwndTest);
    }
    void SetUp() override {
        Pump();  // let the first paint and anything left over go by
        for (QTimer* poll : aPolls) delete poll;  // one whose box never opened
        aPolls.clear();
        // Cleared after the pump, so that what it delivered does not count for the coming test.
        aLog.clear();
        onMessage = nullptr;
    }
};

TEST_F(QtBackend, PostedMessagesWaitForHandlerAndModalLoopThenPaintOnce) {
    onMessage = [](Hwnd hwnd, uint32_t msg, uintptr_t wParam) {
        // Only command 10 acts; 11 and 12 are posted from here and merely logged.
        if (msg != kWmCommand || wParam != 10) return;
        PostMessage(hwnd, kWmCommand, 11, 0);
        // Two requests must merge into one paint, and that paint must wait for command 12 although
        // 12 is posted later.
        InvalidateRect(hwnd, nullptr);
        InvalidateRect(hwnd, nullptr);
        PostMessage(hwnd, kWmCommand, 12, 0);
        WithModal([](QWidget* box) {
            // The nested loop of the box has run timers by now; nothing posted may have arrived.
            QTimer::singleShot(100, box, [box] {
                aLog.push_back("answering");
                static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
            });
        });
        aLog.push_back("box " + std::to_string(MessageBox(hwnd, "Restart game?", "Talvenor",
                                                          kMbYesNo | kMbIconQuestion)));
    };
    PostMessage(hwndTest, kWmCommand, 10, 0);
    ASSERT_TRUE(PumpUntil([] { return !aLog.empty() && aLog.back() == "paint"; }));
    // Runs on after the first paint, so that a second one would land in the log and fail the
    // comparison.
    Pump();
    // Command 10 blocks in the box, the click on Yes makes MessageBox return 6, and only when the
    // handler has ended do 11 and 12 arrive, in the order posted, with the single paint last.
    const std::vector<std::string> expected = {"cmd 10", "answering", "box 6",
                                               "cmd 11", "cmd 12",    "paint"};
    EXPECT_EQ(aLog, expected);
}

struct BoxCase {
    const char* name;
    uint32_t nStyle;
    QMessageBox::StandardButton press;  // NoButton: close the box
    int nExpected;
};

// gtest finds this by argument lookup and prints the name in place of the struct's bytes.
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter through WithParamInterface, because TestWithParam would bring in a second
// testing::Test beside the one under QtBackend.
class QtMessageBox : public QtBackend, public testing::WithParamInterface<BoxCase> {};

TEST_P(QtMessageBox, Answers) {
    const BoxCase& c = GetParam();
    QString shownText, shownTitle;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // What the box shows is copied out before the answer, which ends the box.
    WithModal([&](QWidget* w) {
        auto* box = static_cast<QMessageBox*>(w);
        shownText = box->text();
        shownTitle = box->windowTitle();
        icon = box->icon();
        if (c.press == QMessageBox::NoButton)
            box->close();
        else
            box->button(c.press)->click();
    });
    EXPECT_EQ(MessageBox(hwndTest, "Are you <b>sure</b>?", "Quit", c.nStyle), c.nExpected);
    EXPECT_EQ(shownText, "Are you <b>sure</b>?");
    EXPECT_EQ(shownTitle, "Quit");
    // Bits 4 to 7 of the style hold the icon, so the mask keeps the button bits out of the
    // comparison.
    EXPECT_EQ(icon,
              (c.nStyle & 0xF0) == kMbIconQuestion ? QMessageBox::Question : QMessageBox::Warning);
}

// Closing a box without pressing a button counts as No where there is a No, and as Ok where Ok is
// the only button.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtMessageBox,
    testing::Values(BoxCase{"Yes", kMbYesNo | kMbIconQuestion, QMessageBox::Yes, kIdYes},
                    BoxCase{"No", kMbYesNo | kMbIconQuestion, QMessageBox::No, kIdNo},
                    BoxCase{"ClosedIsNo", kMbYesNo | kMbIconQuestion, QMessageBox::NoButton, kIdNo},
                    BoxCase{"Ok", kMbOk | kMbIconExclamation, QMessageBox::Ok, kIdOk},
                    BoxCase{"ClosedIsOk", kMbOk | kMbIconExclamation, QMessageBox::NoButton,
                            kIdOk}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// ---- dialogs ----------------------------------------------------------------------------------

class TemplateWriter {
  public:
    // The template so far, low byte first on any machine; complete after the constructor and again
    // after each Item.
    std::vector<uint8_t> bytes;

    // Writes the header in the order of a Win32 dialog template: style, extended style, item
    // count, position, size in dialog units, then menu, class and title. The empty strings mean no
    // menu and the default class.
    TemplateWriter(uint32_t nStyle, int16_t cx, int16_t cy, const char* title) {
        U32(nStyle);
        U32(0);
        U16(0);  // item count, counted up by Item
        U16(0);
        U16(0);
        U16(uint16_t(cx));
        U16(uint16_t(cy));
        Str("");
        Str("");
        Str(title);
    }
    // Pads to a multiple of 4 before the item, where the template format wants it to start, so the
    // last item has no padding after it. Child and visible are added to each style, and the
    // closing zero says that no creation data follows.
    TemplateWriter& Item(uint32_t nStyle, int16_t x, int16_t y, int16_t cx, int16_t cy,
                         uint16_t nId, const char* cls, const char* text) {
        while (bytes.size() % 4) bytes.push_back(0);
        U32(nStyle | kWsChild | kWsVisible);
        U32(0);
        for (int16_t v : {x, y, cx, cy}) U16(uint16_t(v));
        U16(nId);
        Str(cls);
        Str(text);
        U16(0);
        // Byte 8 follows the two 4-byte styles and is the low byte of the item count. The high
        // byte stays 0, so a template can count up to 255 items.
        ++bytes[8];
        return *this;
    }

  private:
    void U16(uint16_t n) {
        bytes.push_back(uint8_t(n));
        bytes.push_back(uint8_t(n >> 8));
    }
    void U32(uint32_t n) {
        U16(uint16_t(n));
        U16(uint16_t(n >> 16));
    }
    // Makes one UTF-16 unit of each byte, which is right for ASCII and Latin-1. The cast keeps
    // bytes from 0x80 up from being sign-extended, and an empty string is just the closing zero.
    void Str(const char* s) {
        while (*s) U16(uint8_t(*s++));
        U16(0);
    }
};

// The tests rely on these values: 101 is the default button, 1024 the combo box, and positions and
// sizes are in dialog units. Class names come in capitals and in small letters on purpose, as both
// must be known.
std::vector<uint8_t> PromotionLikeTemplate() {
    TemplateWriter t(kWsPopup | kWsCaption, 148, 75, "Queening");
    t.Item(kSsCenter, 19, 7, 110, 18, 2501, "STATIC", "Select the piece:")
        .Item(kBsDefPushButton | kWsTabStop, 6, 55, 31, 14, 101, "BUTTON", "&Queen")
        .Item(kBsPushButton | kWsTabStop, 41, 55, 31, 14, 102, "BUTTON", "&Bishop")
        .Item(kCbsDropDownList | kWsVScroll, 76, 20, 60, 50, 1024, "combobox", "")
        .Item(kSsWhiteRect, 0, 0, 1, 1, 845, "static", "");
    return t.bytes;
}

std::vector<std::string> aDialogLog;
std::function<void(Hwnd, uint32_t, uintptr_t)> onDialog;

intptr_t TestDialogProc(Hwnd hdlg, uint32_t msg, uintptr_t wParam, intptr_t) {
    if (msg == kWmInitDialog) aDialogLog.push_back("init");
    if (msg == kWmCommand) aDialogLog.push_back("cmd " + std::to_string(wParam));
    // Runs before the line below, so a test sees the command while the dialog is still open.
    if (onDialog) onDialog(hdlg, msg, wParam);
    // A button ends the dialog with its id plus 1000, so Queen gives 1101. The command 2 that
    // Escape sends is below 101 and leaves it open.
    if (msg == kWmCommand && wParam >= 101) EndDialog(hdlg, intptr_t(wParam) + 1000);
    return 0;
}

class QtDialog : public QtBackend {
  protected:
    void SetUp() override {
        QtBackend::SetUp();
        aDialogLog.clear();
        onDialog = nullptr;
    }
    // Blocks until the dialog ends and returns the value given to EndDialog, or -1 for a template
    // that is refused. The byte count goes along so that a cut template can be noticed.
    intptr_t Run(const std::vector<uint8_t>& bytes) {
        return DialogBoxIndirectParam(bytes.data(), bytes.size(), hwndTest, TestDialogProc, 0);
    }
};

TEST_F(QtDialog, EscapeSendsCancelWithoutClosingAndEnterPressesFocusedOrDefault) {
    WithModal([](QWidget* dlg) {
        Key(dlg, Qt::Key_Escape);
        // Key returns only after Escape was handled, so the dialog would be hidden by now if
        // Escape closed it.
        aDialogLog.push_back(dlg->isVisible() ? "still open" : "closed");
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "&Bishop") b->setFocus();
        // The focus is on Bishop, so Return presses that and not the default Queen: 102 gives
        // 1102.
        Key(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(Run(PromotionLikeTemplate()), 1102);
    EXPECT_EQ(aDialogLog, (std::vector<std::string>{"init", "cmd 2", "still open", "cmd 102"}));

    aDialogLog.clear();
    WithModal([](QWidget* dlg) { Key(dlg, Qt::Key_Enter); });
    EXPECT_EQ(Run(PromotionLikeTemplate()), 1101);  // the default button has the focus at first
}

// Class names in capitals ("STATIC") are known in every locale: Turkish folds 'I' elsewhere.
TEST_F(QtDialog, ClassesInAnyCaseOpenInEveryLocale) {
    for (const char* pszLocale : kTriedLocales) {
        ScopedLocale locale(pszLocale);
        ASSERT_TRUE(locale.IsSet()) << pszLocale << " is not installed (tools/install-deps)";
        WithModal([](QWidget* dlg) { Key(dlg, Qt::Key_Return); });
        EXPECT_EQ(Run(PromotionLikeTemplate()), 1101) << pszLocale;
    }
}

TEST_F(QtDialog, ControlsAtTwicePixelsAndOnTheVirtualScreen) {
    Rect before, after;
    onDialog = [&](Hwnd hdlg, uint32_t msg, uintptr_t) {
        if (msg != kWmInitDialog) return;
        before = GetWindowRect(hdlg);
        // Moved during init, before the dialog is shown; the frame read later tells whether the
        // place was kept.
        MoveWindow(hdlg, 120, 90, before.Width(), before.Height(), false);
        after = GetWindowRect(hdlg);
    };
    QRect queen, client, frame;
    QPoint mainClient;
    WithModal([&](QWidget* dlg) {
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "&Queen") queen = b->geometry();
        // geometry leaves out the window's frame and frameGeometry includes it; GetWindowRect is
        // compared with the second.
        client = dlg->geometry();
        frame = dlg->frameGeometry();
        mainClient = MainClient()->mapToGlobal(QPoint(0, 0));
        Key(dlg, Qt::Key_Return);
    });
    Run(PromotionLikeTemplate());
    // One dialog unit is two pixels here: Queen's 6, 55, 31, 14 becomes 12, 110, 62, 28, and the
    // dialog's 148 by 75 becomes 296 by 150.
    EXPECT_EQ(queen, QRect(12, 110, 62, 28));
    EXPECT_EQ(client.size(), QSize(296, 150));
    EXPECT_EQ(before.Width(), frame.width());
    EXPECT_EQ(before.Height(), frame.height());
    EXPECT_EQ(after.left, 120);
    EXPECT_EQ(after.top, 90);
    EXPECT_EQ(after.Width(), before.Width());
    // Virtual (0, 0) lies 3 pixels left of and 26 above the main window's client corner.
    EXPECT_EQ(frame.topLeft(), mainClient - QPoint(3, 26) + QPoint(120, 90));
}

TEST_F(QtDialog, ComboBoxesFillSelectAndReportNone) {
    std::vector<int> seen;
    onDialog = [&](Hwnd hdlg, uint32_t msg, uintptr_t) {
        if (msg != kWmInitDialog) return;
        seen.push_back(ComboGetCurSel(hdlg, 1024));  // empty
        for (const char* s : {"Traditional", "Animals", "Ocean 1"}) ComboAddString(hdlg, 1024, s);
        ComboSetCurSel(hdlg, 1024, 2);
        seen.push_back(ComboGetCurSel(hdlg, 1024));
        ComboSetCurSel(hdlg, 1024, 3);  // past the end: nothing selected
        seen.push_back(ComboGetCurSel(hdlg, 1024));
        seen.push_back(ComboGetCurSel(hdlg, 999));  // no such box
        ComboSetCurSel(hdlg, 1024, 1);
        ComboResetContent(hdlg, 1024);
        seen.push_back(ComboGetCurSel(hdlg, 1024));
        // Filled again after the reset, so the text read from the open dialog comes from the
        // second filling.
        ComboAddString(hdlg, 1024, "Reptiles");
        ComboSetCurSel(hdlg, 1024, 0);
    };
    QString shown;
    bool bEditable = true;
    WithModal([&](QWidget* dlg) {
        auto* combo = dlg->findChild<QComboBox*>();
        shown = combo->currentText();
        bEditable = combo->isEditable();
        Key(dlg, Qt::Key_Return);
    });
    Run(PromotionLikeTemplate());
    // In order: the empty box, the third entry chosen, an index past the end, an unknown id, and a
    // reset while an entry was selected.
    EXPECT_EQ(seen, (std::vector<int>{-1, 2, -1, -1, -1}));
    EXPECT_EQ(shown, "Reptiles");
    EXPECT_FALSE(bEditable);
}

// Two groups of lists beside their labels, as in Custom Pieces: both Kings' labels share a letter.
std::vector<uint8_t> LabelledListsTemplate() {
    TemplateWriter t(kWsPopup | kWsCaption, 263, 139, "Custom Pieces");
    t.Item(kCbsDropDownList | kWsTabStop, 41, 19, 80, 95, 1024, "COMBOBOX", "")
        .Item(kCbsDropDownList | kWsTabStop, 41, 34, 80, 95, 1025, "COMBOBOX", "")
        .Item(kSsLeft, 12, 21, 26, 9, 2500, "STATIC", "&King:")
        .Item(kSsLeft, 12, 36, 26, 9, 2501, "STATIC", "K&night:")
        .Item(kCbsDropDownList | kWsTabStop, 170, 19, 80, 95, 1030, "COMBOBOX", "")
        .Item(kSsLeft, 141, 21, 26, 9, 2507, "STATIC", "&King:")
        .Item(kBsDefPushButton | kWsTabStop, 96, 119, 32, 14, 1, "BUTTON", "&OK")
        .Item(kSsWhiteRect, 0, 0, 1, 1, 845, "static", "");
    return t.bytes;
}

// A label's letter, with Alt or alone where the focus takes no letters, focuses its list (labels
// sharing a letter in turn); the four arrows step the focused list.
TEST_F(QtDialog, LabelLettersFocusTheirListsAndArrowsStepThem) {
    onDialog = [](Hwnd hdlg, uint32_t msg, uintptr_t wParam) {
        if (msg == kWmCommand && wParam == kIdOk) EndDialog(hdlg, kIdOk);
        if (msg != kWmInitDialog) return;
        for (int nId : {1024, 1025, 1030}) {
            for (const char* s : {"Lion", "Tiger", "Bear"}) ComboAddString(hdlg, nId, s);
            ComboSetCurSel(hdlg, nId, 0);
        }
        SetLabelFor(hdlg, 2500, 1024);
        SetLabelFor(hdlg, 2501, 1025);
        SetLabelFor(hdlg, 2507, 1030);
    };
    struct Step {
        const char* pszName;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* pszFocus;  // the list that has the focus after it ("" for none)
        int nKnight;           // the Knight list's choice after it
    };
    const Step steps[] = {
        {"Alt+N: the Knight's list", Qt::Key_N, Qt::AltModifier, "1025", 0},
        {"Down steps it", Qt::Key_Down, Qt::NoModifier, "1025", 1},
        {"Right steps it", Qt::Key_Right, Qt::NoModifier, "1025", 2},
        {"Right at the end stays", Qt::Key_Right, Qt::NoModifier, "1025", 2},
        {"Left steps back", Qt::Key_Left, Qt::NoModifier, "1025", 1},
        {"Up steps back", Qt::Key_Up, Qt::NoModifier, "1025", 0},
        {"Alt+K: the first King", Qt::Key_K, Qt::AltModifier, "1024", 0},
        {"Alt+K again: the other King", Qt::Key_K, Qt::AltModifier, "1030", 0},
        {"Alt+K once more: the first", Qt::Key_K, Qt::AltModifier, "1024", 0},
        {"Alt+Z: no label, no move", Qt::Key_Z, Qt::AltModifier, "1024", 0},
    };
    std::vector<std::string> seen, want;
    WithModal([&](QWidget* dlg) {
        // The lists in the order they were made: 1024, 1025, 1030.
        const QList<QComboBox*> lists = dlg->findChildren<QComboBox*>();
        const char* const names[] = {"1024", "1025", "1030"};
        auto report = [&](const char* pszName) {
            const qsizetype i = lists.indexOf(qobject_cast<QComboBox*>(dlg->focusWidget()));
            seen.push_back(std::string(pszName) + ": " + (i >= 0 && i < 3 ? names[i] : "") + " " +
                           std::to_string(lists.value(1)->currentIndex()));
        };
        for (const Step& step : steps) {
            // Typed as a user types it, the letter with Alt included.
            QTest::keyClick(dlg->focusWidget() != nullptr ? dlg->focusWidget() : dlg,
                            Qt::Key(step.key), step.modifiers);
            report(step.pszName);
        }
        // The letter alone, from the OK button, which takes no letters.
        dlg->findChild<QPushButton*>()->setFocus();
        QTest::keyClick(dlg->focusWidget(), Qt::Key_N);
        report("N from OK");
        Key(dlg, Qt::Key_Return);
    });
    for (const Step& step : steps)
        want.push_back(std::string(step.pszName) + ": " + step.pszFocus + " " +
                       std::to_string(step.nKnight));
    want.push_back("N from OK: 1025 0");
    Run(LabelledListsTemplate());
    EXPECT_EQ(seen, want);
}

TEST_F(QtDialog, PaintSurfaceShowsUnderTheControls) {
    onDialog = [](Hwnd hdlg, uint32_t msg, uintptr_t) {
        if (msg != kWmPaint) return;
        DialogPaintDc dc(hdlg);
        FillRect(*dc, Rect{200, 60, 260, 100}, 0xFF0000);
    };
    QImage shot;
    WithModal([&](QWidget* dlg) {
        // grab draws the dialog together with its children, so the picture shows the surface and
        // the controls on it.
        shot = dlg->grab().toImage();
        Key(dlg, Qt::Key_Return);
    });
    Run(PromotionLikeTemplate());
    ASSERT_FALSE(shot.isNull());
    // (230, 80) lies in the filled rectangle. (280, 140) lies outside it and right of every
    // control, as the combo box ends at (76 + 60) * 2 = 272.
    EXPECT_EQ(shot.pixel(230, 80) & 0xFFFFFF, 0xFF0000u);   // what the procedure painted
    EXPECT_EQ(shot.pixel(280, 140) & 0xFFFFFF, 0xFFFFFFu);  // the white surface elsewhere
}

TEST_F(QtDialog, EndDialogDuringInitNeverShowsAndBadBytesFail) {
    bool bShown = false;
    onDialog = [](Hwnd hdlg, uint32_t msg, uintptr_t) {
        if (msg == kWmInitDialog) EndDialog(hdlg, 7);
    };
    // Should not run. Its timer is still looking when the test ends, and the next SetUp deletes it
    // through aPolls.
    WithModal([&](QWidget* w) {
        bShown = true;
        w->hide();
    });
    EXPECT_EQ(Run(PromotionLikeTemplate()), 7);
    // Gives a dialog that is shown late the time to appear before the check.
    Pump();
    EXPECT_FALSE(bShown);

    std::vector<uint8_t> bytes = PromotionLikeTemplate();
    // Takes the last item's closing zero and half of the terminator of its text, so the reader
    // runs out of bytes inside an item.
    bytes.resize(bytes.size() - 3);
    EXPECT_EQ(Run(bytes), -1);
    TemplateWriter unknown(kWsPopup, 50, 50, "");
    // The bytes are well formed here; the class alone makes the dialog manager refuse the
    // template.
    unknown.Item(0, 0, 0, 10, 10, 5, "EDIT", "");
    EXPECT_EQ(Run(unknown.bytes), -1);
}

// ---- at rest -----------------------------------------------------------------------------------

// Every object of the application: its children, every widget and window with theirs.
std::vector<QObject*> AllObjects() {
    std::vector<QObject*> all{qApp};
    auto add = [&all](QObject* o) {
        all.push_back(o);
        for (QObject* child : o->findChildren<QObject*>()) all.push_back(child);
    };
    for (QObject* child : qApp->findChildren<QObject*>()) all.push_back(child);
    for (QWidget* w : QApplication::allWidgets()) add(w);
    for (QWindow* w : QGuiApplication::allWindows()) add(w);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// The timers armed on the application's objects (class and interval of each), and the
// platform's periodic ones.
std::vector<std::string> ArmedTimers() {
    std::vector<std::string> armed;
    for (QObject* o : AllObjects())
        for (const QAbstractEventDispatcher::TimerInfo& t :
             QAbstractEventDispatcher::instance()->registeredTimers(o))
            armed.push_back(std::string(o->metaObject()->className()) + " every " +
                            std::to_string(t.interval) + " ms");
    for (int i = 0; i < ArmedTimerCount(); ++i) armed.push_back("a periodic timer");
    return armed;
}

// Once what was asked has been done (a move over the window, a posted message, the raise
// channel listening), nothing is left to wake the game: no timer of its own is armed.
TEST_F(QtBackend, AtRestNoTimerIsArmed) {
    ScratchDir dir;
    ListenForLaterInstances(dir / "t@:0.sock", {}, hwndTest);
    QWidget* client = MainClient();
    for (int x : {40, 41, 42}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 50), client->mapToGlobal(QPointF(x, 50)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(client, &move);
    }
    PostMessage(hwndTest, kWmCommand, 78, 0);
    const bool bAtRest = PumpUntil([] { return ArmedTimers().empty(); });
    const std::vector<std::string> armed = ArmedTimers();
    StopListening();
    EXPECT_TRUE(bAtRest) << testing::PrintToString(armed);
}

// ---- the window surface, text and the menu bar -------------------------------------------------

TEST_F(QtBackend, WindowDcShowsAtOnceWithoutAskingTheProcedure) {
    {
        WindowDc dc(hwndTest);
        FillRect(*dc, Rect{10, 10, 30, 30}, 0x00FF00);
    }
    QWidget* client = MainClient();
    ASSERT_NE(client, nullptr);
    // No events run between the drawing and this grab, so the surface must already hold the green.
    EXPECT_EQ(client->grab().toImage().pixel(20, 20) & 0xFFFFFF, 0x00FF00u);
    client->repaint();
    Pump();
    EXPECT_TRUE(aLog.empty());  // covering and uncovering never reaches the procedure
}

TEST_F(QtBackend, LosingTheMouseWhileCapturedIsToldOnceAndNeverInsideAHandler) {
    int nCancels = 0;
    onMessage = [&nCancels](Hwnd, uint32_t msg, uintptr_t) {
        if (msg == kWmCancelMode) ++nCancels;
    };
    QMenu* game = MainBar()->actions()[0]->menu();
    QWidget* client = MainClient();

    // Not captured: a menu opening tells nothing.
    emit game->aboutToShow();
    EXPECT_EQ(nCancels, 0);

    // Captured: a menu opening, or a move that comes without the button pressed on the client,
    // tells once.
    SetCapture(hwndTest);
    emit game->aboutToShow();
    EXPECT_EQ(nCancels, 1);
    emit game->aboutToShow();
    EXPECT_EQ(nCancels, 1) << "the capture went with the first";
    SetCapture(hwndTest);
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), client->mapToGlobal(QPointF(50, 50)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(client, &move);
    EXPECT_EQ(nCancels, 1) << "a capture the mouse never pressed for (a piece the keys hold)";
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50),
                      client->mapToGlobal(QPointF(50, 50)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(client, &press);
    QApplication::sendEvent(client, &move);
    EXPECT_EQ(nCancels, 2);

    // A handler's own modal box (here: a command that opens a menu) tells nothing.
    SetCapture(hwndTest);
    onMessage = [&nCancels, game](Hwnd, uint32_t msg, uintptr_t wParam) {
        if (msg == kWmCancelMode) ++nCancels;
        if (msg == kWmCommand && wParam == 77) emit game->aboutToShow();
    };
    PostMessage(hwndTest, kWmCommand, 77, 0);
    Pump();
    EXPECT_EQ(nCancels, 2);
    ReleaseCapture();
}

// Searches from the top-level window down, wherever the backend hangs its shortcuts. Null when no
// accelerator has these keys.
QShortcut* ShortcutFor(const QKeySequence& keys) {
    for (QShortcut* s : MainClient()->window()->findChildren<QShortcut*>())
        if (s->key() == keys) return s;
    return nullptr;
}

// Compares the whole text, with its '&' and any leading spaces, across all popups. Null when no
// item matches.
QAction* MenuAction(const QString& text) {
    for (QAction* popup : MainBar()->actions())
        if (popup->menu() != nullptr)
            for (QAction* a : popup->menu()->actions())
                if (a->text() == text) return a;
    return nullptr;
}

struct KeyCase {
    const char* name;
    const char* keys;
    uint32_t nGrayed;  // an item grayed for this press, 0 for none
    std::vector<std::string> log;
};

TEST_F(QtBackend, AcceleratorSendsItsCommandUnlessItsItemIsGrayed) {
    const KeyCase cases[] = {
        {"key without an item", "F1", 0, {"cmd 1100"}},
        {"item enabled", "Ctrl+N", 0, {"cmd 1003"}},
        {"item grayed", "Ctrl+N", 1003, {}},
        {"item in a grayed popup", "Ctrl+E", 0, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        QShortcut* shortcut = ShortcutFor(QKeySequence(c.keys));
        ASSERT_NE(shortcut, nullptr);
        // Changes the model without DrawMenuBar, so the accelerator has to look at the model when
        // the key is pressed.
        if (c.nGrayed != 0) EnableMenuItem(&testMenu, c.nGrayed, false);
        aLog.clear();
        emit shortcut->activated();
        // Compared without a pump: the command reaches the procedure before the signal returns.
        EXPECT_EQ(aLog, c.log);
        // Enabled again because later tests use the same menu.
        if (c.nGrayed != 0) EnableMenuItem(&testMenu, c.nGrayed, true);
    }
}

TEST_F(QtBackend, AcceleratorLetsAHeldPieceGoFirst) {
    onMessage = [](Hwnd, uint32_t msg, uintptr_t) {
        if (msg == kWmCancelMode) aLog.push_back("cancel");
    };
    SetCapture(hwndTest);
    emit ShortcutFor(QKeySequence("Ctrl+N"))->activated();
    // The cancel comes first, so the procedure can let go of what it drags before the command
    // changes anything.
    EXPECT_EQ(aLog, (std::vector<std::string>{"cancel", "cmd 1003"}));
    ReleaseCapture();
}

TEST_F(QtBackend, MenuShowsTheKeysBesideTheirItemsWithoutActingOnThem) {
    QAction* restart = MenuAction("&Restart Game");
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(restart->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(restart->text(), "&Restart Game") << "the text stays the model's";
    ASSERT_NE(MenuAction("Human vs &Computer"), nullptr);
    // No accelerator sends 1005, so there is no key to show.
    EXPECT_TRUE(MenuAction("Human vs &Computer")->shortcut().isEmpty());
    // Only the accelerator acts: the item's own shortcut would send the command a second time.
    QShortcutEvent e(restart->shortcut(), 0);
    // Delivers by hand what Qt would send if the item's own shortcut fired; the pump then brings
    // out any command posted by it.
    QCoreApplication::sendEvent(restart, &e);
    Pump();
    EXPECT_TRUE(aLog.empty());
}

// Presses and releases on the main window (client area and menu bar) that waited in the queue
// until after DiscardInput are dropped by the time they were made; later ones are handled.
TEST_F(QtBackend, ClicksMadeBeforeTheDiscardAreDropped) {
    std::vector<uint32_t> aButtons;
    onMessage = [&aButtons](Hwnd, uint32_t msg, uintptr_t) {
        if (msg == kWmLButtonDown || msg == kWmLButtonUp) aButtons.push_back(msg);
    };
    QWidget* client = MainClient();
    ASSERT_NE(client, nullptr);
    QWidget* frame = client->window();
    QWindow* window = frame->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint onBoard = client->mapTo(frame, QPoint(20, 20));
    const QPoint onGame =
        MainBar()->mapTo(frame, MainBar()->actionGeometry(MainBar()->actions()[0]).center());

    // Presses and releases made at a tick count (the event clock is the tick count's here).
    auto clickAt = [window](QPoint p, uint32_t nTick) {
        QTest::lastMouseTimestamp = int(nTick) - 1;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, p);
    };
    const uint32_t nBefore = GetTickCount();
    QTest::lastMouseTimestamp = int(nBefore) - 1;
    QTest::mouseMove(window, onBoard);  // tells the clocks' offset
    QTest::qWait(20);
    DiscardInput(hwndTest);
    clickAt(onBoard, nBefore + 1);
    clickAt(onGame, nBefore + 2);
    Pump();
    EXPECT_TRUE(aButtons.empty()) << "a click made before the discard reached the procedure";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";

    clickAt(onBoard, GetTickCount());
    Pump();
    EXPECT_EQ(aButtons, (std::vector<uint32_t>{kWmLButtonDown, kWmLButtonUp}));
}

// Presses and lets go a key on the main window as the window system delivers it, made at a tick
// count (the event clock is the tick count's here): its shortcuts are tried first, then the
// focus widget gets the key.
void KeyAt(int nKey, Qt::KeyboardModifiers modifiers, const QString& text, uint32_t nTick) {
    QWidget* target = MainClient()->window()->focusWidget();
    if (target == nullptr) target = MainClient();
    if (qt_sendShortcutOverrideEvent(target, nTick, nKey, modifiers, text)) return;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, nKey, modifiers, text);
        e.setTimestamp(nTick);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(target, &e);
    }
}

struct StaleKeyCase {
    const char* pszName;
    int nKey;
    Qt::KeyboardModifiers modifiers;
    const char* pszText;
    const char* pszHandled;  // what the procedure is sent, or "menu" for the Game menu opened
};

// Keys on the main window that waited in the queue until after DiscardInput are dropped by the
// time they were made, a shortcut's and a menu's too; later ones are handled.
TEST_F(QtBackend, KeysMadeBeforeTheDiscardAreDropped) {
    const StaleKeyCase cases[] = {
        {"a board key", Qt::Key_Right, Qt::NoModifier, "", "key 39"},
        {"a typed letter", Qt::Key_E, Qt::NoModifier, "e", "char 101"},
        {"an accelerator", Qt::Key_N, Qt::ControlModifier, "", "cmd 1003"},
        {"a menu's letter", Qt::Key_G, Qt::AltModifier, "", "menu"},
    };
    MainClient()->window()->activateWindow();
    ASSERT_TRUE(PumpUntil([] { return QApplication::activeWindow() == MainClient()->window(); }));
    onMessage = [](Hwnd, uint32_t msg, uintptr_t wParam) {
        if (msg == kWmKeyDown) aLog.push_back("key " + std::to_string(wParam));
        if (msg == kWmChar) aLog.push_back("char " + std::to_string(wParam));
    };
    // What the key did: the procedure's messages, or the menu it opened (closed again).
    auto handled = [] {
        std::string what = aLog.empty() ? "" : aLog.back();
        if (QWidget* popup = QApplication::activePopupWidget()) {
            what = "menu";
            popup->close();
        }
        aLog.clear();
        return what;
    };
    for (const StaleKeyCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        const uint32_t nBefore = GetTickCount();
        KeyAt(Qt::Key_Shift, Qt::NoModifier, "", nBefore);  // tells the clocks' offset
        QTest::qWait(20);
        DiscardInput(hwndTest);
        KeyAt(c.nKey, c.modifiers, c.pszText, nBefore + 1);
        Pump();
        EXPECT_EQ(handled(), "") << "a key made before the discard was handled";

        QTest::qWait(5);
        KeyAt(c.nKey, c.modifiers, c.pszText, GetTickCount());
        Pump();
        EXPECT_EQ(handled(), c.pszHandled);
    }
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int nPaints = 0;

  protected:
    // Returning false lets the event go on to the widget.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++nPaints;
        return false;
    }
};

// A handler that lets the window system work (WaitShowingWindows, as a glide does): the window
// is painted meanwhile, and a request to close reaches the window procedure only once the
// handler is done.
TEST_F(QtBackend, WaitShowingWindowsPaintsAndKeepsCloseForLater) {
    QWidget* client = MainClient();
    QWidget* frame = client->window();
    PaintCounter counter;
    client->installEventFilter(&counter);
    std::vector<std::string> order;
    onMessage = [&](Hwnd, uint32_t msg, uintptr_t wParam) {
        if (msg == kWmClose) order.push_back("close");
        if (msg != kWmCommand || wParam != 78) return;
        // Due at once, so the request to close falls into the wait while the handler is still
        // running.
        QTimer::singleShot(0, frame, [frame] { frame->close(); });
        // update only asks for a paint and the event loop delivers it, so a count above 0 after
        // the wait shows that the wait ran the loop.
        client->update();
        order.push_back("waiting");
        WaitShowingWindows(50);
        order.push_back(counter.nPaints > 0 ? "waited, painted" : "waited");
    };
    PostMessage(hwndTest, kWmCommand, 78, 0);
    ASSERT_TRUE(PumpUntil([&order] { return order.size() == 3; }));
    client->removeEventFilter(&counter);
    EXPECT_EQ(order, (std::vector<std::string>{"waiting", "waited, painted", "close"}));
    EXPECT_TRUE(frame->isVisible()) << "only the window procedure closes the window";
}

TEST_F(QtBackend, TextOutDrawsInsideItsDirtyRectangleAndKeepsTheTopByteClear) {
    Bitmap bmp(200, 40, 0xFFFFFF);
    Dc dc(&bmp);
    const Font font{"Arial Bold", -13, true};
    ASSERT_TRUE(TextOut(dc, 20, 10, "The king can move", 0xC0C0C0, &font));
    const Rect& d = dc.Dirty();
    ASSERT_FALSE(IsRectEmpty(d));
    int nInk = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            const uint32_t c = bmp.Pixel(x, y);
            // Asked of paper and ink alike: a pixel written as opaque ARGB would have 0xFF here.
            EXPECT_EQ(c >> 24, 0u);
            if (c == 0xFFFFFF) continue;
            EXPECT_TRUE(PtInRect(d, x, y)) << x << "," << y;
            EXPECT_EQ(c, 0xC0C0C0u) << "no smoothing: every ink pixel has the text colour";
            ++nInk;
        }
    // Without this a call that drew nothing would pass, as the checks on ink would not run at all.
    EXPECT_GT(nInk, 50);

    Dc none(nullptr);
    EXPECT_FALSE(TextOut(none, 0, 0, "x", 0, &font));
}

TEST_F(QtBackend, MenuBarFollowsTheModel) {
    QMenuBar* bar = MainBar();
    ASSERT_NE(bar, nullptr);
    // One bar holds every popup, so that moving along open menus reaches them all; the
    // right-justified one follows a separator and sits at the right edge.
    ASSERT_EQ(bar->actions().size(), 4);
    EXPECT_FALSE(bar->actions()[1]->isEnabled());  // the grayed popup
    EXPECT_TRUE(bar->actions()[2]->isSeparator());
    QAction* about = bar->actions()[3];
    EXPECT_EQ(about->text(), "&About");
    EXPECT_GT(bar->actionGeometry(about).left(), bar->width() / 2);
    EXPECT_LT(bar->actionGeometry(bar->actions()[1]).right(), bar->width() / 2);

    QMenu* game = bar->actions()[0]->menu();
    QAction* restart = game->actions()[0];
    QAction* mode = game->actions()[2];
    EXPECT_TRUE(game->actions()[1]->isSeparator());
    EXPECT_TRUE(mode->isChecked());
    EXPECT_FALSE(restart->isChecked());

    // Triggering a checked item leaves the mark to the model; the model unchecks it here.
    mode->trigger();
    // Qt flips the mark of a checkable action when it is triggered, so the backend has to put it
    // back until the model says otherwise.
    EXPECT_TRUE(mode->isChecked());
    EXPECT_EQ(aLog, (std::vector<std::string>{"cmd 1005"}));
    // These three calls change the model; DrawMenuBar then carries the changes to the bar.
    CheckMenuItem(&testMenu, 1005, false);
    CheckMenuItem(&testMenu, 1003, true);
    EnableMenuPopup(&testMenu, 1, true);
    DrawMenuBar(hwndTest);
    EXPECT_FALSE(mode->isChecked());
    EXPECT_TRUE(restart->isChecked());
    EXPECT_TRUE(bar->actions()[1]->isEnabled());
    EnableMenuItem(&testMenu, 1003, false);
    DrawMenuBar(hwndTest);
    EXPECT_FALSE(restart->isEnabled());
}

}  // namespace
}  // namespace talvenor

namespace talvenor {
namespace {

// At each ratio every device pixel shows the surface pixel under a pointer there, opaque (the
// surface's top byte is clear), and a block scaled on its own (a partial update) is exactly that
// part of the whole scaled surface: no seam where one update meets another.
struct RatioCase {
    const char* name;
    double ratio;
};
// At 1.25 and 1.5 some surface pixels fill more device pixels than others. At 1.5, two neighbours
// share three, which is where a block and the whole could disagree.
constexpr RatioCase kRatios[] = {
    {"one", 1}, {"quarter", 1.25}, {"half", 1.5}, {"double", 2}, {"triple", 3}};

class DevicePixels : public testing::TestWithParam<RatioCase> {};

TEST_P(DevicePixels, PartialBlocksMatchTheWholeAndThePointer) {
    const qreal ratio = GetParam().ratio;
    // With odd sides the far edge falls inside a device pixel at the fractional ratios.
    Bitmap surface(37, 23);
    // The colour y << 8 | x spells out the pixel's own place, so one taken from the wrong spot
    // differs.
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x) surface.SetPixel(x, y, uint32_t(y << 8 | x));
    const QRect whole = qt::DeviceRect(QRect(0, 0, surface.Width(), surface.Height()), ratio);
    EXPECT_EQ(whole.topLeft(), QPoint(0, 0));
    // A last pixel that is partly covered counts: 37 * 1.25 = 46.25 gives 47. Taking off 1e-9
    // keeps a rounding error in an exact product from adding one more.
    EXPECT_EQ(whole.width(), int(std::ceil(surface.Width() * ratio - 1e-9)));
    std::vector<uint32_t> aWhole(size_t(whole.width() * whole.height()));
    qt::ScaleToDevice(surface, ratio, whole, aWhole.data());
    for (int dy = 0; dy < whole.height(); ++dy) {
        for (int dx = 0; dx < whole.width(); ++dx) {
            // Qt reports a pointer in units of the surface, so device pixel 2 at ratio 1.5 is 1.33
            // and must show surface pixel 1.
            const QPoint s = qt::SurfacePoint(QPointF(dx / ratio, dy / ratio));
            ASSERT_EQ(aWhole[size_t(dy * whole.width() + dx)],
                      surface.Pixel(s.x(), s.y()) | 0xFF000000u)
                << "device pixel " << dx << "," << dy;
        }
    }
    // The last block is the surface's bottom right pixel alone, where the rounding at the far edge
    // matters.
    for (const QRect& r : {QRect(1, 1, 5, 3), QRect(3, 2, 7, 9), QRect(36, 22, 1, 1)}) {
        const QRect device = qt::DeviceRect(r, ratio);
        std::vector<uint32_t> aPart(size_t(device.width() * device.height()));
        qt::ScaleToDevice(surface, ratio, device, aPart.data());
        for (int dy = 0; dy < device.height(); ++dy) {
            for (int dx = 0; dx < device.width(); ++dx) {
                const QPoint d = device.topLeft() + QPoint(dx, dy);
                ASSERT_EQ(aPart[size_t(dy * device.width() + dx)],
                          aWhole[size_t(d.y() * whole.width() + d.x())]);
                // Only the block's own surface pixels, all of them.
                ASSERT_TRUE(r.contains(qt::SurfaceOfDevice(d.x(), ratio),
                                       qt::SurfaceOfDevice(d.y(), ratio)));
            }
        }
        // The device pixels on either side belong to the neighbours, so adjoining blocks leave no
        // gap and share no pixel. At ratio 2, surface columns 1 to 5 are device columns 2 to 11;
        // column 1 shows surface 0 and column 12 shows surface 6.
        EXPECT_EQ(qt::SurfaceOfDevice(device.left() - 1, ratio), r.left() - 1);
        EXPECT_EQ(qt::SurfaceOfDevice(device.right() + 1, ratio), r.right() + 1);
    }
}

// A window system whose buffers carry alpha (Wayland's shared-memory ARGB) gets the surface
// opaque, each pixel its own colour, however its top byte was left.
TEST_P(DevicePixels, PaintedOnABufferWithAlphaIsOpaque) {
    const qreal ratio = GetParam().ratio;
    Bitmap surface(9, 7);
    // The values reach 0xE0D880 at most, so the top byte is 0 and a plain copy would leave the
    // buffer transparent.
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x)
            surface.SetPixel(x, y, uint32_t(x * 0x1C0000 + y * 0x2400 + 0x80));
    const QRect whole = qt::DeviceRect(QRect(0, 0, surface.Width(), surface.Height()), ratio);
    QImage buffer(whole.size(), QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::transparent);
    // Makes the painter count in surface units, as it does on a screen with this ratio.
    buffer.setDevicePixelRatio(ratio);
    {
        // The inner block ends the painter before the buffer is read.
        QPainter painter(&buffer);
        qt::PaintSurface(painter, surface, QRect(0, 0, surface.Width(), surface.Height()), ratio);
    }
    for (int dy = 0; dy < whole.height(); ++dy) {
        for (int dx = 0; dx < whole.width(); ++dx) {
            const QPoint s = qt::SurfacePoint(QPointF(dx / ratio, dy / ratio));
            ASSERT_EQ(buffer.pixel(dx, dy), surface.Pixel(s.x(), s.y()) | 0xFF000000u)
                << "device pixel " << dx << "," << dy;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, DevicePixels, testing::ValuesIn(kRatios),
                         [](const testing::TestParamInfo<RatioCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace talvenor

namespace talvenor {
namespace {

// Cursors from a bitmap with a magenta background, cut to the pixels that show: a black and
// white one becomes a two-colour cursor (cheap for an X server that draws it) where that is
// allowed (X11 only: Qt's Wayland backend shows no such cursor), any other a full-colour one. Each
// row draws its picture: '#' black, '.' white, 'g' grey, ' ' magenta.
struct CursorCase {
    const char* name;
    const char* rows[4];
    // True for pictures of black and white alone; they still become full-colour cursors where two
    // colours are not allowed.
    bool bTwoColour;
    // What is left from the corner (0, 0) to the last column and row that show: the first picture
    // keeps 3 of its 4 columns and 3 of its 4 rows.
    int nWidth, nHeight;
};
constexpr CursorCase kCursors[] = {
    {"BlackAndWhite", {"#   ", "#.# ", "##  ", "    "}, true, 3, 3},
    {"WithGrey", {"#g  ", "##  ", "    ", "    "}, false, 2, 2},
    {"WhiteOnly", {"..  ", "    ", "    ", "    "}, true, 2, 1},
};

// Derives from QtBackend because pixmaps and cursors need a running Qt application.
class Cursors : public QtBackend, public testing::WithParamInterface<CursorCase> {};

TEST_P(Cursors, KeepEveryPixel) {
    for (const bool bTwoColourAllowed : {true, false}) {
        SCOPED_TRACE(bTwoColourAllowed ? "two colours allowed" : "full colour only");
        const CursorCase& c = GetParam();
        Bitmap bmp(4, 4, 0xFF00FF);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                const char ch = c.rows[y][x];
                if (ch != ' ') bmp.SetPixel(x, y, ch == '#' ? 0 : ch == '.' ? 0xFFFFFF : 0x808080);
            }
        const QCursor cursor = qt::MakeCursor(bmp, bTwoColourAllowed);
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
        if (!c.bTwoColour || !bTwoColourAllowed) {
            const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), QSize(c.nWidth, c.nHeight));
            for (int y = 0; y < c.nHeight; ++y)
                for (int x = 0; x < c.nWidth; ++x) {
                    const QRgb p = image.pixel(x, y);
                    EXPECT_EQ(qAlpha(p) == 0, c.rows[y][x] == ' ') << x << "," << y;
                    if (c.rows[y][x] != ' ') {
                        // The mask takes off the image's alpha, since the bitmap's top byte is
                        // clear.
                        EXPECT_EQ(p & 0xFFFFFFu, bmp.Pixel(x, y)) << x << "," << y;
                    }
                }
            continue;
        }
        // A cursor made from a bitmap and a mask has no pixmap, which tells the two kinds apart.
        ASSERT_TRUE(cursor.pixmap().isNull()) << "a two-colour cursor";
        const QImage bits = cursor.bitmap().toImage(), mask = cursor.mask().toImage();
        ASSERT_EQ(bits.size(), QSize(c.nWidth, c.nHeight));
        for (int y = 0; y < c.nHeight; ++y)
            for (int x = 0; x < c.nWidth; ++x) {
                const char ch = c.rows[y][x];
                // A bitmap's color1 is black: set bits are black, set mask bits show.
                EXPECT_EQ(qGray(mask.pixel(x, y)) == 0, ch != ' ') << x << "," << y;
                // The colour bit is compared only where the mask shows the pixel.
                if (ch != ' ') {
                    EXPECT_EQ(qGray(bits.pixel(x, y)) == 0, ch == '#') << x << "," << y;
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, Cursors, testing::ValuesIn(kCursors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvenor
