#pragma once

#include <memory>
#include <vector>

#include <QPointF>

#include "Model/CanvasPaint.h"
#include "Painter/Interfaces/IViewItemModel.h"

namespace app {

// One filled square per point; dotSize is half the side of a square in millimetres.
class PointCloudModel : public canvas::IViewItemModel {
public:
    using Points = std::shared_ptr<const std::vector<QPointF>>;

    explicit PointCloudModel(const canvas::CanvasPaint& fill) : paint(fill) {}

    const Points& points() const { return _points; }
    void setPoints(Points points) {
        _points = points ? std::move(points) : std::make_shared<std::vector<QPointF>>();
        dirty = true;
    }

    canvas::CanvasPaint paint;
    double dotSize = 1;
    bool dirty = true;

private:
    Points _points = std::make_shared<std::vector<QPointF>>();
};

}  // namespace app
