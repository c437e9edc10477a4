#pragma once

#include <QColor>

#include "Extension/ActionBarColors.h"
#include "Extension/ModeColors.h"
#include "Extension/ThemeColorScheme.h"
// The canvas colour records are the measurement canvas's own.
#include "Page/Main/ContentView/MeasurementCanvas/CanvasColors.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementWaveColors.h"
#include "Page/Main/ContentView/MeasurementCanvas/OutputColors.h"
#include "Page/Main/ContentView/MeasurementCanvas/RegionEditColors.h"

namespace app {

// The colour records of a colour scheme; each getter builds a new record.
class ColorThemeEx {
public:
    explicit ColorThemeEx(ThemeColorScheme scheme) : _scheme(scheme) {}

    ActionBarColors actionBar() const;
    CanvasColors canvas() const { return {}; }
    MeasurementWaveColors measurementWave() const { return {}; }
    RegionEditColors regionEdit() const { return {}; }
    OutputColors outputs() const { return {}; }
    ModeColors mode() const { return {}; }
    // An active indicator: light green 600.
    QColor active() const { return QColor(0xFF7CB342u); }

private:
    ThemeColorScheme _scheme;
};

}  // namespace app
