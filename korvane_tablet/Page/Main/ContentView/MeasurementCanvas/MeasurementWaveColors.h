#pragma once

#include <QColor>

namespace app {

// Colours of the range and intensity traces.
struct MeasurementWaveColors {
    QColor rangeTrace = QColor::fromRgba(0xFF69F0AE);
    QColor rangeTraceEdge = QColor::fromRgba(0xFF1B5E20);
    QColor intensityTrace = QColor::fromRgba(0xFFE040FB);
    QColor intensityTraceEdge = QColor::fromRgba(0xFF4A148C);
    QColor selection = QColor::fromRgba(0xFF3F51B5);
};

}  // namespace app
