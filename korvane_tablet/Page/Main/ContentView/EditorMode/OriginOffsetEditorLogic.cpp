/*
 * Reads the current region's origin in the frame the user sees and turns a typed coordinate back
 * into a stored shift. Both change methods refresh the shown origin, replace one coordinate of it
 * and go through moveTo to _update, which writes the model first and then repaints the area and
 * the slot's preview. The input limits come from regionRange, which measures the region's vertices
 * around its origin in the turned frame.
 */
#include "Page/Main/ContentView/EditorMode/OriginOffsetEditorLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "AreaPoints/CreateRegionVertex.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"

namespace app {

qor::IntPoint OriginOffsetEditorLogic::refreshShiftedOrigin() {
    const qor::RegionPtr region = currentRegion();
    _shown = frame().toShown(region ? region->shiftOrigin() : qor::IntPoint{});
    return _shown;
}

void OriginOffsetEditorLogic::changeXOrigin(int value) {
    // Rereading the origin first keeps the other axis at its stored value, even if the region or
    // the view changed since the last read.
    refreshShiftedOrigin();
    moveTo({value, _shown.y});
}

void OriginOffsetEditorLogic::changeYOrigin(int value) {
    refreshShiftedOrigin();
    moveTo({_shown.x, value});
}

void OriginOffsetEditorLogic::moveTo(qor::IntPoint shown) {
    const qor::IntPoint canvas = frame().toCanvas(shown);
    // The shift axes are the canvas axes turned by a quarter: a canvas origin of (-100, 50) is
    // stored as shiftX 50 and shiftY 100.
    _update(canvas.y, -canvas.x);
}

void OriginOffsetEditorLogic::_update(int shiftX, int shiftY) {
    const auto& state = page();
    const int area = static_cast<int>(state.currentAreaId());
    const int layer = static_cast<int>(state.currentLayerIdValue());
    model().updateEditRegionShift(area, layer, static_cast<int>(state.currentRegionId()), shiftX, shiftY);
    services().repaintArea(true);
    services().repaintPreview(model().slotOf(area, layer));
}

RegionRange OriginOffsetEditorLogic::regionRange(bool isX) const {
    const qor::RegionPtr region = currentRegion();
    if (!region) return {};
    const qor::RegionType type = region->type();
    if (type != qor::RegionType::polygon && type != qor::RegionType::arc && type != qor::RegionType::rectangle) {
        return {};
    }
    const auto& state = page();
    const qor::LayerRecord layer =
        model().editData(static_cast<int>(state.currentAreaId()), static_cast<int>(state.currentLayerIdValue()));
    const auto lists = qor::CreateRegionVertex::layer(areaMaxRange(), layer, true);
    const auto index = state.currentRegionId();
    if (index < 0 || index >= static_cast<std::int64_t>(lists.size())) return {};
    const auto& points = lists[static_cast<std::size_t>(index)];
    // Past this check the loop runs at least once, so the starting extremes of low and high never
    // reach the result.
    if (points.empty()) return {};
    // The extent in the turned frame (without the mirror), relative to the turned origin.
    const double angle = -frame().rotRad;
    const qor::IntPoint origin = EditorViewFrame::rotate(region->shiftOrigin(), angle);
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const qor::IntPoint& p : points) {
        const qor::IntPoint q = EditorViewFrame::rotate(p, angle);
        const double v = isX ? q.x - origin.x : q.y - origin.y;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return {low, high};
}

std::pair<int, int> OriginOffsetEditorLogic::limits(bool isX) const {
    const RegionRange range = regionRange(isX);
    const double reach = areaMaxRange();
    // With a reach of 10000 and an extent of -2000 to 3000 the origin may lie from -8000 to 7000;
    // an empty range leaves the whole reach on both sides.
    return {static_cast<int>(std::trunc(-reach - range.min)), static_cast<int>(std::trunc(reach - range.max))};
}

}  // namespace app
