/*
 * Serves a table of the current region's vertices: it lists them in the shown frame and writes
 * edits back in canvas coordinates. Each edit clones the region, changes the clone and hands it to
 * commitCurrent, so the region being read stays unchanged. The last vertex row is the origin row,
 * which an edit replaces with a new one and a removal refuses. While a cell has focus the history
 * is blocked, and a commit lifts that block for its own duration.
 */
#include "Page/Main/ContentView/EditorMode/PointTableLogic.h"

#include "AreaPoints/CreateRegionVertex.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "VntLib/Data/Type/Region/ModifyOperation.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace app {

void PointTableLogic::onTapped(int row) {
    page().setCurrentVertex(row);
    services().repaintArea(true);
}

void PointTableLogic::onFocusChanged(bool hasFocus) {
    // onValueChanged reads this flag to know whether it must lift the block around its commit and
    // set it again afterwards.
    _focused = hasFocus;
    if (hasFocus) {
        model().blockHistory();
    } else {
        model().unblockHistory();
    }
}

bool PointTableLogic::isPolygonal() const {
    const qor::RegionPtr region = currentRegion();
    return region && region->as<qor::RegionPolygonRecord>() != nullptr;
}

std::vector<qor::IntPoint> PointTableLogic::shownVertices() const {
    const auto& state = page();
    const qor::LayerRecord layer =
        model().editData(static_cast<int>(state.currentAreaId()), static_cast<int>(state.currentLayerIdValue()));
    const auto lists = qor::CreateRegionVertex::layer(areaMaxRange(), layer, true);
    const auto region = state.currentRegionId();
    std::vector<qor::IntPoint> shown;
    if (region < 0 || region >= static_cast<std::int64_t>(lists.size())) return shown;
    const EditorViewFrame view = frame();
    for (const auto& p : lists[static_cast<std::size_t>(region)]) shown.push_back(view.toShown(p));
    return shown;
}

void PointTableLogic::onValueChanged(int value, qor::IntPoint shown, int row, bool isX) {
    const qor::RegionPtr region = currentRegion();
    const auto* polygon = region ? region->as<qor::RegionPolygonRecord>() : nullptr;
    if (!polygon || row < 0 || row >= static_cast<int>(polygon->vertexCount())) return;
    const int count = static_cast<int>(polygon->vertexCount());
    qor::MutableRegionPtr copy = region->clone();
    const qor::IntPoint typed = isX ? qor::IntPoint{value, shown.y} : qor::IntPoint{shown.x, value};
    // The whole point is converted because under a rotation one shown coordinate can move the
    // other canvas one: with a quarter turn and no flip, shown (100, 50) is canvas (-50, 100), and
    // typing x = 120 gives (-50, 120).
    copy->modifyVertex(qor::ModifyOperation::replace, row, frame().toCanvas(typed));
    // The origin row became an ordinary vertex: a new origin row follows it.
    if (row == count - 1 || count == 1) copy->modifyVertex(qor::ModifyOperation::add, 0, copy->shiftOrigin());
    // The open cell blocks the history; the committed value itself is one undo step.
    if (_focused) model().unblockHistory();
    commitCurrent(copy);
    if (_focused) model().blockHistory();
}

// The callback is taken by value so that it lives in the coroutine's frame across the suspension;
// the new vertex is committed only after the warning has finished.
QCoro::Task<> PointTableLogic::addPoint(std::function<QCoro::Task<>()> warn) {
    const qor::RegionPtr region = currentRegion();
    if (!region || !region->as<qor::RegionPolygonRecord>()) co_return;
    qor::MutableRegionPtr copy = region->clone();
    copy->modifyVertex(qor::ModifyOperation::add, 0, region->shiftOrigin());
    // Only a result of exactly 31 vertices warns, so growing from 31 to 32 is silent. An empty
    // callback skips the wait.
    if (copy->as<qor::RegionPolygonRecord>()->vertexCount() == 31 && warn) {
        QCoro::Task<> shown = warn();
        co_await std::move(shown);
    }
    commitCurrent(copy);
}

void PointTableLogic::removePoint() {
    const qor::RegionPtr region = currentRegion();
    const auto* polygon = region ? region->as<qor::RegionPolygonRecord>() : nullptr;
    if (!polygon) return;
    const auto vertex = page().currentVertex();
    // With 5 vertices, rows 0 to 3 can go and row 4, the origin row, cannot; a lone origin row
    // therefore stays.
    if (vertex < 0 || vertex + 1 >= static_cast<std::int64_t>(polygon->vertexCount())) return;
    qor::MutableRegionPtr copy = region->clone();
    copy->modifyVertex(qor::ModifyOperation::remove, static_cast<int>(vertex));
    commitCurrent(copy);
}

}  // namespace app
