/*
 * Holds a table's rows and marked cells and turns taps and key choices into calls to its owner. A
 * change is stored first, then announced to the listeners, and the owner's function runs last, so
 * it finds the marks already set. Scrolling goes through the position the view has attached.
 */
#include "Page/Main/ContentView/DataTable/DataTableController.h"

#include <cmath>
#include <stdexcept>

#include "Page/Main/ContentView/DataTable/DataTableCell.h"

namespace app {

// The initialisers run in declaration order: _clock is declared before _lastTapTime, which calls
// it.
DataTableController::DataTableController(TapFunction onTapped, TapFunction onDoubleTapped, double cellHeight,
                                         Clock clock)
    : _onTapped(std::move(onTapped)),
      _onDoubleTapped(std::move(onDoubleTapped)),
      _cellHeight(cellHeight),
      _clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      _lastTapTime(_clock()) {}

void DataTableController::addRow(RowElement row) {
    _rows.push_back(std::move(row));
    notify();
}

void DataTableController::assignRow(int index, RowElement row) {
    if (index < 0 || index >= rowCount()) throw std::out_of_range("The specified index is out of range.");
    _rows[static_cast<std::size_t>(index)] = std::move(row);
    notify();
}

void DataTableController::assignCell(CellPosition position, CellElement cell) {
    if (position.row < 0 || position.row >= rowCount()) throw std::out_of_range(RowElement::indexError);
    _rows[static_cast<std::size_t>(position.row)].setCell(position.column, std::move(cell));
    notify();
}

void DataTableController::updateTable(std::vector<RowElement> rows, std::optional<int> index) {
    _rows = std::move(rows);
    if (index && *index >= 0 && *index < rowCount()) {
        _tappedIndex = CellPosition{*index, 0};
    }
    notify();
}

void DataTableController::resize(int n, bool isDistanceOnly) {
    std::vector<RowElement> rows;
    const int count = n > 0 ? n : 0;
    rows.reserve(static_cast<std::size_t>(count));
    // One empty cell is shared by the whole table; this works because cells are constant and are
    // replaced, not edited.
    const CellElement empty = DataTableCell::text(QString());
    for (int i = 0; i < count; ++i) {
        std::vector<CellElement> cells(isDistanceOnly ? 1 : 2, empty);
        rows.emplace_back(std::move(cells), QString::number(i));
    }
    _rows = std::move(rows);
    notify();
}

void DataTableController::clear(bool isDistanceOnly) { resize(rowCount(), isDistanceOnly); }

void DataTableController::setTappedIndex(std::optional<CellPosition> position) {
    _tappedIndex = position;
    notify();
}

void DataTableController::setDoubleTappedIndex(CellPosition position) {
    _doubleTappedIndex = position;
    notify();
}

void DataTableController::clearDoubleTapped() {
    _doubleTappedIndex.reset();
    notify();
}

void DataTableController::tap(CellPosition position, std::optional<QSizeF> size) {
    const auto now = _clock();
    // Taps at 1000, 1150 and 1350 ms give a single, a double and a single tap: 150 is below 200,
    // but 200 is not. Without a double-tap function each tap is a single one.
    if (now - _lastTapTime < doubleTapWindow && _onDoubleTapped) {
        setDoubleTappedIndex(position);
        setTappedIndex(std::nullopt);
        _onDoubleTapped(position, size);
    } else {
        setTappedIndex(position);
        if (_onTapped) _onTapped(position, size);
    }
    // The time read on entry is stored, so time spent in the owner's function counts toward the
    // next gap.
    _lastTapTime = now;
}

void DataTableController::select(CellPosition position, std::optional<QSizeF> size) {
    setTappedIndex(position);
    if (_onTapped) _onTapped(position, size);
}

void DataTableController::edit(CellPosition position, std::optional<QSizeF> size) {
    if (!_onDoubleTapped) return;
    setDoubleTappedIndex(position);
    _onDoubleTapped(position, size);
}

void DataTableController::jumpTo(int row) {
    if (!_scrollPosition || _cellHeight <= 0.0) return;
    const double target = row * _cellHeight;
    // Whole rows between the current offset and the target. With 40-pixel rows and offset 100, row
    // 2 gives 0.5, cut to 0, and jumps to 80; row 12 gives -9.5, cut to 9 rows, and scrolls to 480
    // in 9 ms.
    const double rows = std::abs(std::trunc(_scrollPosition->offset() / _cellHeight - row));
    if (rows == 0.0) {
        _scrollPosition->jumpTo(target);
    } else {
        _scrollPosition->animateTo(target, std::chrono::milliseconds(static_cast<long long>(rows)));
    }
}

}  // namespace app
