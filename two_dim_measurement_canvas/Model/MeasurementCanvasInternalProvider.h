#pragma once

#include <optional>

#include <QPointF>
#include <QTransform>

#include "Common/ObservableValue.h"

namespace canvas {

// Per-canvas values of the canvas itself: the saved viewport centre, the two ruler
// transformations and the ruler thickness.
class MeasurementCanvasInternalProvider {
public:
    std::optional<QPointF> savedCenter;
    qor::ObservableValue<QTransform> horizontalRulerTransform;
    qor::ObservableValue<QTransform> verticalRulerTransform;
    int rulerThickness = 20;
    qor::ObservableValue<double> rulerThicknessValue{20.0};
};

}  // namespace canvas
