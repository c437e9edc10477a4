#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>
#include <QString>

#include "Painter/Interfaces/AbstViewItem.h"

namespace app {

// A text in screen space whose top-left corner lies at a position given in fractions of the
// layer's size.
class TextView : public canvas::AbstViewItem {
public:
    TextView(QString text, QColor color, QPointF relativePosition)
        : _text(std::move(text)), _color(color), _position(relativePosition) {}

    const QString& text() const { return _text; }
    QPointF relativePosition() const { return _position; }

    void paint(canvas::CanvasContext, QPainter& painter, QSizeF size) override {
        painter.save();
        painter.setPen(_color);
        const QFontMetricsF metrics(painter.font());
        const QPointF topLeft(_position.x() * size.width(), _position.y() * size.height());
        painter.drawText(topLeft + QPointF(0, metrics.ascent()), _text);
        painter.restore();
    }

private:
    QString _text;
    QColor _color;
    QPointF _position;
};

}  // namespace app
