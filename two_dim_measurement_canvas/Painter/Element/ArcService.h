#pragma once

#include "Model/CanvasPaint.h"
#include "Painter/Interfaces/AbstViewItemService.h"

namespace canvas {

// A background sector: takes no pointer input.
class ArcService : public AbstViewItemService {
public:
    ArcService(double radius, double startAngle, double sweepAngle, CanvasPaint paint)
        : AbstViewItemService(false, false, false, false),
          radius(radius), startAngle(startAngle), sweepAngle(sweepAngle), paint(paint) {}

    bool isTapEnabled() const override { return false; }

    double radius;      // scene pixels
    double startAngle;  // radians, clockwise on the screen from +x
    double sweepAngle;  // radians
    CanvasPaint paint;
};

}  // namespace canvas
