/*
 * Draws a cell's text into whatever rectangle its row hands over, and makes such cells as shared,
 * constant objects.
 */
#include "Page/Main/ContentView/DataTable/DataTableCell.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace app {

std::shared_ptr<const DataTableCell> DataTableCell::text(const QString& text, const QColor& color) {
    return std::make_shared<const DataTableCell>(text, color);
}

void DataTableCell::paint(QPainter& painter, const QRectF& rect) const {
    // The painter is shared with the caller, so the font and pen set here are undone by the
    // restore.
    painter.save();
    QFont font = painter.font();
    font.setPointSize(pointSize);
    painter.setFont(font);
    painter.setPen(_color);
    const QString shown = QFontMetricsF(font).elidedText(_text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignCenter, shown);
    painter.restore();
}

}  // namespace app
