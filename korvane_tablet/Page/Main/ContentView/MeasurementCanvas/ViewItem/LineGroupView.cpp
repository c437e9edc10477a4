/*
 * Keeps a mapped copy of each line's path, rebuilt as a whole in transform and stroked in paint,
 * with paths and lines matched by index.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/LineGroupView.h"

#include <QPainter>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"

namespace app {

void LineGroupView::transform(canvas::CanvasContext, const QTransform& sceneMatrix) {
    const auto& lines = _service->lines();
    // A differing count catches lines added or removed through setLines, which touches no dirty
    // flag.
    bool dirty = lines.size() != _paths.size() || sceneMatrix != _matrix;
    for (const auto& line : lines) dirty = dirty || line->model()->dirty;
    if (!dirty) return;
    _matrix = sceneMatrix;
    _paths.clear();
    for (const auto& line : lines) _paths.push_back(sceneMatrix.map(line->model()->rawPath()));
}

void LineGroupView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    if (!visible()) return;
    const auto& lines = _service->lines();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Bounded by both sizes, because the service's list can change after the last transform: 3
    // paths against 2 lines strokes 2.
    for (std::size_t i = 0; i < _paths.size() && i < lines.size(); ++i) {
        painter.strokePath(_paths[i], ScreenPen::pen(lines[i]->model()->paint, painter));
    }
    painter.restore();
}

}  // namespace app
