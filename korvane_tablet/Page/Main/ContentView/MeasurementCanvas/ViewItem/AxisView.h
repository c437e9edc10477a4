#pragma once

#include <QPainter>

#include "Model/CanvasPaint.h"
#include "Painter/Interfaces/AbstViewItem.h"

namespace app {

// A cross through the middle of the layer, in screen space: one horizontal and one vertical line
// across the whole size.
class AxisView : public canvas::AbstViewItem {
public:
    explicit AxisView(canvas::CanvasPaint paint) : _paint(paint) {}

    const canvas::CanvasPaint& axisPaint() const { return _paint; }

    void paint(canvas::CanvasContext, QPainter& painter, QSizeF size) override {
        painter.save();
        QPen pen(_paint.color, _paint.width > 0 ? _paint.width : 1);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, size.height() / 2), QPointF(size.width(), size.height() / 2));
        painter.drawLine(QPointF(size.width() / 2, 0), QPointF(size.width() / 2, size.height()));
        painter.restore();
    }

private:
    canvas::CanvasPaint _paint;
};

}  // namespace app
