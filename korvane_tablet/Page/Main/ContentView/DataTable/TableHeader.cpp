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
    // Without a colour of its own the header has the theme's heading-row grey.
    const QColor background = _info.backgroundColor.value_or(QColor(0xE0, 0xE0, 0xE0));
    painter.fillRect(rect(), background);
    const std::vector<QRectF> cells = TableRowWidget::cellRects(columnShares(static_cast<int>(_info.titles.size())),
                                                                QRectF(contentsRect()));
    // 12-point titles; when one is too wide for its cell, all are set smaller together (down to
    // 7 points), so the titles keep one size, and only then is a title cut short.
    QFont font = painter.font();
    font.setPointSize(12);
    const auto fits = [&](const QFont& f) {
        const QFontMetricsF metrics(f);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (metrics.horizontalAdvance(_info.titles[static_cast<qsizetype>(i)]) > cells[i].width() - 3) {
                return false;
            }
        }
        return true;
    };
    while (font.pointSize() > 7 && !fits(font)) font.setPointSize(font.pointSize() - 1);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QRectF& cell = cells[i];
        const QString& title = _info.titles[static_cast<qsizetype>(i)];
        painter.drawText(cell.adjusted(0, 0, -3, 0), Qt::AlignCenter,
                         metrics.elidedText(title, Qt::ElideRight, cell.width() - 3));
        TableRowWidget::drawCellFrame(painter, cell, i == 0, true);
    }
}

}  // namespace app
