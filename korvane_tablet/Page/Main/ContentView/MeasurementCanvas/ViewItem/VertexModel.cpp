/*
 * Builds the two outlines of a vertex marker, one to draw and one to hit, and keeps them in step
 * with its position and sizes. The constructor and setPosition both go through updatePath, which
 * rebuilds the pair and raises isDirty so that a view knows its mapped copy is stale.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/VertexModel.h"

namespace app {

VertexModel::VertexModel(int vertexIndex, VertexShape shape, double drawSize, double tapSize, qor::Offset position,
                         const canvas::CanvasPaint& markerPaint)
    : paint(markerPaint),
      _vertexIndex(vertexIndex),
      _shape(shape),
      _drawSize(drawSize),
      _tapSize(tapSize),
      _position(position) {
    updatePath(drawSize, tapSize);
}

void VertexModel::setPosition(qor::Offset value) {
    // Exact comparison: an unchanged position leaves isDirty alone and spares the view a remap.
    if (value.dx == _position.dx && value.dy == _position.dy) return;
    _position = value;
    updatePath(_drawSize, _tapSize);
}

void VertexModel::updatePath(double drawSize, double tapSize) {
    _drawSize = drawSize;
    _tapSize = tapSize;
    // Both paths come from the same builder, so the hit area differs from the marker in size only.
    const auto build = _shape == VertexShape::circle ? &makeCircleVertex : &makeRectVertex;
    _rawPath = build(_position, _drawSize);
    _rawPathForTap = build(_position, _tapSize);
    isDirty = true;
}

QPainterPath VertexModel::makeCircleVertex(qor::Offset position, double size) {
    const QPointF centre(position.dx, -position.dy);
    QPainterPath path(centre);
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(centre, size / 2, size / 2);
    return path;
}

QPainterPath VertexModel::makeRectVertex(qor::Offset position, double size) {
    const QPointF centre(position.dx, -position.dy);
    QPainterPath path(centre);
    path.setFillRule(Qt::WindingFill);
    // A size of 6 gives a bar 2 wide and 18 high.
    const double w = size / 3;
    const double h = size * 3;
    path.addRect(QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h));
    return path;
}

}  // namespace app
