#pragma once

#include <vector>

#include <QPainterPath>

#include "RegionPath/Offset.h"

namespace app {

// How far the drawing of a preview reaches from the sensor.
class PreviewPathGeneratorUtility {
public:
    // The largest distance from the origin of the points sampled along every contour of the path
    // at 0, L/300, 2L/300, ... below the contour's length L; 0 for a path without contours.
    static double pathMaxDistance(const QPainterPath& path);
    // For each path i the larger of its own largest distance and that of the farthest point of
    // outline i (0 for a missing or empty outline); the largest over all paths, 0 for none.
    static double getMaxDistance(const std::vector<QPainterPath>& paths,
                                 const std::vector<std::vector<qor::Offset>>& outlines);
    // The same from the largest distance of each path (pathMaxDistance), worked out before.
    static double getMaxDistance(const std::vector<double>& pathDistances,
                                 const std::vector<std::vector<qor::Offset>>& outlines);
};

}  // namespace app
