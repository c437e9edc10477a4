/*
 * Shows the controller's rows in a scroll area and lets the keyboard choose and open cells.
 * Controller notifications, scrolling and resizing all lead to refreshRowsInSight, which updates,
 * places and shows just the rows near the viewport. Keys and taps change the controller, not the
 * rows, and the resulting notification brings the change back to the screen. Focus is followed
 * across the application so that the editor a row opens gets this widget's event filter. The key
 * cell is worked out from the controller's tapped row and key column each time, so it outlasts a
 * rebuild of the rows.
 */
#include "Page/Main/ContentView/DataTable/DataTableWidget.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/ContentView/DataTable/ScrollBarPosition.h"
#include "Page/Main/ContentView/DataTable/TableHeader.h"
#include "Page/Main/ContentView/DataTable/TableRowWidget.h"
#include "Page/Main/FocusFrame.h"

namespace app {

DataTableWidget::DataTableWidget(DataTableController& controller, HeaderInfo header, QWidget* parent)
    : QWidget(parent), _controller(controller) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _header = new TableHeader(std::move(header), this);
    layout->addWidget(_header);
    _scrollArea = new QScrollArea(this);
    _scrollArea->setObjectName(QStringLiteral("dataTable.list"));
    _scrollArea->setWidgetResizable(true);
    _scrollArea->setFrameShape(QFrame::NoFrame);
    _scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows are placed by hand, one below the other; only those in sight are shown, so a
    // table of thousands of rows lays out no more widgets than fit on the screen.
    _list = new QWidget;
    _scrollArea->setWidget(_list);
    layout->addWidget(_scrollArea, 1);

    _scrollPosition = std::make_unique<ScrollBarPosition>(_scrollArea->verticalScrollBar());
    _controller.attachScrollPosition(_scrollPosition.get());
    _subscription = _controller.listen([this] { refresh(); });
    connect(_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { refreshRowsInSight(); });
    _scrollArea->viewport()->installEventFilter(this);
    _list->installEventFilter(this);
    _scrollArea->verticalScrollBar()->installEventFilter(this);
    // The list takes the keyboard (the arrows scroll it): it shows a frame while it has it.
    _focusMark = new FocusFrame(this);
    _focusMark->setObjectName(QStringLiteral("dataTable.focusMark"));
    _scrollArea->installEventFilter(this);
    _focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { watchFocus(now); });
    // Comes last because it lays out rows at once and needs the scroll area, the list and the
    // scroll bar in place.
    rebuildRows();
}

DataTableWidget::~DataTableWidget() {
    // Closing the widget's window below moves the focus: this is no table by then.
    disconnect(_focusWatch);
    // Ends the notifications before the scroll position goes. Detaching clears the controller's
    // pointer only if it is still this widget's, so a view that attached later keeps its own.
    _subscription.reset();
    _controller.detachScrollPosition(_scrollPosition.get());
}

TableRowWidget* DataTableWidget::rowWidget(int row) const {
    if (row < 0 || row >= rowWidgetCount()) return nullptr;
    return _rows[static_cast<std::size_t>(row)];
}

void DataTableWidget::refresh() {
    if (rowWidgetCount() != _controller.rowCount()) {
        rebuildRows();
        return;
    }
    // Marks the rows without updating them; a row out of sight catches up when it is scrolled in,
    // which keeps a change in a long table cheap.
    std::fill(_stale.begin(), _stale.end(), 1);
    refreshRowsInSight();
}

// At least 1, because the row arithmetic divides by it. A fractional cell height is cut to whole
// pixels.
int DataTableWidget::rowHeight() const { return std::max(1, static_cast<int>(_controller.cellHeight())); }

void DataTableWidget::refreshRowsInSight() {
    const int count = rowWidgetCount();
    const int height = rowHeight();
    const int top = _scrollArea->verticalScrollBar()->value();
    const int seen = std::max(_scrollArea->viewport()->height(), 1);
    // A row either side of the view is taken as well.
    const int first = count == 0 ? 0 : std::clamp(top / height - 1, 0, count - 1);
    const int last = count == 0 ? -1 : std::clamp((top + seen) / height + 1, 0, count - 1);
    // Just the rows shown last time can need hiding, so the work depends on the size of the view
    // and not on the length of the table.
    for (int r = _firstInSight; r <= _lastInSight && r < count; ++r) {
        if (r < first || r > last) _rows[static_cast<std::size_t>(r)]->hide();
    }
    for (int r = first; r <= last; ++r) {
        const auto index = static_cast<std::size_t>(r);
        TableRowWidget* row = _rows[index];
        if (_stale[index]) {
            _stale[index] = 0;
            row->refresh();
        }
        row->setGeometry(0, r * height, _list->width(), height);
        // Tests the row's own hidden flag rather than its visibility, which would also be false
        // while the whole table is not yet shown.
        if (row->isHidden()) row->show();
    }
    _firstInSight = first;
    _lastInSight = last;
    showKeyCell();
}

bool DataTableWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _scrollArea) {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::Resize || type == QEvent::Move) {
            _focusMark->setGeometry(_scrollArea->geometry());
            _focusMark->setVisible(_scrollArea->hasFocus());
            _focusMark->raise();
        }
        if (type == QEvent::FocusIn && opensCells()) {
            if (const auto cell = keyCell()) {
                const int height = rowHeight();
                // Aims at the middle of the row with half a row as margin: row 3 at 40 pixels is
                // centred on 140 and covers 120 to 160, so the whole row comes into view.
                _scrollArea->ensureVisible(0, cell->row * height + height / 2, 0, height / 2);
            }
        }
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) showKeyCell();
        // The filter runs before the scroll area's own handling, so a key taken here moves the key
        // cell instead of scrolling. A key that is refused goes on to the scroll area.
        if (type == QEvent::KeyPress && opensCells()) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            // Keys an open cell did not take come up here on their way to the window.
            const bool fromCell = _openCellInput && _openCellInput->hasFocus();
            if (fromCell ? openCellKey(key) : (_scrollArea->hasFocus() && tableKey(key))) {
                event->accept();
                return true;
            }
        }
    }
    if (_openCellInput && watched == _openCellInput.data() && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Tab is caught on the editor itself, because Qt uses it to move the focus before it would
        // travel up to the scroll area. Shift+Tab usually arrives as Backtab, so both forms are
        // treated as backward.
        const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
        if (tab && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The open cell was made after the rest of the window and stands apart in its Tab
            // chain: Tab goes on from the table instead. Leaving the cell commits it.
            const bool forward = key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier);
            QWidget* next = pastTable(forward);
            (next ? next : static_cast<QWidget*>(_scrollArea))->setFocus(forward ? Qt::TabFocusReason
                                                                                   : Qt::BacktabFocusReason);
            return true;
        }
    }
    if ((watched == _scrollArea->viewport() || watched == _list) && event->type() == QEvent::Resize) {
        refreshRowsInSight();
    }
    if (watched == _scrollArea->verticalScrollBar() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Resize)) {
        // The header's columns end where the rows' columns end: beside the scroll bar, not under it.
        const QScrollBar* bar = _scrollArea->verticalScrollBar();
        _header->setContentsMargins(0, 0, bar->isVisibleTo(_scrollArea) ? bar->width() : 0, 0);
        _header->update();
    }
    return QWidget::eventFilter(watched, event);
}

void DataTableWidget::rebuildRows() {
    // A row may be handling the tap that changed the row count: delete the old ones later.
    for (TableRowWidget* row : _rows) {
        row->hide();
        row->deleteLater();
    }
    _rows.clear();
    // The hovered index and the range in sight refer to the rows just dropped, so they are reset
    // before the new rows are laid out.
    _hoveredRow.reset();
    _firstInSight = 0;
    _lastInSight = -1;
    const int count = _controller.rowCount();
    _stale.assign(static_cast<std::size_t>(count), 1);
    // The list has no layout to give it a height; this minimum creates the scroll range, for
    // example 40000 pixels for 1000 rows of 40.
    _list->setMinimumHeight(count * rowHeight());
    _rows.reserve(static_cast<std::size_t>(count));
    // Kept hidden (also when the table is shown later) until they come into sight.
    for (int r = 0; r < count; ++r) {
        auto* row = new TableRowWidget(_controller, r, [this](int index, bool entered) { setHovered(index, entered); },
                                       _list);
        row->hide();
        _rows.push_back(row);
    }
    refreshRowsInSight();
}

bool DataTableWidget::opensCells() const { return _controller.hasDoubleTap(); }

std::optional<DataTableWidget::KeyCell> DataTableWidget::keyCell() const {
    const int rows = _controller.rowCount();
    if (rows == 0) return std::nullopt;
    const auto& tapped = _controller.tappedIndex();
    // The tapped row may lie past the end after the table has shrunk: row 9 in a table of 4
    // becomes row 3. With nothing tapped the keys start at row 0.
    const int row = std::clamp(tapped ? tapped->row : 0, 0, rows - 1);
    const int cells = _controller.rows()[static_cast<std::size_t>(row)].cellCount();
    if (cells == 0) return std::nullopt;
    return KeyCell{row, std::clamp(_controller.keyColumn(), 0, cells - 1)};
}

bool DataTableWidget::tableKey(const QKeyEvent& event) {
    const auto cell = keyCell();
    if (!cell) return false;
    // Keypad keys carry an extra modifier that is dropped, so they act like the main ones.
    // Combinations with Ctrl, Alt or Meta are left for shortcuts.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers & ~Qt::ShiftModifier) return false;
    const int rows = _controller.rowCount();
    // A page is one row less than fits, so a row of the old view stays visible: 400 pixels of
    // 40-pixel rows move by 9. A very low view still moves by 1.
    const int page = std::max(1, _scrollArea->viewport()->height() / rowHeight() - 1);
    switch (event.key()) {
        // Targets may lie outside the table, since moveKeyCell limits them. The key counts as
        // handled even at an edge, so it does not scroll the area as well.
        case Qt::Key_Up: moveKeyCell(cell->row - 1, cell->column); return true;
        case Qt::Key_Down: moveKeyCell(cell->row + 1, cell->column); return true;
        case Qt::Key_PageUp: moveKeyCell(cell->row - page, cell->column); return true;
        case Qt::Key_PageDown: moveKeyCell(cell->row + page, cell->column); return true;
        case Qt::Key_Home: moveKeyCell(0, cell->column); return true;
        case Qt::Key_End: moveKeyCell(rows - 1, cell->column); return true;
        case Qt::Key_Left: moveKeyCell(cell->row, cell->column - 1); return true;
        case Qt::Key_Right: moveKeyCell(cell->row, cell->column + 1); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2: openKeyCell(nullptr); return true;
        default: break;
    }
    const QString text = event.text();
    if (text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('-'))) {
        openKeyCell(&event);
        return true;
    }
    return false;
}

bool DataTableWidget::openCellKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // The cell has committed its value (Return) or put it back (Escape); closing it hands
            // the keyboard back to the table.
            _scrollArea->setFocus(Qt::OtherFocusReason);
            return true;
        default: return false;
    }
}

void DataTableWidget::moveKeyCell(int row, int column) {
    const int rows = _controller.rowCount();
    if (rows == 0) return;
    row = std::clamp(row, 0, rows - 1);
    const int cells = _controller.rows()[static_cast<std::size_t>(row)].cellCount();
    // The inner maximum keeps the upper limit from falling below 0 for a row without cells, where
    // std::clamp would be undefined.
    column = std::clamp(column, 0, std::max(0, cells - 1));
    // Stored before select, because select notifies and the refresh it causes already marks the
    // cell from this column.
    _controller.setKeyColumn(column);
    const int height = rowHeight();
    // Scrolling first lets the row be placed and shown before its cell size is read below.
    _scrollArea->ensureVisible(0, row * height + height / 2, 0, height / 2);
    std::optional<QSizeF> size;
    if (TableRowWidget* shown = rowWidget(row)) size = shown->cellSize(column);
    // select calls the owner's function, which may delete this widget; the guarded pointer tells
    // whether members may still be used.
    QPointer<DataTableWidget> self(this);
    _controller.select(CellPosition{row, column}, size);
    if (self) showKeyCell();
}

void DataTableWidget::openKeyCell(const QKeyEvent* typed) {
    const auto cell = keyCell();
    if (!cell) return;
    const int height = rowHeight();
    _scrollArea->ensureVisible(0, cell->row * height + height / 2, 0, height / 2);
    std::optional<QSizeF> size;
    if (TableRowWidget* shown = rowWidget(cell->row)) size = shown->cellSize(cell->column);
    QPointer<DataTableWidget> self(this);
    _controller.edit(CellPosition{cell->row, cell->column}, size);
    if (!self) return;
    // Looked up again after edit, since the notification or the owner's function may have rebuilt
    // the rows.
    TableRowWidget* row = rowWidget(cell->row);
    auto* input = row ? row->findChild<QLineEdit*>() : nullptr;
    if (!input || !input->isVisibleTo(this)) {
        // The cell does not open (a label, a shape whose points are not typed): nothing is open.
        if (_controller.doubleTappedIndex()) _controller.clearDoubleTapped();
        return;
    }
    // Gaining focus makes watchFocus install the event filter on the editor, so this has to come
    // before the typed key is sent.
    input->setFocus(Qt::OtherFocusReason);
    if (!typed) return;
    // The typed character replaces the value, as typing into a chosen cell of any table does.
    input->selectAll();
    // The original event was addressed to the table, so a copy goes to the editor. sendEvent
    // delivers it at once and does not take ownership, so a local object is enough.
    QKeyEvent again(QEvent::KeyPress, typed->key(), typed->modifiers(), typed->text());
    QApplication::sendEvent(input, &again);
}

void DataTableWidget::showKeyCell() {
    if (!opensCells()) return;
    const auto cell = opensCells() && _scrollArea->hasFocus() ? keyCell() : std::nullopt;
    for (int r = 0; r < rowWidgetCount(); ++r) {
        // Each row is told, not just the marked one, so the previous mark disappears. While an
        // open editor has the focus, the scroll area does not, and no row is marked.
        _rows[static_cast<std::size_t>(r)]->setKeyColumn(cell && cell->row == r ? std::optional<int>(cell->column)
                                                                                  : std::nullopt);
    }
}

QWidget* DataTableWidget::pastTable(bool forward) const {
    // The focus chain is a ring, so the walk ends when it returns to the scroll area; null then
    // means that nothing outside the table accepts Tab.
    for (QWidget* at = _scrollArea;;) {
        at = forward ? at->nextInFocusChain() : at->previousInFocusChain();
        if (!at || at == _scrollArea) return nullptr;
        if (at == this || isAncestorOf(at)) continue;
        if ((at->focusPolicy() & Qt::TabFocus) && at->isEnabled() && at->isVisibleTo(window()) && !at->focusProxy()) {
            return at;
        }
    }
}

void DataTableWidget::watchFocus(QWidget* now) {
    // A null widget, the editor already followed and widgets outside the list change nothing. The
    // last editor therefore stays recorded after it loses the focus, which is why eventFilter also
    // asks whether it has it.
    if (!now || now == _openCellInput.data() || !_list->isAncestorOf(now)) return;
    if (_openCellInput) _openCellInput->removeEventFilter(this);
    _openCellInput = now;
    now->installEventFilter(this);
}

void DataTableWidget::setHovered(int row, bool entered) {
    if (entered) {
        // Entering row 4 while row 3 is marked clears row 3 here, so a leave from row 3 that
        // arrives late no longer matches and is ignored. With no hovered row, -1 finds no widget.
        if (auto* old = rowWidget(_hoveredRow.value_or(-1))) old->setHovered(false);
        _hoveredRow = row;
        if (auto* now = rowWidget(row)) now->setHovered(true);
    } else if (_hoveredRow == row) {
        if (auto* old = rowWidget(row)) old->setHovered(false);
        _hoveredRow.reset();
    }
}

}  // namespace app
