/*
 * Builds the two crosshair lines from the stored shift and range, once on construction and again
 * on each updatePath call.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DirectionGuideModel.h"

namespace app {

DirectionGuideModel::DirectionGuideModel(double maxRange, QPointF shift) : _maxRange(maxRange), _shift(shift) {
    paint.color = QColor::fromRgba(kColor);
    paint.style = canvas::CanvasPaint::Style::stroke;
    updatePath();
}

void DirectionGuideModel::updatePath() {
    const double m = _maxRange;
    QPainterPath horizontal;
    // With range 1000 and shift (30, 50) the horizontal line lies at y = -50, the vertical one at
    // x = 30.
    horizontal.moveTo(-m, -_shift.y());
    horizontal.lineTo(m, -_shift.y());
    QPainterPath vertical;
    vertical.moveTo(_shift.x(), m);
    vertical.lineTo(_shift.x(), -m);
    _horizontalLine = horizontal;
    _verticalLine = vertical;
    dirty = true;
}

}  // namespace app
