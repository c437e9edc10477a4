#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointF>

#include "Page/Main/ViewMode.h"
#include "RegionPath/Offset.h"
#include "VntLib/Data/Area/LayerRecord.h"

namespace app {

// What the canvases read from the rest of the program. The root page fills these in when it
// makes the shared state objects; an unset entry reads as its default.
struct MultiCanvasEnvironment {
    // The view mode whose page is on the screen (the monitor by default).
    std::function<ViewMode()> currentViewMode;
    // The area editor is teaching, and the last taught points (sensor millimetres, y up).
    std::function<bool()> isTeaching;
    std::function<std::shared_ptr<const std::vector<QPointF>>()> lastTaughtPoints;
    // The unedited layer record of an area and layer (none when there is none).
    std::function<std::optional<qor::LayerRecord>(int area, int layer)> originalLayer;
    // The unedited reference outlines of a layer (sensor frame), empty without a reference area.
    std::function<std::vector<std::vector<qor::Offset>>(int layer)> referenceOutlines;
    // Live measurement is paused, or the scan-log player is ready.
    std::function<bool()> isPausing;
    std::function<bool()> isLogPlayerReady;

    ViewMode viewMode() const { return currentViewMode ? currentViewMode() : ViewMode::monitor; }
};

}  // namespace app
