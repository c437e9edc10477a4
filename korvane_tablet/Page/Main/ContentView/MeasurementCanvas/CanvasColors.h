#pragma once

#include <QColor>

namespace app {

// The background of every canvas: outside the field of view, the field-of-view
// sector, the area sector, the grid, the frame and axes.
struct CanvasColors {
    QColor outside = QColor::fromRgba(0xFFD7D7D7);
    QColor fieldOfView = QColor::fromRgba(0xFFF0F0F0);
    QColor area = QColor::fromRgba(0xFFFFFFFF);
    QColor grid = QColor::fromRgba(0xFFC8C8C8);
    QColor frame = QColor::fromRgba(0xFF323232);
};

}  // namespace app
