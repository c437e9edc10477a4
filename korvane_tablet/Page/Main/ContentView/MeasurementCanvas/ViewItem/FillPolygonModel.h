#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstPolygonModel.h"

namespace app {

// A polygon filled, then stroked.
class FillPolygonModel : public AbstPolygonModel {
public:
    FillPolygonModel(Points points, const canvas::CanvasPaint& fill, const canvas::CanvasPaint& stroke)
        : AbstPolygonModel(std::move(points), {fill, stroke}) {}
};

}  // namespace app
