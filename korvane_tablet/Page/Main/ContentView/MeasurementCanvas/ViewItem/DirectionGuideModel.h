#pragma once

#include <QPainterPath>
#include <QPointF>

#include "Model/CanvasPaint.h"
#include "Painter/Interfaces/IViewItemModel.h"

namespace app {

// The crosshair through the current region's origin: shift is the origin in local coordinates
// ((-shiftY, shiftX) of the region); the lines are in canvas coordinates (y down) and reach
// from minus to plus the sensor's maximum range.
class DirectionGuideModel : public canvas::IViewItemModel {
public:
    // Blue shade 200.
    static constexpr QRgb kColor = 0xFF90CAF9;

    // maxRange: the sensor's maximum range in millimetres.
    DirectionGuideModel(double maxRange, QPointF shift);

    QPointF shift() const { return _shift; }
    void setShift(QPointF shift) {
        _shift = shift;
        dirty = true;
    }
    double maxRange() const { return _maxRange; }
    void setMaxRange(double maxRange) { _maxRange = maxRange; }
    // Rebuilds both lines from the shift and the maximum range.
    void updatePath();

    const QPainterPath& verticalLine() const { return _verticalLine; }
    const QPainterPath& horizontalLine() const { return _horizontalLine; }

    canvas::CanvasPaint paint;
    bool dirty = true;

private:
    double _maxRange;
    QPointF _shift;
    QPainterPath _verticalLine;
    QPainterPath _horizontalLine;
};

}  // namespace app
