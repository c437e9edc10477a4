#pragma once

#include <optional>

#include <QPointF>
#include <QTransform>

#include "Common/ObservableValue.h"
#include "Model/TransformInformation.h"

namespace canvas {

// Operations on the viewport transformation of a canvas (translation and one
// uniform zoom, no rotation).
class TransformationControllerExtension {
public:
    static TransformInformation getsTransformInformation(const qor::ObservableValue<QTransform>& controller) {
        return TransformInformation::fromTransform(controller.value());
    }

    // Sets translation (x, y) and the scale vector; listeners are told.
    static void update(qor::ObservableValue<QTransform>& controller, double x, double y, double scaleX, double scaleY) {
        controller.publish(QTransform(scaleX, 0, 0, scaleY, x, y));
    }

    // The view that fits content reaching maxDistance millimetres from the sensor
    // into a canvas whose sensor range is maxRange millimetres: zoom
    // maxRange / (1.1 * maxDistance), at least 1, about the canvas centre. None when
    // the content, the range or the scale gives nothing to divide by.
    static std::optional<QTransform> fitTransform(double maxDistance, double maxRange, double mmPerPx, QPointF center);
};

}  // namespace canvas
