#pragma once

#include <QPainterPath>
#include <QPointF>

#include "Model/CanvasPaint.h"
#include "Painter/Interfaces/IViewItemModel.h"

namespace app {

// A reference vertex marker: the step it stands for, its position in the sensor frame
// (millimetres, y forward), its drawn and hit diameters in model millimetres and its paint.
class ReferenceVertexModel : public canvas::IViewItemModel {
public:
    ReferenceVertexModel() = default;
    ReferenceVertexModel(int step, QPointF position, double drawSize, double hitSize, canvas::CanvasPaint paint)
        : step(step), position(position), drawSize(drawSize), hitSize(hitSize), paint(std::move(paint)) {}

    // The marker centre in canvas coordinates (y down).
    QPointF canvasPosition() const { return {position.x(), -position.y()}; }
    // The circle that takes taps and hovers, in canvas coordinates.
    QPainterPath hitPath() const {
        QPainterPath path;
        path.addEllipse(canvasPosition(), hitSize / 2, hitSize / 2);
        return path;
    }
    bool hits(QPointF canvasPoint) const {
        const QPointF d = canvasPoint - canvasPosition();
        return hitSize > 0 && d.x() * d.x() + d.y() * d.y() <= hitSize * hitSize / 4;
    }

    int step = 0;
    QPointF position;
    double drawSize = 0;
    double hitSize = 0;
    canvas::CanvasPaint paint;
};

}  // namespace app
