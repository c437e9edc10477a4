#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "Page/Main/ContentView/DataTable/RowElement.h"

namespace app {

class DataTableController;

// One row of a data table: the label cell, then the row's cells. Text cells are painted; cells
// with a widget keep it until the row is given another element for that column. A press on the
// label cell taps column -1, on data cell c column c. A new row shows nothing until its first
// refresh.
class TableRowWidget : public QWidget {
public:
    using HoverFunction = std::function<void(int row, bool entered)>;

    TableRowWidget(DataTableController& controller, int row, HoverFunction onHover, QWidget* parent = nullptr);

    int row() const { return _row; }
    // Takes the controller's row again and repaints.
    void refresh();
    // The row as this widget shows it (as of its last refresh).
    const RowElement& shownElement() const { return _element; }
    void setHovered(bool hovered);
    bool isHovered() const { return _hovered; }
    // Whether the tapped cell lies in this row.
    bool isTappedRow() const;
    // The data column the keys act on, framed while the table has the keyboard; none elsewhere.
    void setKeyColumn(std::optional<int> column);
    std::optional<int> keyColumn() const { return _keyColumn; }
    // The size of data column c (none when the row has no such cell).
    std::optional<QSizeF> cellSize(int column) const;

    // Width shares: the label 1, each cell 2 with two or more cells, 4 with one.
    static std::vector<int> columnShares(int cellCount);
    // Cell rectangles for the shares, side by side across the rectangle.
    static std::vector<QRectF> cellRects(const std::vector<int>& shares, const QRectF& rect);
    // Black 1-pixel lines right and bottom, also left for the first cell and top for a header.
    static void drawCellFrame(QPainter& painter, const QRectF& cell, bool first, bool header);

    // The cell at a point of the row: -1 for the label, the data column, or none.
    std::optional<int> columnAt(const QPointF& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    RowElement currentElement() const;
    std::vector<QRectF> currentCellRects() const;
    void placeCellWidgets();

    DataTableController& _controller;
    int _row;
    HoverFunction _onHover;
    bool _hovered = false;
    RowElement _element;
    std::vector<QWidget*> _cellWidgets;  // per data column; nullptr for painted cells
    std::optional<int> _keyColumn;
};

}  // namespace app
