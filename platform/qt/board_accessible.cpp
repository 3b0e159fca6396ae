// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's client as assistive technology sees it (Qt's accessibility, AT-SPI on
// Linux): a table of the cells the game describes, the keyboard cursor's cell as the focus, and
// each announcement as a change of the focused cell's description, which screen readers speak.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

#include "platform/accessible.h"
#include "platform/qt/host_state.h"

namespace talvenor {

namespace qt {

namespace {

// A widget counts as the board only when its objectName equals this. BoardFactory and BoardOf both
// test it, and the cast in BoardOf relies on the two agreeing.
const QLatin1String kBoardName("talvenor-board");

// What the game last showed, and the announcement the focus carries.
struct BoardShown {
    // Asked by Announce for a fresh board before it speaks; null leaves the last board in place.
    BoardDescriber pDescribe = nullptr;
    // Cells lie row by row: the cell at a row and column has index row * nColumns + column.
    AccessibleBoard board;
    QString description;
    int nDescribed = -1;  // the cell that carries it, -1 for the board
};

// One state for the whole process, read by the board and each cell. It is allocated and never
// deleted, so an interface that Qt asks or destroys late at exit still finds it.
BoardShown& Shown() {
    static auto* s = new BoardShown;
    return *s;
}

class BoardAccessible;

// One cell; made by the board when first asked for, kept in Qt's cache until the board goes.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    CellAccessible(BoardAccessible* pBoard, int nIndex) : pBoard(pBoard), nIndex(nIndex) {}

    // Defined below BoardAccessible, as are the other members that call into the board, because
    // only its name is declared at this point.
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Looks the cell up by index at each call, so a kept interface follows every new board without
    // being rebuilt. An index past the end of a smaller board gives an empty text.
    QString text(QAccessible::Text t) const override {
        const BoardShown& s = Shown();
        if (nIndex >= int(s.board.cells.size())) return {};
        if (t == QAccessible::Name) return QString::fromStdString(s.board.cells[nIndex].name);
        if (t == QAccessible::Description && s.nDescribed == nIndex) return s.description;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    // The static_cast matters: the table cell part is a second base at its own address, and a
    // plain this turned into void* would point at the wrong one.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override {
        const BoardShown& s = Shown();
        return nIndex < int(s.board.cells.size()) && s.board.cells[nIndex].bSelected;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // With 8 columns, index 19 is column 19 % 8 = 3 and row 19 / 8 = 2. A board without columns
    // gives 0 instead of dividing by zero.
    int columnIndex() const override {
        return Shown().board.nColumns > 0 ? nIndex % Shown().board.nColumns : 0;
    }
    int rowIndex() const override {
        return Shown().board.nColumns > 0 ? nIndex / Shown().board.nColumns : 0;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    // Not owned; the board's destructor deletes the cells it registered.
    BoardAccessible* pBoard;
    int nIndex;
};

// The board: a table whose cells are the game's.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit BoardAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Table) {}
    // Deleting by id removes the cell from Qt's cache and frees it. An id of 0 marks a cell nobody
    // asked for.
    ~BoardAccessible() override {
        for (QAccessible::Id id : cells)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    // The cell's interface, made on first use.
    QAccessibleInterface* Cell(int nIndex) const {
        // Checked against the board now shown, so a focus of -1 or a cell that has gone gives
        // null, which Tell and TellState accept.
        if (nIndex < 0 || nIndex >= int(Shown().board.cells.size())) return nullptr;
        // Grows only as far as the index asked for, filling with 0, and never shrinks: cells of a
        // larger board keep their ids and are used again if the board grows back.
        if (cells.size() <= size_t(nIndex)) cells.resize(size_t(nIndex) + 1, 0);
        if (cells[size_t(nIndex)] == 0) {
            auto* cell = new CellAccessible(const_cast<BoardAccessible*>(this), nIndex);
            // Registering hands the cell to Qt's cache, which owns it from here on; the board
            // keeps just the id.
            cells[size_t(nIndex)] = QAccessible::registerAccessibleInterface(cell);
        }
        return QAccessible::accessibleInterface(cells[size_t(nIndex)]);
    }
    bool HasFocus() const { return widget()->hasFocus(); }
    QPoint ToGlobal(QPoint p) const { return widget()->mapToGlobal(p); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        const BoardShown& s = Shown();
        if (t == QAccessible::Name) return QString::fromStdString(s.board.name);
        // The announcement belongs to one carrier at a time: the board answers with it only when
        // no cell does.
        if (t == QAccessible::Description) return s.nDescribed < 0 ? s.description : QString();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(Shown().board.cells.size()); }
    QAccessibleInterface* child(int nIndex) const override { return Cell(nIndex); }
    // Searches the cells already made, without making new ones.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i] != 0 && QAccessible::accessibleInterface(cells[i]) == child) return int(i);
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        return HasFocus() ? Cell(Shown().board.nFocus) : nullptr;
    }
    // Qt asks in screen coordinates while the cells' rectangles are in the client's, hence the
    // mapping first. Where rectangles overlap, the lowest index wins.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        const std::vector<AccessibleCell>& all = Shown().board.cells;
        for (size_t i = 0; i < all.size(); ++i)
            if (PtInRect(all[i].rc, p.x(), p.y())) return Cell(int(i));
        return nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int nRow, int nColumn) const override {
        const AccessibleBoard& b = Shown().board;
        // The column needs its own check: on a board 8 wide, row 0 and column 8 would otherwise
        // give index 8, the first cell of row 1.
        if (nRow < 0 || nRow >= b.nRows || nColumn < 0 || nColumn >= b.nColumns) return nullptr;
        return Cell(nRow * b.nColumns + nColumn);
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        const std::vector<AccessibleCell>& all = Shown().board.cells;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].bSelected) out.push_back(Cell(int(i)));
        return out;
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Shown().board.nColumns; }
    int rowCount() const override { return Shown().board.nRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Selection is the game's to change, so requests from assistive technology are refused.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing to adjust, since cells hold an index and read the shown board at each call.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    // Indexed like the board's cells, 0 where none is made yet; mutable because the const Cell
    // fills it.
    mutable std::vector<QAccessible::Id> cells;
};

// A cell outlives a change to a smaller board, so it reports itself invalid while its index is out
// of range, or once the board's widget is gone.
bool CellAccessible::isValid() const {
    return pBoard->isValid() && nIndex < int(Shown().board.cells.size());
}

QWindow* CellAccessible::window() const {
    return pBoard->window();
}

QAccessibleInterface* CellAccessible::parent() const {
    return pBoard;
}

// The corner is moved to the screen and the size kept: a cell at (40, 80) in a client whose corner
// is at (100, 200) is reported at (140, 280).
QRect CellAccessible::rect() const {
    const BoardShown& s = Shown();
    if (nIndex >= int(s.board.cells.size()) || !pBoard->isValid()) return {};
    const Rect& r = s.board.cells[nIndex].rc;
    const QPoint corner = pBoard->ToGlobal(QPoint(r.left, r.top));
    return QRect(corner, QSize(r.Width(), r.Height()));
}

QAccessible::State CellAccessible::state() const {
    QAccessible::State st;
    st.focusable = true;
    st.selectable = true;
    st.selected = isSelected();
    // The game's cursor cell counts as focused only while the widget itself has the keyboard
    // focus.
    st.focused = nIndex == Shown().board.nFocus && pBoard->HasFocus();
    return st;
}

QAccessibleInterface* BoardFactory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    // Null tells Qt that this factory does not serve the object, so it goes on to its other ones.
    if (w == nullptr || w->objectName() != kBoardName) return nullptr;
    return new BoardAccessible(w);
}

BoardAccessible* BoardOf(Hwnd hwnd) {
    if (hwnd == nullptr || hwnd->client.isNull() || hwnd->client->objectName() != kBoardName)
        return nullptr;
    // Makes the interface on first use and returns the cached one afterwards. The cast needs
    // BoardFactory to be installed before the widget is first queried.
    return static_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(hwnd->client));
}

// Takes null so that callers can pass the result of Cell unchecked.
void Tell(QAccessibleInterface* iface, QAccessible::Event what) {
    if (iface == nullptr) return;
    QAccessibleEvent e(iface, what);
    QAccessible::updateAccessibility(&e);
}

void TellState(QAccessibleInterface* iface, bool bFocused, bool bSelected) {
    if (iface == nullptr) return;
    // The flags say which states changed, not their new values; a listener reads those from
    // state(), so the shown board must be up to date before this is called.
    QAccessible::State changed;
    changed.focused = bFocused;
    changed.selected = bSelected;
    QAccessibleStateChangeEvent e(iface, changed);
    QAccessible::updateAccessibility(&e);
}

}  // namespace

void InstallBoardAccessible() {
    static bool bInstalled = false;
    // The exchange returns the earlier value: false on the first call, true on later ones, which
    // leave at once.
    if (std::exchange(bInstalled, true)) return;
    QAccessible::installFactory(BoardFactory);
}

}  // namespace qt

void UpdateAccessibleBoard(Hwnd hwnd, const AccessibleBoard& board) {
    qt::BoardShown& s = qt::Shown();
    const AccessibleBoard old = std::move(s.board);
    // Stored before any event goes out, because listeners answer events by querying the shown
    // board, and stored even while accessibility is inactive, so that a reader started later finds
    // the current one.
    s.board = board;
    if (!QAccessible::isActive()) return;
    qt::BoardAccessible* pBoard = qt::BoardOf(hwnd);
    if (pBoard == nullptr) return;
    // One reorder event stands for the whole change when the count differs; the loop below indexes
    // both boards with the same i and needs equal sizes.
    if (old.cells.size() != board.cells.size()) {
        qt::Tell(pBoard, QAccessible::ObjectReorder);
        return;
    }
    for (size_t i = 0; i < board.cells.size(); ++i) {
        if (old.cells[i].name != board.cells[i].name)
            qt::Tell(pBoard->Cell(int(i)), QAccessible::NameChanged);
        if (old.cells[i].bSelected != board.cells[i].bSelected)
            qt::TellState(pBoard->Cell(int(i)), false, true);
    }
    if (old.nFocus != board.nFocus && pBoard->HasFocus()) {
        // With no earlier focus, nFocus is -1, Cell gives null and nothing is sent.
        qt::TellState(pBoard->Cell(old.nFocus), true, false);
        // Without a cursor cell the focus falls back to the board itself.
        qt::Tell(board.nFocus >= 0 ? pBoard->Cell(board.nFocus) : pBoard, QAccessible::Focus);
    }
}

// There is a single describer whatever the window, and a later call replaces it.
void SetBoardDescriber(Hwnd, BoardDescriber pDescribe) {
    qt::Shown().pDescribe = pDescribe;
}

void Announce(Hwnd hwnd, const std::string& text) {
    qt::BoardShown& s = qt::Shown();
    // Refreshed first, so that the focus read below is the current one and changes of names and
    // focus are told before the announcement.
    if (s.pDescribe != nullptr) UpdateAccessibleBoard(hwnd, s.pDescribe());
    qt::BoardAccessible* pBoard = QAccessible::isActive() ? qt::BoardOf(hwnd) : nullptr;
    // Stays -1, the board as carrier, when the widget lacks the focus or no interface is
    // available.
    const int nFocus = pBoard != nullptr && pBoard->HasFocus() ? s.board.nFocus : -1;
    QAccessibleInterface* focus = pBoard == nullptr ? nullptr
                                  : nFocus >= 0     ? pBoard->Cell(nFocus)
                                                    : static_cast<QAccessibleInterface*>(pBoard);
    const QString description = QString::fromStdString(text);
    // A screen reader speaks a description only when it differs from the one it last had.
    if (focus != nullptr && s.nDescribed == nFocus && s.description == description) {
        // Announcing "Check" twice on the same cell thus sends two changes the second time, first
        // to an empty description and then back to "Check".
        s.description.clear();
        qt::Tell(focus, QAccessible::DescriptionChanged);
    }
    // Carrier and text are both set before the event, since the listener's query for the
    // description reads them.
    s.nDescribed = nFocus;
    s.description = description;
    qt::Tell(focus, QAccessible::DescriptionChanged);
}

}  // namespace talvenor
