#pragma once

#include <QPainterPath>
#include <QPointF>

#include "Model/CanvasPaint.h"
#include "Painter/Interfaces/IViewItemModel.h"

namespace app {

// A straight segment in local millimetres (y ahead) with its path in canvas coordinates (y
// down) and its paint.
class LineModel : public canvas::IViewItemModel {
public:
    LineModel(QPointF start, QPointF end, const canvas::CanvasPaint& linePaint) : paint(linePaint) {
        updatePath(start, end);
    }

    QPointF start() const { return _start; }
    QPointF end() const { return _end; }
    const QPainterPath& rawPath() const { return _rawPath; }

    // Stores both ends and rebuilds the path.
    void updatePath(QPointF start, QPointF end) {
        _start = start;
        _end = end;
        _rawPath = QPainterPath(QPointF(start.x(), -start.y()));
        _rawPath.lineTo(end.x(), -end.y());
        dirty = true;
    }

    bool dirty = true;
    canvas::CanvasPaint paint;

private:
    QPointF _start;
    QPointF _end;
    QPainterPath _rawPath;
};

}  // namespace app
