#include "Page/Main/ContentView/DataTable/DataTableWidget.h"

#include <QEvent>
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
    std::fill(_stale.begin(), _stale.end(), 1);
    refreshRowsInSight();
}

int DataTableWidget::rowHeight() const { return std::max(1, static_cast<int>(_controller.cellHeight())); }

void DataTableWidget::refreshRowsInSight() {
    const int count = rowWidgetCount();
    const int height = rowHeight();
    const int top = _scrollArea->verticalScrollBar()->value();
    const int seen = std::max(_scrollArea->viewport()->height(), 1);
    // A row either side of the view is taken as well.
    const int first = count == 0 ? 0 : std::clamp(top / height - 1, 0, count - 1);
    const int last = count == 0 ? -1 : std::clamp((top + seen) / height + 1, 0, count - 1);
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
        if (row->isHidden()) row->show();
    }
    _firstInSight = first;
    _lastInSight = last;
}

bool DataTableWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _scrollArea) {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::Resize || type == QEvent::Move) {
            _focusMark->setGeometry(_scrollArea->geometry());
            _focusMark->setVisible(_scrollArea->hasFocus());
            _focusMark->raise();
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
    _hoveredRow.reset();
    _firstInSight = 0;
    _lastInSight = -1;
    const int count = _controller.rowCount();
    _stale.assign(static_cast<std::size_t>(count), 1);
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
