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
// made again only when the row count changes.
class DataTableWidget : public QWidget {
public:
    DataTableWidget(DataTableController& controller, HeaderInfo header, QWidget* parent = nullptr);
    ~DataTableWidget() override;

    TableHeader* header() const { return _header; }
    QScrollArea* scrollArea() const { return _scrollArea; }
    TableRowWidget* rowWidget(int row) const;
    int rowWidgetCount() const { return static_cast<int>(_rows.size()); }
    std::optional<int> hoveredRow() const { return _hoveredRow; }

private:
    void refresh();
    void rebuildRows();
    void setHovered(int row, bool entered);

    DataTableController& _controller;
    TableHeader* _header;
    QScrollArea* _scrollArea;
    QWidget* _list;
    QVBoxLayout* _listLayout;
    std::vector<TableRowWidget*> _rows;
    std::optional<int> _hoveredRow;
    std::unique_ptr<ScrollBarPosition> _scrollPosition;
    qor::Subscription _subscription;
};

}  // namespace app
