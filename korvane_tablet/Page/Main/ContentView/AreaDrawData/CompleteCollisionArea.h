#pragma once

#include <optional>

#include <QPoint>

#include "Painter/Interfaces/ICollisionArea.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"

namespace app {

// The axis-aligned extent of a region after a rotation about the sensor, measured from a
// reference point (y up: top is the largest y). The origin-offset editor and the region-origin
// drag on the canvas derive from it how far a region's origin may move.
class CompleteCollisionArea {
public:
    // Polygon (below 31 vertices), arc and rectangle regions; none for free and dependent ones.
    // The angle is in radians.
    static std::optional<canvas::CollisionRectangle> perform(const qor::RegionRecord& region, QPoint referencePoint,
                                                             double angle);
};

}  // namespace app
