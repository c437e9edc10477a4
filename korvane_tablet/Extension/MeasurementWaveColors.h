/*
 * Default colours for two traces, each with a darker edge colour, and a fifth colour.
 */
#pragma once

#include <QColor>

namespace app {

struct MeasurementWaveColors {
    QColor rangeTrace{0xFF69F0AEu};
    QColor rangeTraceEdge{0xFF1B5E20u};
    QColor intensityTrace{0xFFE040FBu};
    QColor intensityTraceEdge{0xFF4A148Cu};
    QColor fifth{0xFF3F51B5u};
};

}  // namespace app
