/*
 * Draws one table row from a snapshot of the controller's row and passes presses and pointer
 * crossings on. refresh() takes the snapshot, reuses or replaces the cell widgets and lays them
 * out; painting, hit testing and sizes then all work from that snapshot, so they agree with each
 * other even when the controller has moved on. Only the tapped state is read live from the
 * controller. Rectangle 0 is the label, so data column c lies at rectangle c + 1 throughout.
 */
#include "Page/Main/ContentView/DataTable/TableRowWidget.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <numeric>

#include "Page/Main/ContentView/DataTable/DataTableCell.h"
#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/WidgetStyle.h"

namespace app {

namespace {
constexpr double kTableRowRightSpace = 3.0;
}  // namespace

TableRowWidget::TableRowWidget(DataTableController& controller, int row, HoverFunction onHover, QWidget* parent)
    : QWidget(parent), _controller(controller), _row(row), _onHover(std::move(onHover)) {
    setObjectName(QStringLiteral("dataTable.row.%1").arg(row));
    setFixedHeight(static_cast<int>(controller.cellHeight()));
    setAttribute(Qt::WA_Hover);
}

// With no cells the label takes the whole width. One cell gives 1:4, two give 1:2:2.
std::vector<int> TableRowWidget::columnShares(int cellCount) {
    std::vector<int> shares{1};
    for (int i = 0; i < cellCount; ++i) shares.push_back(cellCount >= 2 ? 2 : 4);
    return shares;
}

// Shares 1, 2, 2 over a width of 500 give widths 100, 200, 200 at x 0, 100, 300. Widths stay
// fractional, so rounding leaves no gap at the right end. A total of zero gives no rectangles,
// which also avoids the division.
std::vector<QRectF> TableRowWidget::cellRects(const std::vector<int>& shares, const QRectF& rect) {
    std::vector<QRectF> cells;
    const int total = std::accumulate(shares.begin(), shares.end(), 0);
    if (total <= 0) return cells;
    double x = rect.left();
    for (int share : shares) {
        const double w = rect.width() * share / total;
        cells.emplace_back(x, rect.top(), w, rect.height());
        x += w;
    }
    return cells;
}

void TableRowWidget::drawCellFrame(QPainter& painter, const QRectF& cell, bool first, bool header) {
    painter.save();
    QPen pen(Qt::black);
    pen.setWidthF(1.0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    // Half a pixel inwards puts the 1-pixel lines inside the cell: a 100 by 30 cell at the origin
    // has its right line at x 99.5 and its bottom line at y 29.5. A neighbour's right line serves
    // as the left line of the next cell.
    const QRectF r = cell.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (first) painter.drawLine(r.topLeft(), r.bottomLeft());
    if (header) painter.drawLine(r.topLeft(), r.topRight());
    painter.restore();
}

// A row index the controller no longer has yields a row without cells, labelled 0, instead of an
// out-of-range read.
RowElement TableRowWidget::currentElement() const {
    if (_row >= 0 && _row < _controller.rowCount()) return _controller.rows()[static_cast<std::size_t>(_row)];
    return RowElement({}, QStringLiteral("0"));
}

std::vector<QRectF> TableRowWidget::currentCellRects() const {
    return cellRects(columnShares(_element.cellCount()), QRectF(rect()));
}

// Read when asked, so a changed tap shows only after this row repaints.
bool TableRowWidget::isTappedRow() const {
    const auto& tapped = _controller.tappedIndex();
    return tapped && tapped->row == _row;
}

void TableRowWidget::refresh() {
    RowElement element = currentElement();
    const int count = element.cellCount();
    std::vector<QWidget*> widgets(static_cast<std::size_t>(count), nullptr);
    for (int c = 0; c < count; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // Elements are compared column by column; one that moved to another column gets a new
        // widget.
        const bool same = c < _element.cellCount() && _element.cells()[i] == element.cells()[i];
        if (same) {
            widgets[i] = _cellWidgets[i];
            // Taken out of the old list, so the loop below deletes only the widgets left behind.
            _cellWidgets[i] = nullptr;
        } else if (element.cells()[i]) {
            widgets[i] = element.cells()[i]->createWidget(this);
            if (widgets[i]) widgets[i]->show();
        }
    }
    // Replaced cell widgets may be handling the event that led here.
    for (QWidget* old : _cellWidgets) {
        if (!old) continue;
        old->hide();
        old->deleteLater();
    }
    _cellWidgets = std::move(widgets);
    _element = std::move(element);
    // Needs the new element and the new widget list, since the rectangles follow from the
    // element's cell count.
    placeCellWidgets();
    update();
}

void TableRowWidget::placeCellWidgets() {
    const std::vector<QRectF> cells = currentCellRects();
    for (std::size_t i = 0; i < _cellWidgets.size(); ++i) {
        QWidget* w = _cellWidgets[i];
        if (!w || i + 1 >= cells.size()) continue;
        // Leaves the right-hand space and the frame lines uncovered: a cell of 200 by 30 leaves
        // 196 by 29 for the widget.
        const QRectF inner = cells[i + 1].adjusted(0, 0, -kTableRowRightSpace - 1.0, -1.0);
        QSize size = w->sizeHint().boundedTo(inner.size().toSize());
        // A widget without a usable size hint fills the cell.
        if (size.isEmpty()) size = inner.size().toSize();
        w->setGeometry(QRect(QPoint(static_cast<int>(inner.center().x() - size.width() / 2.0),
                                    static_cast<int>(inner.center().y() - size.height() / 2.0)),
                             size));
    }
}

void TableRowWidget::setKeyColumn(std::optional<int> column) {
    if (_keyColumn == column) return;
    _keyColumn = column;
    update();
}

std::optional<QSizeF> TableRowWidget::cellSize(int column) const {
    const std::vector<QRectF> cells = currentCellRects();
    if (column < 0 || static_cast<std::size_t>(column) + 1 >= cells.size()) return std::nullopt;
    return cells[static_cast<std::size_t>(column) + 1].size();
}

void TableRowWidget::setHovered(bool hovered) {
    if (_hovered == hovered) return;
    _hovered = hovered;
    update();
}

std::optional<int> TableRowWidget::columnAt(const QPointF& point) const {
    const std::vector<QRectF> cells = currentCellRects();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Edges count as inside, so a point on a shared edge belongs to the left cell. Index 0,
        // the label, becomes -1.
        if (cells[i].contains(point)) return static_cast<int>(i) - 1;
    }
    return std::nullopt;
}

void TableRowWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The tapped tint wins over the hover grey.
    if (isTappedRow()) {
        QColor primary = palette().color(QPalette::Highlight);
        primary.setAlphaF(0.2f);
        painter.fillRect(rect(), primary);
    } else if (_hovered) {
        painter.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
    }
    const std::vector<QRectF> cells = currentCellRects();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QRectF content = cells[i].adjusted(0, 0, -kTableRowRightSpace, 0);
        if (i == 0) {
            // Cells with a widget are skipped here, as the child widget draws itself. The frame
            // follows the content so that content can't cover it.
            DataTableCell(_element.label(), Qt::black).paint(painter, content);
        } else if (const CellElement& cell = _element.cells()[i - 1]; cell && !_cellWidgets[i - 1]) {
            cell->paint(painter, content);
        }
        drawCellFrame(painter, cells[i], i == 0, false);
    }
    // Drawn last, over content and frames; a key column the row doesn't have draws nothing.
    if (_keyColumn && *_keyColumn >= 0 && static_cast<std::size_t>(*_keyColumn) + 1 < cells.size()) {
        painter.setPen(QPen(WidgetStyle::focusColor(), WidgetStyle::focusFrameWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cells[static_cast<std::size_t>(*_keyColumn) + 1].adjusted(1.5, 1.5, -2.5, -2.5));
    }
}

void TableRowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCellWidgets();
}

void TableRowWidget::mousePressEvent(QMouseEvent* event) {
    const std::optional<int> column = columnAt(event->position());
    if (!column) return;
    const std::vector<QRectF> cells = currentCellRects();
    // The label's -1 becomes rectangle 0, so this index is valid for every column found.
    const QSizeF size = cells[static_cast<std::size_t>(*column + 1)].size();
    event->accept();
    _controller.tap(CellPosition{_row, *column}, size);
}

// Only reports the crossing; the highlight changes when setHovered is called.
void TableRowWidget::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (_onHover) _onHover(_row, true);
}

void TableRowWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (_onHover) _onHover(_row, false);
}

}  // namespace app
