/*
 * Keeps one describer for each window and serves it to Qt's accessibility framework on demand.
 * Setting a describer installs a factory, which Qt then asks for an interface when assistive
 * technology looks at a widget; windows with an entry get one that runs the describer's functions
 * at each read, so no text is stored here. The describer has to be set before the grid, because a
 * grid is only attached to an existing entry. All lookups go through one hash keyed by the
 * window's address, and an entry leaves it when its window is destroyed.
 */
#include "devices/common/AccessibleWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace ferrule {

namespace {

struct Describer {
    std::function<QString()> describe;
    bool asText = false;
    AccessibleGrid grid; // no rows: no table
};

// The windows with a describer, by window; a window leaves when it is destroyed.
QHash<const QObject*, Describer>& Describers() {
    static QHash<const QObject*, Describer> describers;
    return describers;
}

// One cell of a window's grid: read-only, its name the cell's text when read. Qt owns it once
// registered; the table deletes its cells when it goes.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCell(QAccessibleInterface* table, int row, int column) : table_(table), row_(row), column_(column) {}

    bool isValid() const override { return table_->isValid(); }
    // A cell has no QObject behind it. Whoever needs the window has to go through the table, as
    // text() does with table_->object().
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        // Looked up each time: the table of describers may have moved its entries since.
        const auto it = Describers().constFind(table_->object());
        // A window without an entry, or a grid without a cell function, gives an empty name.
        // Calling an empty std::function would throw instead.
        return it != Describers().constEnd() && it->grid.cell ? it->grid.cell(row_, column_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // Qt reaches the cell interface through this cast. The static_cast matters because the
        // class has two bases, and the pointer to the second one differs from this.
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    // ---- QAccessibleTableCellInterface -----------------------------------------------------------
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return table_; }

private:
    QAccessibleInterface* table_;
    int row_, column_;
};

// A window's interface as Qt's own, with the description read from the describer, and for a window
// of characters the same text as read-only text without a caret or selection.
class DescribedWindow : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleTableInterface {
public:
    explicit DescribedWindow(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
    ~DescribedWindow() override {
        // The cells go here, in the destructor's body, while this object is still whole, since
        // each of them points back to it. They are registered with Qt, so they are deleted by id
        // and not with delete.
        for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) return current();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The text and table interfaces are offered only while the describer asks for them, and
        // that is looked up at each cast. A plain described window therefore appears to have
        // neither text nor cells.
        if (t == QAccessible::TextInterface && describer() && describer()->asText)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::TableInterface && grid()) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The window's own children first, then the grid's cells row by row.
    int childCount() const override {
        const AccessibleGrid* g = grid();
        return QAccessibleWidget::childCount() + (g ? g->rows * g->columns : 0);
    }
    // Maps a flat child index to a cell, row by row. With 2 children of its own and a grid of 16
    // columns, index 37 becomes 35, which is row 2 (35 / 16), column 3 (35 % 16). indexOfChild()
    // does the reverse, 2 + 2 * 16 + 3 = 37, and the two must stay in step.
    QAccessibleInterface* child(int index) const override {
        const int own = QAccessibleWidget::childCount();
        const AccessibleGrid* g = grid();
        if (index < own || !g) return QAccessibleWidget::child(index);
        index -= own;
        return index < g->rows * g->columns ? cellAt(index / g->columns, index % g->columns) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The comparison with this keeps a cell of another described window from being given an
        // index in this one.
        if (const auto* cell = dynamic_cast<const GridCell*>(child); cell && cell->table() == this)
            return QAccessibleWidget::childCount() + cell->rowIndex() * grid()->columns + cell->columnIndex();
        return QAccessibleWidget::indexOfChild(child);
    }

    // ---- QAccessibleTableInterface: the grid, read-only, nothing selected ------------------------
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Makes a cell at its first request and afterwards returns the same one, so a client sees a
    // stable object for each place. Positions outside the grid give null, and the key is unique
    // only because the column is checked against the column count: with 16 columns, row 2, column
    // 3 is key 35.
    QAccessibleInterface* cellAt(int row, int column) const override {
        const AccessibleGrid* g = grid();
        if (!g || row < 0 || column < 0 || row >= g->rows || column >= g->columns) return nullptr;
        const int key = row * g->columns + column;
        auto it = cells_.constFind(key);
        if (it == cells_.constEnd())
            it = cells_.insert(key, QAccessible::registerAccessibleInterface(
                                        new GridCell(const_cast<DescribedWindow*>(this), row, column)));
        return QAccessible::accessibleInterface(*it);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        const AccessibleGrid* g = grid();
        return g && g->columnHeading ? g->columnHeading(column) : QString();
    }
    QString rowDescription(int row) const override {
        const AccessibleGrid* g = grid();
        return g && g->rowHeading ? g->rowHeading(row) : QString();
    }
    int columnCount() const override { return grid() ? grid()->columns : 0; }
    int rowCount() const override { return grid() ? grid()->rows : 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // ---- QAccessibleTextInterface: the text as it stands, read-only ------------------------------
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        // The end offset is exclusive: offsets 1 and 4 of "HELLO" give "ELL". The describer runs
        // again for each call, so offsets taken from an earlier read may not fit a text that has
        // changed since.
        return current().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(current().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    mutable QHash<int, QAccessible::Id> cells_; // by row * columns + column, made when first asked for
    // Null unless both counts are above zero, which is what lets child() divide by the column
    // count. The pointer leads into the shared hash, so it is for use at once and must not be kept
    // while entries are added or removed.
    [[nodiscard]] const AccessibleGrid* grid() const {
        const Describer* found = describer();
        return found && found->grid.rows > 0 && found->grid.columns > 0 ? &found->grid : nullptr;
    }
    [[nodiscard]] const Describer* describer() const {
        const auto it = Describers().constFind(object());
        return it == Describers().constEnd() ? nullptr : &*it;
    }
    [[nodiscard]] QString current() const {
        const Describer* found = describer();
        // The function is called without a test for emptiness, so a describer has to be set with a
        // callable function.
        return found ? found->describe() : QString();
    }
};

QAccessibleInterface* DescribedWindowFactory(const QString&, QObject* object) {
    // Null tells Qt that this factory does not serve the object, and Qt goes on looking elsewhere.
    // The widget test also makes the static_cast below valid.
    if (!object || !object->isWidgetType() || !Describers().contains(object)) return nullptr;
    return new DescribedWindow(static_cast<QWidget*>(object));
}

} // namespace

void SetAccessibleDescriber(QWidget* window, std::function<QString()> describe, bool asText) {
    // The initialiser of a function-local static runs once, so the factory is installed at the
    // first call and not again for further windows.
    static const bool installed = [] {
        QAccessible::installFactory(&DescribedWindowFactory);
        return true;
    }();
    (void)installed;
    // This test has to come before the operator[] below, which creates the entry; the other way
    // round the signal would never be connected. Calling again for the same window adds no second
    // connection. The removal uses the pointer only as a key, and it keeps a later object at the
    // same address from finding an old describer.
    if (!Describers().contains(window))
        QObject::connect(window, &QObject::destroyed, [](QObject* gone) { Describers().remove(gone); });
    Describer& d = Describers()[window]; // a grid set before stays
    d.describe = std::move(describe);
    d.asText = asText;
}

void SetAccessibleGrid(QWidget* window, AccessibleGrid grid) {
    const auto it = Describers().find(window);
    // Without a describer for the window the grid is dropped silently.
    if (it != Describers().end()) it->grid = std::move(grid);
}

void ReportDescriptionChanged(QWidget* window) {
    if (!QAccessible::isActive() || !window->isVisible()) return;
    QAccessibleEvent event(window, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace ferrule
