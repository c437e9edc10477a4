#pragma once

#include <QString>

#include <optional>

#include "Page/Main/OperationMode.h"
#include "Page/Main/ViewMode.h"
#include "VntLib/State/SensorState.h"

namespace app {

// Read-only operations on a view mode and its operation mode.
class ViewModeExtension {
public:
    ViewModeExtension() = delete;

    // The one-bit value of a mode: 2 raised to (declaration index + 1).
    static int value(ViewMode mode);
    // True when the bitwise AND of both values equals the first's value.
    static bool contains(ViewMode mode, ViewMode other);

    static bool isMonitor(ViewMode mode) { return contains(mode, ViewMode::monitor); }
    static bool isAreaEditor(ViewMode mode) { return contains(mode, ViewMode::areaEditor); }
    static bool isRegionParameter(ViewMode mode) { return contains(mode, ViewMode::regionParameter); }
    static bool isSensorParameter(ViewMode mode) { return contains(mode, ViewMode::sensorParameter); }
    static bool isIOSimulation(ViewMode mode) { return contains(mode, ViewMode::ioSimulation); }
    static bool isOption(ViewMode mode) { return contains(mode, ViewMode::options); }
    static bool isRefAreaEditor(ViewMode mode) { return contains(mode, ViewMode::refAreaEditor); }

    static OperationMode operation(ViewMode mode);
    // The sensor state an operation expects; none for option.
    static std::optional<qor::SensorState> expectedState(OperationMode operation);

    // The display name in the current language ("Monitor", "Area Edit", ...).
    static QString name(ViewMode mode);
    // The diagnostic text: "ViewMode.monitor", "OperationMode.editor".
    static QString toString(ViewMode mode);
    static QString toString(OperationMode operation);
};

}  // namespace app
