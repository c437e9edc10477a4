#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/DataTable/HeaderInfo.h"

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
    std::unique_ptr<ScrollBarPosition> _scrollPosition;
    qor::Subscription _subscription;
};

}  // namespace app
