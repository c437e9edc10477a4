#pragma once

#include <string>

#include <QColor>

#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Page/Main/ContentView/MeasurementCanvas/OutputColors.h"

namespace app {

// The fill of each detection input and output icon: each colour tells a state.
struct DetectIOColors {
    static QColor off() { return QColor::fromRgba(0xFF9E9E9E); }
    // An area input that is on (the theme's active colour).
    static QColor active() { return QColor::fromRgba(0xFF7CB342); }
    // Area output k (from 1) that is on: the colour of its region.
    static QColor areaOutput(int k, int maxOutputs) {
        return MeasurementCanvasProvider::regionColor(maxOutputs, k - 1);
    }
    // An auxiliary output that is on: green for the one named "Reference".
    static QColor auxiliary(const std::string& name) {
        const OutputColors colors;
        return name == "Reference" ? colors.reference : colors.output;
    }
};

}  // namespace app
