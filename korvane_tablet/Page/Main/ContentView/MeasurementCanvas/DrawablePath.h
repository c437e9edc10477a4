#pragma once

#include <vector>

#include <QPainterPath>
#include <QPointF>

#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace app {

// Paths of the area layers, in millimetres in the canvas's y-down frame (the area generators
// draw with a uniform positive scale, so the front lies at the top).
class DrawablePath {
public:
    // The detectable area: the field-of-view sector of the area maximum range without the disc
    // of the minimum range.
    static QPainterPath maxArea(const qor::VntInformation& info);
    // Each region path (sensor frame) mirrored in y and limited to the detectable area.
    static std::vector<QPainterPath> layer(const QPainterPath& detectableArea, const std::vector<qor::RegionPath>& paths);
    static QPainterPath region(const QPainterPath& detectableArea, const qor::RegionPath& path);
    // A closed polygon through the points with y negated; empty for no points or for the four
    // zero points of a teaching area not yet set.
    static QPainterPath teachingArea(const std::vector<QPointF>& points);
    // A region path (sensor frame) as a drawing path with y negated.
    static QPainterPath mirrored(const qor::RegionPath& path);
};

}  // namespace app
