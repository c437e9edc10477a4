/*
 * Joins three paint layers and the canvas state under one repaint scheduler. The constructor wires
 * the state's callbacks to the layers and subscribes to each layer; the repaint methods then only
 * pass requests on to them. release undoes this once, whether called explicitly or by the
 * destructor.
 */
#include "Painter/Compound/MeasurementCanvasController.h"

#include "Model/TransformInformation.h"

namespace canvas {

// The state and all three layers must be non-null here, since each is dereferenced.
MeasurementCanvasController::MeasurementCanvasController(
    std::shared_ptr<AbstAreaPaintController> areaPaintController,
    std::shared_ptr<BackgroundPaintController> backgroundPaintController,
    std::shared_ptr<AbstMeasurementPaintController> measurementPaintController,
    std::shared_ptr<CanvasStateNotifier> canvasState, std::shared_ptr<IInteractiveViewerEvent> viewerEvent,
    std::unique_ptr<IBatchTimer> timer)
    : AbstRepaintScheduler(std::move(timer)),
      _area(std::move(areaPaintController)),
      _background(std::move(backgroundPaintController)),
      _measurement(std::move(measurementPaintController)),
      _canvasState(std::move(canvasState)),
      _viewerEvent(std::move(viewerEvent)) {
    // The rotation listener is registered at the first view change, once.
    _canvasState->addListenerToViewPortTransformationIfNecessary("controller.rotationListener", [this] {
        // Later view changes find the subscription active and leave it, so one rotation is
        // reported once to each layer.
        if (_rotationListener.active()) return;
        _rotationListener = _canvasState->addRadListner([this] {
            if (_area) _area->onChangedRotate();
            if (_measurement) _measurement->onChangedRotate();
        });
    });
    _canvasState->repaintAllCallback = [this] {
        repaintBackground();
        // Only the area is forced here; the measurement layer gets the default, unforced request.
        repaintArea(true);
        repaintMeasurement();
    };
    subscribe(*_area);
    subscribe(*_background);
    subscribe(*_measurement);
}

MeasurementCanvasController::~MeasurementCanvasController() { release(); }

void MeasurementCanvasController::repaintArea(bool force) {
    if (_area) _area->request(force);
}

void MeasurementCanvasController::repaintMeasurement(bool force) {
    if (_measurement) _measurement->request(force);
}

void MeasurementCanvasController::repaintBackground() {
    if (_background) _background->request(false);
}

bool MeasurementCanvasController::showName() {
    _canvasState->showName = true;
    return true;
}

bool MeasurementCanvasController::hideName() {
    _canvasState->showName = false;
    return false;
}

void MeasurementCanvasController::updateRulers() {
    const auto info = TransformInformation::fromTransform(_canvasState->viewPortTransformation().value());
    // Each ruler keeps the scale but only the shift along its own axis: with scale 2 and
    // translation (30, 40), x = 10 lands at 50 on the horizontal ruler, and y is not shifted.
    _internalProvider.horizontalRulerTransform.set(QTransform(info.scaleX, 0, 0, info.scaleY, info.translateX, 0));
    _internalProvider.verticalRulerTransform.set(QTransform(info.scaleX, 0, 0, info.scaleY, 0, info.translateY));
}

void MeasurementCanvasController::release() {
    if (_released) return;
    // Set before the teardown, so a repeated or nested call returns at once.
    _released = true;
    for (Drawable2DObjectNotifier* layer : std::initializer_list<Drawable2DObjectNotifier*>{
             _background.get(), _area.get(), _measurement.get()}) {
        if (!layer) continue;
        // Items, paint function and drawing context are dropped on the layer itself, as other
        // holders of the shared pointer may keep it alive.
        layer->setItems({});
        layer->setPaintFunction(nullptr);
        layer->setDrawingContext(nullptr);
    }
    _rotationListener.reset();
    _canvasState->dispose();
    // The qualified name is needed: a plain release() would call this method again and return at
    // the flag, leaving the scheduler unreleased.
    AbstRepaintScheduler::release();
}

}  // namespace canvas
