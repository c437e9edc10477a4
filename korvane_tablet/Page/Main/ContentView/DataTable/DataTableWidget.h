#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/DataTable/HeaderInfo.h"

class QKeyEvent;
class QScrollArea;
class QVBoxLayout;

namespace app {

class DataTableController;
class ScrollBarPosition;
class TableHeader;
class TableRowWidget;

// The view of one data table controller: the header and, below it, a vertical list of rows that
// fills the remaining height. While it exists the controller scrolls it (jumpTo); the rows are
// made again only when the row count changes. A change of the table brings the rows in sight up
// to date at once and the others when they scroll into sight, so a table of a whole scan opens
// at once and keeps up with live scans.
//
// A table whose cells open (its controller has a double-tap function) is used by keys as any
// table: the arrows, Page Up/Down, Home and End choose the cell (a framed cell, the row as a
// tap makes it current), Return or F2 opens it, a typed digit or minus opens it with that
// text. In an open cell Return commits and Escape puts the value back, both closing it with
// the keyboard back on the table; Tab commits and goes on past the table. A table of
// read-only rows scrolls by the arrows.
class DataTableWidget : public QWidget {
public:
    DataTableWidget(DataTableController& controller, HeaderInfo header, QWidget* parent = nullptr);
    ~DataTableWidget() override;

    TableHeader* header() const { return _header; }
    QScrollArea* scrollArea() const { return _scrollArea; }
    TableRowWidget* rowWidget(int row) const;
    int rowWidgetCount() const { return static_cast<int>(_rows.size()); }
    std::optional<int> hoveredRow() const { return _hoveredRow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void refreshRowsInSight();
    int rowHeight() const;
    void rebuildRows();
    void setHovered(int row, bool entered);
    bool opensCells() const;
    // The cell the keys act on: the tapped row (the first when none) and the key column.
    struct KeyCell {
        int row;
        int column;
    };
    std::optional<KeyCell> keyCell() const;
    bool tableKey(const QKeyEvent& event);
    bool openCellKey(const QKeyEvent& event);
    void moveKeyCell(int row, int column);
    void openKeyCell(const QKeyEvent* typed);
    void showKeyCell();
    void watchFocus(QWidget* now);
    // The first control before or after the table in the Tab chain (none when there is none).
    QWidget* pastTable(bool forward) const;

    DataTableController& _controller;
    TableHeader* _header;
    QScrollArea* _scrollArea;
    QWidget* _focusMark = nullptr;
    QWidget* _list;
    std::vector<TableRowWidget*> _rows;
    // Rows whose widgets do not show the controller's row yet.
    std::vector<char> _stale;
    // The rows shown, first to last (none when last < first).
    int _firstInSight = 0;
    int _lastInSight = -1;
    std::optional<int> _hoveredRow;
    QPointer<QWidget> _openCellInput;
    QMetaObject::Connection _focusWatch;
    std::unique_ptr<ScrollBarPosition> _scrollPosition;
    qor::Subscription _subscription;
};

}  // namespace app
