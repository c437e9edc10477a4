/*
 * Builds the editor's interactive objects as a model, a service that holds it and a view on top,
 * and later moves or switches them through the same chain. The make functions hand back only the
 * abstract view type, so the place and button functions first cast to the concrete view and then
 * reach through its service to the model.
 */
#include "Page/Main/ContentView/MeasurementCanvas/EditorCanvasObjects.h"

#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DeleteRegionVertexService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DetachView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DirectionGuidView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RectSelectionView.h"

namespace app {

namespace editor_canvas_objects_detail {

// Without a provider the band gets a fixed translucent fill, alpha 100 of 255, so what lies under
// it stays visible.
canvas::CanvasPaint bandPaint(const CanvasEditEnvironment& environment) {
    if (environment.provider) return environment.provider->rubberBandFillPaint();
    return canvas::CanvasPaint{QColor(0x9F, 0xA8, 0xDA, 100)};
}

}  // namespace editor_canvas_objects_detail

std::shared_ptr<canvas::AbstViewItem> EditorCanvasObjects::makeDeleteVertexArea(
    const CanvasEditEnvironment& environment) {
    // The selection model is new on each call, so no corners of an earlier band carry over.
    auto service = std::make_shared<DeleteRegionVertexService>(std::make_shared<RectSelectionModel>(), environment);
    return std::make_shared<RectSelectionView>(service, editor_canvas_objects_detail::bandPaint(environment));
}

std::shared_ptr<canvas::AbstViewItem> EditorCanvasObjects::makeDetachVertex(const CanvasEditEnvironment& environment) {
    auto service = std::make_shared<DetachVertexService>(std::make_shared<DetachModel>(), environment);
    return std::make_shared<DetachView>(service, environment.provider);
}

std::shared_ptr<canvas::AbstViewItem> EditorCanvasObjects::makeDirectionGuide(const CanvasEditEnvironment& environment,
                                                                              double maxRange, qor::Offset shift) {
    // The range is fixed here; placeDirectionGuide later changes only the shift.
    auto model = std::make_shared<DirectionGuideModel>(maxRange, QPointF(shift.dx, shift.dy));
    return std::make_shared<DirectionGuidView>(std::make_shared<DirectionGuideService>(model, environment));
}

void EditorCanvasObjects::placeDirectionGuide(canvas::AbstViewItem& guide, qor::Offset shift) {
    auto* view = dynamic_cast<DirectionGuidView*>(&guide);
    if (!view) return;
    const auto& model = view->guideService()->model();
    // The shift goes in before the rebuild, or the lines would still run through the previous
    // origin.
    model->setShift(QPointF(shift.dx, shift.dy));
    model->updatePath();
}

void EditorCanvasObjects::placeDetach(canvas::AbstViewItem& detach, bool shown, qor::Offset shift) {
    auto* view = dynamic_cast<DetachView*>(&detach);
    if (!view) return;
    view->setVisible(shown);
    view->detachService()->setActive(shown);
    // A hidden marker keeps its old position; the shift is applied when it is shown again.
    if (shown) view->detachService()->model()->setPosition(QPointF(shift.dx, shift.dy));
}

void EditorCanvasObjects::setBandButton(canvas::AbstViewItem& band, canvas::ButtonKind button) {
    auto* view = dynamic_cast<RectSelectionView*>(&band);
    if (!view) return;
    if (auto* service = dynamic_cast<DeleteRegionVertexService*>(view->selectionService().get())) {
        // Only left gives true; every other button kind gives false.
        service->setLeftButton(button == canvas::ButtonKind::left);
    }
}

}  // namespace app
