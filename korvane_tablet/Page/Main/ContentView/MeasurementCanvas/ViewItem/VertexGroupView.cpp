/*
 * Maps the markers' outlines to the screen in transform and fills them in paint, which uses the
 * cached paths but reads each marker's paint afresh, so a new colour needs no new path.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/VertexGroupView.h"

#include <QPainter>

#include "Page/Main/ContentView/MeasurementCanvas/AreaEditCanvasLinks.h"

namespace app {

void VertexGroupView::transform(canvas::CanvasContext context, const QTransform& sceneMatrix) {
    const auto& members = _service->services();
    // The size test also covers the first call, when the matrix may equal the default one but no
    // path exists yet.
    bool dirty = members.size() != _paths.size() || sceneMatrix != _matrix;
    for (const auto& member : members) dirty = dirty || member->model()->isDirty;
    if (const auto* state = AreaEditCanvasLinks::canvasStateOf(context)) dirty = dirty || state->rotationDirty();
    if (!dirty) return;
    _matrix = sceneMatrix;
    _paths.clear();
    for (const auto& member : members) _paths.push_back(sceneMatrix.map(member->model()->rawPath()));
}

void VertexGroupView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    if (!visible()) return;
    const auto& members = _service->services();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Bounded by both lists, since the group can change between transform and paint.
    for (std::size_t i = 0; i < _paths.size() && i < members.size(); ++i) {
        painter.fillPath(_paths[i], members[i]->model()->paint.brush());
    }
    painter.restore();
}

}  // namespace app
