#pragma once

#include <span>
#include <vector>

#include <QPainterPath>
#include <QPointF>

#include "RegionPath/RegionPath.h"
#include "RegionPath/StepRangeGeometry.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Pair.h"

namespace app {

// Paths of the area layers, in millimetres in the canvas's y-down frame (the area generators
// draw with a uniform positive scale, so the front lies at the top).
class DrawablePath {
public:
    // The detectable area: the field-of-view sector of the area maximum range without the disc
    // of the minimum range.
    static QPainterPath maxArea(const qor::VntInformation& info);
    // The field a region's per-step (near, far) ranges give the sensor, with y negated: each
    // step covers its own ray from near to far and half a step's angle to either side. Where
    // neighbouring steps differ by little the outline runs straight from one step's ray to the
    // next, elsewhere it steps at the border between them; it never lies farther than 2 mm +
    // 0.1 % from that field. Entries beyond the area's steps and steps without a range (far 0)
    // cover nothing.
    static QPainterPath stepField(const qor::StepRangeGeometry& geometry, const qor::RangeList& ranges);
    static std::vector<QPainterPath> stepFields(const qor::StepRangeGeometry& geometry,
                                                const std::vector<qor::RangeList>& ranges);
    // The part of the field of `own` that none of the fields of `later` covers, step by step:
    // on each step `own`'s range less every later range, drawn as stepField draws a field.
    static QPainterPath uncoveredField(const qor::StepRangeGeometry& geometry, const qor::RangeList& own,
                                       std::span<const qor::RangeList* const> later);
    // A closed polygon through the points with y negated; empty for no points or for the four
    // zero points of a teaching area not yet set.
    static QPainterPath teachingArea(const std::vector<QPointF>& points);
    // A region path (sensor frame) as a drawing path with y negated.
    static QPainterPath mirrored(const qor::RegionPath& path);
};

}  // namespace app
