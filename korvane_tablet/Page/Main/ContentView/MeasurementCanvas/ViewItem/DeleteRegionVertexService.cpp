/*
 * Deletes polygon vertices with a rubber band. The press handlers switch canvas interaction off
 * and on, the drag handlers pass the pointer to the base class, mark() publishes the indices under
 * the band while the pointer moves, and remove() builds the shortened polygon at the release. Both
 * look up the region again through currentPolygon(), so they follow whatever the page state names
 * as current at that moment. remove() keeps the polygon, the vertex table and the current vertex
 * in step with one another.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DeleteRegionVertexService.h"

#include <set>
#include <vector>

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace app {

DeleteRegionVertexService::DeleteRegionVertexService(std::shared_ptr<RectSelectionModel> model,
                                                     CanvasEditEnvironment environment, bool leftButton)
    : AbstRectSelectionService(std::move(model)), _environment(std::move(environment)), _leftButton(leftButton) {
    _model->visible = false;
}

bool DeleteRegionVertexService::accepts(canvas::ButtonKind button) const {
    return button == (_leftButton ? canvas::ButtonKind::left : canvas::ButtonKind::right);
}

canvas::AbstViewItemService::Ptr DeleteRegionVertexService::findTap(QPointF, canvas::ButtonKind button) {
    return accepts(button) ? shared_from_this() : nullptr;
}

void DeleteRegionVertexService::setInteraction(bool enabled) {
    if (_environment.canvasState) _environment.canvasState->interactionEnabled().set(enabled);
}

void DeleteRegionVertexService::tapDown(canvas::CanvasContext, canvas::ButtonKind button) {
    if (accepts(button)) setInteraction(false);
}

void DeleteRegionVertexService::tapUp(canvas::CanvasContext, canvas::ButtonKind button) {
    if (accepts(button)) setInteraction(true);
}

void DeleteRegionVertexService::dragStart(canvas::CanvasContext context, QPointF local, QPointF pixels,
                                          canvas::ButtonKind button) {
    if (!accepts(button)) return;
    AbstRectSelectionService::dragStart(context, local, pixels, button);
    _pressLocal = local;
    _model->visible = true;
}

void DeleteRegionVertexService::dragging(canvas::CanvasContext context, QPointF local, QPointF pixels,
                                         canvas::ButtonKind button) {
    if (!accepts(button)) return;
    AbstRectSelectionService::dragging(context, local, pixels, button);
    mark(local);
}

void DeleteRegionVertexService::dragEnd(canvas::CanvasContext context, QPointF local, QPointF pixels,
                                        canvas::ButtonKind button) {
    if (!accepts(button)) return;
    AbstRectSelectionService::dragEnd(context, local, pixels, button);
    _model->visible = false;
    remove();
}

// The result shares ownership with the region it was found in, so the polygon and references to
// its vertices stay valid after the local layer is gone and while remove() replaces the region in
// the model.
std::shared_ptr<const qor::RegionPolygonRecord> DeleteRegionVertexService::currentPolygon() const {
    if (!_environment.model || !_environment.model->services()) return nullptr;
    const auto& page = _environment.model->services()->pageState();
    const auto layer = _environment.model->editData(static_cast<int>(page.currentAreaId()), page.currentLayerId());
    const auto index = page.currentRegionId();
    if (index < 0 || index >= layer.length()) return nullptr;
    const qor::RegionPtr region = layer[static_cast<int>(index)];
    if (!region || (region->type() != qor::RegionType::polygon && region->type() != qor::RegionType::free)) {
        return nullptr;
    }
    const auto* polygon = region->as<qor::RegionPolygonRecord>();
    if (!polygon) return nullptr;
    return std::shared_ptr<const qor::RegionPolygonRecord>(region, polygon);
}

void DeleteRegionVertexService::mark(QPointF local) {
    const auto polygon = currentPolygon();
    if (!polygon) return;
    const SelectionRect band = SelectionRect::spanning(_pressLocal, local);
    std::set<int> inside;
    const auto& vertices = polygon->vertices();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (band.contains(vertices[i].x, vertices[i].y)) inside.insert(static_cast<int>(i));
    }
    // Needs no null tests: a polygon is found only when the model and its services exist.
    _environment.model->services()->pageState().setInDeleteRangeVertices(std::move(inside));
}

void DeleteRegionVertexService::remove() {
    if (!_environment.model || !_environment.model->services()) return;
    IAreaEditorServices& services = *_environment.model->services();
    auto& page = services.pageState();
    const auto polygon = currentPolygon();
    const auto clearMarks = [&page] { page.inDeleteRangeVertices.clear(); };
    // During a teaching setting, or without a polygon, the release only repaints and clears the
    // marks.
    if (page.isInTeachingSetting() || !polygon) {
        services.repaintArea(true);
        clearMarks();
        return;
    }
    const SelectionRect band = _model->rect();
    const auto& vertices = polygon->vertices();
    const auto table = page.tableController;
    std::vector<qor::IntPoint> kept;
    std::vector<RowElement> rows;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const bool last = i + 1 == vertices.size();
        // The last vertex stays even inside the band, so a polygon that has vertices keeps at
        // least one.
        if (!last && band.contains(vertices[i].x, vertices[i].y)) continue;
        kept.push_back(vertices[i]);
        if (table && static_cast<int>(i) < table->rowCount()) {
            const RowElement& row = table->rows()[i];
            // Rows are renumbered from 1 without gaps: of five vertices with 1 and 2 in the band
            // (counted from 0), vertices 0, 3 and 4 remain with the rows "1", "2" and "3", and the
            // last of these is relabelled "+" after the loop.
            rows.emplace_back(row.cells(), QString::number(static_cast<int>(rows.size()) + 1));
        }
    }
    // Equal counts mean that no vertex was hit, which also covers an empty polygon; the model and
    // the table are then left alone.
    if (kept.size() == vertices.size()) {
        services.repaintArea(true);
        clearMarks();
        return;
    }
    if (!rows.empty()) rows.back() = RowElement(rows.back().cells(), QStringLiteral("+"));
    // Selects the last kept vertex; three kept vertices give index 2. The value cannot fall below
    // 0, since an empty polygon has already returned above.
    const auto current = static_cast<std::int64_t>(kept.size()) - 1;
    page.setCurrentVertex(current);
    if (table) table->updateTable(std::move(rows), static_cast<int>(current));

    const int area = static_cast<int>(page.currentAreaId());
    const int layer = page.currentLayerId();
    const int index = static_cast<int>(page.currentRegionId());
    _environment.model->_updateEditRegion(area, layer, index,
                                          std::make_shared<qor::RegionPolygonRecord>(*polygon, std::move(kept)));
    services.repaintArea(true);
    // Previews are numbered area by area: with 4 layers per area, layer 2 of area 3 is preview 14.
    // The lower bound of 1 keeps a count of 0 from giving all areas the same numbers.
    const int layers = std::max(1, services.information()->_getValue<int>("number_of_layers", 1));
    services.repaintPreview(area * layers + layer);
    clearMarks();
}

}  // namespace app
