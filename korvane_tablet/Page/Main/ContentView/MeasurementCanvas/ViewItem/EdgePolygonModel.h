#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstPolygonModel.h"

namespace app {

// A polygon drawn with one stroke.
class EdgePolygonModel : public AbstPolygonModel {
public:
    EdgePolygonModel(Points points, const canvas::CanvasPaint& stroke) : AbstPolygonModel(std::move(points), {stroke}) {}
};

}  // namespace app
