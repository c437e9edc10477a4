#pragma once

#include <QSizeF>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "Common/Signal.h"
#include "Page/Main/ContentView/DataTable/CellPosition.h"
#include "Page/Main/ContentView/DataTable/RowElement.h"
#include "Page/Main/ContentView/DataTable/TableScrollPosition.h"

namespace app {

// The state of one data table: its rows, the tapped and double-tapped cells, and the scroll
// position of the view that shows it. The owner builds the rows; the view lays them out and
// hands taps to tap(). Every change notifies, except jumpTo and a refused assignCell; setting
// the tapped cell notifies also when it is the same cell again.
class DataTableController {
public:
    // Called with the tapped cell and its size (none when the cell has no size).
    using TapFunction = std::function<void(CellPosition, std::optional<QSizeF>)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr double defaultCellHeight = 40.0;
    static constexpr std::chrono::milliseconds doubleTapWindow{200};

    explicit DataTableController(TapFunction onTapped, TapFunction onDoubleTapped = {},
                                 double cellHeight = defaultCellHeight, Clock clock = {});

    double cellHeight() const { return _cellHeight; }
    const std::vector<RowElement>& rows() const { return _rows; }
    int rowCount() const { return static_cast<int>(_rows.size()); }
    bool hasDoubleTap() const { return static_cast<bool>(_onDoubleTapped); }

    void addRow(RowElement row);
    // The index must be a row of the table (std::out_of_range otherwise, nothing changes).
    void assignRow(int index, RowElement row);
    // A column that is not a cell of the row throws the RowElement error and changes nothing.
    void assignCell(CellPosition position, CellElement cell);
    // Replaces every row; an index below the new row count taps (index, 0) without calling anyone.
    void updateTable(std::vector<RowElement> rows, std::optional<int> index = std::nullopt);
    // n rows labelled "0", "1", ... with one empty text cell each, two unless isDistanceOnly.
    void resize(int n, bool isDistanceOnly = false);
    // Every cell empty, labels renumbered from 0, row count kept.
    void clear(bool isDistanceOnly = false);

    const std::optional<CellPosition>& tappedIndex() const { return _tappedIndex; }
    void setTappedIndex(std::optional<CellPosition> position);
    const std::optional<CellPosition>& doubleTappedIndex() const { return _doubleTappedIndex; }
    void setDoubleTappedIndex(CellPosition position);
    void clearDoubleTapped();

    // A tap on a cell from the view: a second tap strictly within 200 ms of the previous one is a
    // double tap (on the second tap's cell) when the table has a double-tap function.
    void tap(CellPosition position, std::optional<QSizeF> size = std::nullopt);

    // A cell chosen by keys: taps it without counting toward a double tap.
    void select(CellPosition position, std::optional<QSizeF> size = std::nullopt);
    // A cell opened by keys (Return, F2, a typed digit), as a double tap opens it; the tapped cell
    // stays. Nothing when the table has no double-tap function.
    void edit(CellPosition position, std::optional<QSizeF> size = std::nullopt);

    // The data column the keys act on in a table whose cells open (kept here, as the view may
    // be built anew under the keyboard).
    int keyColumn() const { return _keyColumn; }
    void setKeyColumn(int column) { _keyColumn = column; }

    // Scrolls the attached view so that the row is at the top: at once when it is less than a
    // row away, otherwise linearly at one millisecond per row. Nothing without a view.
    void jumpTo(int row);

    // The view attaches its scroll position while it exists.
    void attachScrollPosition(TableScrollPosition* position) { _scrollPosition = position; }
    void detachScrollPosition(const TableScrollPosition* position) {
        if (_scrollPosition == position) _scrollPosition = nullptr;
    }
    TableScrollPosition* scrollPosition() const { return _scrollPosition; }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    void notify() const { _changed.notify(); }

    TapFunction _onTapped;
    TapFunction _onDoubleTapped;
    double _cellHeight;
    Clock _clock;
    std::vector<RowElement> _rows;
    std::chrono::steady_clock::time_point _lastTapTime;
    std::optional<CellPosition> _tappedIndex;
    std::optional<CellPosition> _doubleTappedIndex;
    TableScrollPosition* _scrollPosition = nullptr;
    int _keyColumn = 0;
    qor::Signal<> _changed;
};

}  // namespace app
