#pragma once

#include <memory>
#include <vector>

#include <QPointF>

#include "Model/CanvasPaint.h"
#include "Painter/Interfaces/IViewItemModel.h"

namespace app {

// A fan from the origin through a list of points (sensor millimetres, y up), drawn once per
// paint. The list is shared: setting the same list object again changes nothing.
class AbstPolygonModel : public canvas::IViewItemModel {
public:
    using Points = std::shared_ptr<const std::vector<QPointF>>;

    const Points& points() const { return _points; }
    void setPoints(Points points) {
        if (points == _points) return;
        _points = std::move(points);
        dirty = true;
    }

    QPointF origin{0, 0};
    bool dirty = true;
    std::vector<canvas::CanvasPaint> paints;

protected:
    AbstPolygonModel(Points points, std::vector<canvas::CanvasPaint> modelPaints)
        : paints(std::move(modelPaints)), _points(points ? std::move(points) : std::make_shared<std::vector<QPointF>>()) {}

private:
    Points _points;
};

}  // namespace app
