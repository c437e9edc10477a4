#include "Page/Main/ContentView/DataTable/TableHeader.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Page/Main/ContentView/DataTable/TableRowWidget.h"

namespace app {

TableHeader::TableHeader(HeaderInfo info, QWidget* parent) : QWidget(parent), _info(std::move(info)) {
    setFixedHeight(height);
    setObjectName(QStringLiteral("dataTable.header"));
}

std::vector<int> TableHeader::columnShares(int titleCount) {
    std::vector<int> shares;
    for (int i = 0; i < titleCount; ++i) {
        shares.push_back(i == 0 ? 1 : (titleCount >= 3 ? 2 : 4));
    }
    return shares;
}

void TableHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = _info.backgroundColor.value_or(QColor(0xFF, 0xE0, 0xE0, 0xE0));
    painter.fillRect(rect(), background);
    const std::vector<QRectF> cells = TableRowWidget::cellRects(columnShares(static_cast<int>(_info.titles.size())),
                                                                QRectF(contentsRect()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QRectF& cell = cells[i];
        const QString& title = _info.titles[static_cast<qsizetype>(i)];
        const double room = cell.width() - 3;
        // 12-point titles; one too wide for its cell is set smaller (down to 7 points) before
        // it is cut short.
        QFont font = painter.font();
        font.setPointSize(12);
        while (font.pointSize() > 7 && QFontMetricsF(font).horizontalAdvance(title) > room) {
            font.setPointSize(font.pointSize() - 1);
        }
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(cell.adjusted(0, 0, -3, 0), Qt::AlignCenter,
                         QFontMetricsF(font).elidedText(title, Qt::ElideRight, room));
        TableRowWidget::drawCellFrame(painter, cell, i == 0, true);
    }
}

}  // namespace app
