#pragma once

namespace app {

// The seven pages of the main window, in declaration order (switches rely on it).
enum class ViewMode { monitor, areaEditor, regionParameter, sensorParameter, ioSimulation, options, refAreaEditor };

inline constexpr ViewMode kAllViewModes[] = {ViewMode::monitor,         ViewMode::areaEditor,   ViewMode::regionParameter,
                                             ViewMode::sensorParameter, ViewMode::ioSimulation, ViewMode::options,
                                             ViewMode::refAreaEditor};

}  // namespace app
