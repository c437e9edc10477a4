#include "Page/Main/ContentView/DataTable/DataTableWidget.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/ContentView/DataTable/ScrollBarPosition.h"
#include "Page/Main/ContentView/DataTable/TableHeader.h"
#include "Page/Main/ContentView/DataTable/TableRowWidget.h"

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
    _list = new QWidget;
    _listLayout = new QVBoxLayout(_list);
    _listLayout->setContentsMargins(0, 0, 0, 0);
    _listLayout->setSpacing(0);
    _listLayout->addStretch(1);
    _scrollArea->setWidget(_list);
    layout->addWidget(_scrollArea, 1);

    _scrollPosition = std::make_unique<ScrollBarPosition>(_scrollArea->verticalScrollBar());
    _controller.attachScrollPosition(_scrollPosition.get());
    _subscription = _controller.listen([this] { refresh(); });
    rebuildRows();
}

DataTableWidget::~DataTableWidget() {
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
    for (TableRowWidget* row : _rows) row->refresh();
}

void DataTableWidget::rebuildRows() {
    // A row may be handling the tap that changed the row count: delete the old ones later.
    for (TableRowWidget* row : _rows) {
        _listLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    _rows.clear();
    _hoveredRow.reset();
    const int count = _controller.rowCount();
    _rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        auto* row = new TableRowWidget(_controller, r, [this](int index, bool entered) { setHovered(index, entered); },
                                       _list);
        _listLayout->insertWidget(r, row);
        _rows.push_back(row);
    }
}

void DataTableWidget::setHovered(int row, bool entered) {
    if (entered) {
        if (auto* old = rowWidget(_hoveredRow.value_or(-1))) old->setHovered(false);
        _hoveredRow = row;
        if (auto* now = rowWidget(row)) now->setHovered(true);
    } else if (_hoveredRow == row) {
        if (auto* old = rowWidget(row)) old->setHovered(false);
        _hoveredRow.reset();
    }
}

}  // namespace app
