#pragma once

#include "Page/Main/ContentView/OptionMode/DrawMode.h"

namespace app {

// Process-wide drawing settings of the scan traces, read by the measurement generator at every
// repaint. Whoever sets grouping also sets the multi-canvas controller's grouping.
class MeasurementPaintState {
public:
    static constexpr double kLargeDot = 30;
    static constexpr double kMediumDot = 20;
    static constexpr double kSmallDot = 10;

    static MeasurementPaintState& instance() {
        static MeasurementPaintState state;
        return state;
    }

    DrawMode rangeDrawMode = DrawMode::polygon;
    DrawMode intensityDrawMode = DrawMode::polygon;
    double rangeDotSize = kMediumDot;
    double intensityDotSize = kMediumDot;
    // A range at or beyond the maximum range is drawn at the maximum range (true) or at 0.
    bool errorAsMaxValue = true;
    // Sensor steps per data point.
    int grouping = 1;
};

}  // namespace app
