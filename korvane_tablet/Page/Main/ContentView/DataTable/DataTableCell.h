#pragma once

#include <QColor>
#include <QString>
#include <memory>

#include "Page/Main/ContentView/DataTable/DataTableCellElement.h"

namespace app {

// The standard cell text: 12 point, centred, cut with an ellipsis when it does not fit.
class DataTableCell : public DataTableCellElement {
public:
    DataTableCell(QString text, QColor color) : _text(std::move(text)), _color(color) {}

    static std::shared_ptr<const DataTableCell> text(const QString& text, const QColor& color = QColor(Qt::black));

    const QString& text() const { return _text; }
    const QColor& color() const { return _color; }

    void paint(QPainter& painter, const QRectF& rect) const override;

    static constexpr int pointSize = 12;

private:
    QString _text;
    QColor _color;
};

}  // namespace app
