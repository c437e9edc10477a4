#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include "Model/AbstRepaintScheduler.h"
#include "Model/CanvasStateNotifier.h"
#include "Model/MeasurementCanvasInternalProvider.h"
#include "Model/ViewPortCenterPositionObserver.h"
#include "Painter/Compound/AbstAreaPaintController.h"
#include "Painter/Compound/AbstMeasurementPaintController.h"
#include "Painter/Compound/BackgroundPaintController.h"
#include "Painter/Interfaces/IInteractiveViewerEvent.h"

namespace canvas {

// Owns, repaints and releases one canvas: its three layers (background,
// measurement, area), its state and the 33 ms repaint batch they share.
class MeasurementCanvasController : public AbstRepaintScheduler {
public:
    MeasurementCanvasController(std::shared_ptr<AbstAreaPaintController> areaPaintController,
                                std::shared_ptr<BackgroundPaintController> backgroundPaintController,
                                std::shared_ptr<AbstMeasurementPaintController> measurementPaintController,
                                std::shared_ptr<CanvasStateNotifier> canvasState,
                                std::shared_ptr<IInteractiveViewerEvent> viewerEvent,
                                std::unique_ptr<IBatchTimer> timer = nullptr);
    ~MeasurementCanvasController() override;

    void repaintArea(bool force = false);
    void repaintMeasurement(bool force = false);
    void repaintBackground();

    // Set the show-name flag without telling listeners; answer the new value.
    bool showName();
    bool hideName();

    // Ends the canvas: layers and state are dropped, nothing is flushed afterwards.
    void release();
    bool isReleasedController() const { return _released; }

    const std::shared_ptr<AbstAreaPaintController>& areaPaintController() const { return _area; }
    const std::shared_ptr<BackgroundPaintController>& backgroundPaintController() const { return _background; }
    const std::shared_ptr<AbstMeasurementPaintController>& measurementPaintController() const { return _measurement; }
    const std::shared_ptr<CanvasStateNotifier>& canvasState() const { return _canvasState; }
    IInteractiveViewerEvent* viewerEvent() const { return _viewerEvent.get(); }
    MeasurementCanvasInternalProvider& internalProvider() { return _internalProvider; }
    ViewPortCenterPositionObserver& centerObserver() { return _centerObserver; }

    // The canvas area of this canvas (the viewport widget), set by the widget itself.
    QWidget* canvasArea() const { return _canvasArea.data(); }
    void setCanvasArea(QWidget* widget) { _canvasArea = widget; }

    // Sets the ruler transformations from the viewport matrix.
    void updateRulers();

private:
    std::shared_ptr<AbstAreaPaintController> _area;
    std::shared_ptr<BackgroundPaintController> _background;
    std::shared_ptr<AbstMeasurementPaintController> _measurement;
    std::shared_ptr<CanvasStateNotifier> _canvasState;
    std::shared_ptr<IInteractiveViewerEvent> _viewerEvent;
    MeasurementCanvasInternalProvider _internalProvider;
    ViewPortCenterPositionObserver _centerObserver;
    QPointer<QWidget> _canvasArea;
    qor::Subscription _rotationListener;
    bool _released = false;
};

}  // namespace canvas
