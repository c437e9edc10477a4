/*
 * Builds one child view per draw mode over the models of a single wave service, then hands each
 * call to the child that the model's drawMode selects at that moment. The children share those
 * models, so points set through the service reach them without passing through this view. Only the
 * selected child is transformed, so a switch of mode needs a transform before the next paint.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MeasurementWaveView.h"

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PointCloudView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PolygonView.h"

namespace app {

// The model takes the same three colours in reverse order; as all are QColor, the compiler would
// not notice a swap.
MeasurementWaveView::MeasurementWaveView(const QColor& fillColor, const QColor& strokeColor, const QColor& dotColor)
    : _service(std::make_shared<MeasurementWaveService>(
          std::make_shared<MeasurementWaveModel>(dotColor, strokeColor, fillColor))) {
    const auto& model = *_service->model();
    _views[DrawMode::polygon] = std::make_shared<PolygonView>(
        std::make_shared<SimpleService<AbstPolygonModel>>(std::shared_ptr<AbstPolygonModel>(model.fillPolygonModel)));
    _views[DrawMode::line] = std::make_shared<PolygonView>(
        std::make_shared<SimpleService<AbstPolygonModel>>(std::shared_ptr<AbstPolygonModel>(model.edgePolygonModel)));
    _views[DrawMode::dot] =
        std::make_shared<PointCloudView>(std::make_shared<SimpleService<PointCloudModel>>(model.pointCloudModel));
}

void MeasurementWaveView::transform(canvas::CanvasContext context, const QTransform& sceneMatrix) {
    // at() throws for a mode without an entry, so a new DrawMode value needs its view added in the
    // constructor.
    const auto& view = _views.at(_service->model()->drawMode);
    if (auto* t = dynamic_cast<canvas::ITransform*>(view.get())) t->transform(context, sceneMatrix);
}

void MeasurementWaveView::paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) {
    if (!visible()) return;
    _views.at(_service->model()->drawMode)->paint(context, painter, size);
}

bool MeasurementWaveView::paintsThroughComposer() const {
    return _views.at(_service->model()->drawMode)->paintsThroughComposer();
}

}  // namespace app

namespace app {

bool MeasurementWaveView::addCover(canvas::RepaintCover& cover, const QTransform& toWidget) const {
    // A hidden trace paints nothing, so it adds nothing to the cover and still answers true; a
    // hidden child is treated alike below.
    if (!visible()) return true;
    const auto& view = _views.at(_service->model()->drawMode);
    return !view->visible() || view->addCover(cover, toWidget);
}

}  // namespace app
