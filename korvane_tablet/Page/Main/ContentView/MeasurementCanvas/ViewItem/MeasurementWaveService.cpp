/*
 * Applies new points and rotations to all three drawing models of a trace, whichever one is shown,
 * and scale changes to the two polygon models.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MeasurementWaveService.h"

#include "Page/Main/ContentView/MeasurementCanvas/CanvasZoom.h"

namespace app {

void MeasurementWaveService::updatePoints(const AbstPolygonModel::Points& points) {
    _model->edgePolygonModel->setPoints(points);
    _model->fillPolygonModel->setPoints(points);
    _model->pointCloudModel->setPoints(points);
}

void MeasurementWaveService::updateScale(canvas::CanvasContext context) {
    // Runs once per request: the flag is cleared at the end, so a later zoom change reaches the
    // widths only after requestRescale.
    if (!_model->shouldScale) return;
    const double zoom = CanvasZoom::of(context);
    // Zoom 4 gives a width of 0.25; a zoom of zero or less falls back to 1.
    const double width = zoom > 0 ? 1 / zoom : 1;
    // The casts give the list a single element type, since the two models are of different
    // classes.
    for (auto* model : {static_cast<AbstPolygonModel*>(_model->edgePolygonModel.get()),
                        static_cast<AbstPolygonModel*>(_model->fillPolygonModel.get())}) {
        for (auto& paint : model->paints) paint.width = width;
    }
    _model->shouldScale = false;
}

void MeasurementWaveService::onChangedRotate() {
    _model->edgePolygonModel->dirty = true;
    _model->fillPolygonModel->dirty = true;
    _model->pointCloudModel->dirty = true;
}

}  // namespace app
