/*
 * Carries out the display actions on the root page by passing them to its canvas controller, its
 * area previews, its sensor information or its view state. Each call looks up its target anew, so
 * it acts on the canvas displayed at that moment. Where no canvas or transformation exists, reads
 * return nullopt and writing the transform does nothing, so callers must handle both cases.
 */
#include "Page/Main/RootDisplayTarget.h"

#include <QTransform>
#include <QWidget>

#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/RootEditState.h"
#include "Page/Main/RootPage.h"

namespace app {

void RootDisplayTarget::flip() {
    _root.canvasController().flip();
}

bool RootDisplayTarget::isDataTableVisible() const {
    return _root.canvasController().isDataTableVisible();
}

void RootDisplayTarget::setDataTableVisible(bool visible) {
    _root.canvasController().setDataTableVisible(visible);
}

void RootDisplayTarget::repaintMeasurement(bool forceRepaint) {
    _root.canvasController().repaintMeasurement(forceRepaint);
}

void RootDisplayTarget::repaintArea(bool forceRepaint) {
    _root.canvasController().repaintArea(forceRepaint);
}

void RootDisplayTarget::repaintAll(bool forceRepaint) {
    _root.canvasController().repaintAll(forceRepaint);
}

void RootDisplayTarget::repaintBackground() {
    _root.canvasController().repaintBackground();
}

// Only m11 is taken as the scale, which suits the matrices setTransform() builds, with equal
// scales on both axes and no rotation. A matrix with scale 2 and offset (30, 40) comes back as {2,
// 30, 40}.
std::optional<IDisplayActionTarget::Transform> RootDisplayTarget::transform() const {
    const qor::ObservableValue<QTransform>* controller = _root.canvasController().transformController();
    if (!controller) return std::nullopt;
    const QTransform& m = controller->value();
    return Transform{m.m11(), m.dx(), m.dy()};
}

void RootDisplayTarget::setTransform(const Transform& transform) {
    const auto canvas = _root.canvasController().displayedCanvas();
    if (!canvas) return;
    // Publishing replaces the whole matrix instead of adding to the old one. With scale 1.5 and
    // offset (10, 20), the point (100, 100) lands at (160, 170).
    canvas->canvasState()->viewPortTransformation().publish(
        QTransform(transform.scale, 0, 0, transform.scale, transform.tx, transform.ty));
}

std::optional<QSizeF> RootDisplayTarget::mainCanvasSize() const {
    const QWidget* canvas = _root.canvasController().mainCanvasKey();
    if (!canvas) return std::nullopt;
    return QSizeF(canvas->size());
}

std::vector<QPainterPath> RootDisplayTarget::currentPaths() const {
    return _root.canvasController().currentPaths();
}

double RootDisplayTarget::mmPerPx() const {
    return _root.canvasController().mmPerPx();
}

// The centre belongs to one layer, so the displayed layer has to be looked up first.
QPointF RootDisplayTarget::canvasCenter() const {
    MultiMeasurementCanvasController& canvases = _root.canvasController();
    return canvases.canvasCenter(canvases.displayedLayerId());
}

double RootDisplayTarget::rotDeg() const {
    return _root.canvasController().rotDeg();
}

// Takes radians although rotDeg() returns degrees: a rotation read as 90 has to be written back as
// about 1.5708.
void RootDisplayTarget::setRotRad(double radians) {
    _root.canvasController().setRotRad(radians);
}

bool RootDisplayTarget::isEnableMultiTapRotation() const {
    return _root.canvasController().isEnableMultiTapRotation();
}

void RootDisplayTarget::setEnableMultiTapRotation(bool enabled) {
    _root.canvasController().setEnableMultiTapRotation(enabled);
}

// Turns the previews only; the canvas has its own angle, set through setRotRad().
void RootDisplayTarget::setPreviewRad(double radians) {
    _root.editState().previews().setRad(radians);
}

void RootDisplayTarget::repaintAllPreviews() {
    _root.editState().previews().repaintAll();
}

int RootDisplayTarget::maxRange() const {
    return _root.sensorState().sensorInformationNotifier().value()->areaMaxRange();
}

bool RootDisplayTarget::viewModeZooms() const {
    const ViewMode mode = _root.sharedState().rootPageNotifier().viewMode();
    return mode == ViewMode::monitor || mode == ViewMode::areaEditor || mode == ViewMode::refAreaEditor ||
           mode == ViewMode::ioSimulation;
}

}  // namespace app
