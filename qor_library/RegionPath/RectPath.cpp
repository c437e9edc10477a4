/*
 * Builds the outline of a rectangle as seen from a region origin, and turns a rectangle record
 * into step ranges. The scan gets three lists made from the same points: the corners with an
 * outside origin added, those sorted by angle, and the sorted ones without the sensor's own
 * position. The outline from create also tells the scan whether the sensor at (0, 0) is covered.
 */
#include "RegionPath/RectPath.h"

#include <algorithm>

#include "RegionPath/CreateRectSupporter.h"
#include "RegionPath/ListOffsetExtension.h"
#include "RegionPath/PointConversion.h"
#include "RegionPath/StepRangeGeometry.h"
#include "RegionPath/StepRayScan.h"
#include "RegionPath/UtilFunctions.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Utility/ListPointExtension.h"

namespace qor {

RegionPath RectPath::create(const std::vector<Offset>& corners, Offset origin) {
    std::vector<Offset> relative;
    relative.reserve(corners.size());
    for (const Offset& c : corners) {
        relative.push_back(c - origin);
    }
    const std::vector<int> quadrants = ListOffsetExtension::getQuadrants(relative);
    RegionPath path;
    // Corners are relative to the origin here, so a fan from (0, 0) through the ordered vertices
    // and back takes in the space between.
    if (quadrants.size() <= 2) {
        const std::vector<Offset> ordered = CreateRectSupporter::getPathVertices(relative, quadrants);
        path.moveTo({0.0, 0.0});
        for (const Offset& c : ordered) {
            path.lineTo(c);
        }
        path.lineTo({0.0, 0.0});
        path.close();
    } else if (quadrants.size() == 4) {
        path.moveTo(relative.front());
        for (std::size_t i = 1; i < relative.size(); ++i) {
            path.lineTo(relative[i]);
        }
        path.close();
    }
    if (!(origin == Offset{})) {
        path = path.shifted(origin);
    }
    return path;
}

RangeList RectPath::parse(const VntInformation& information, const RegionPath& path, const RegionRectRecord& rect) {
    const StepRangeGeometry geometry(information);
    if (geometry.totalSteps() < 1 || rect.vertex1() == rect.vertex2()) {
        return geometry.emptyRanges();
    }
    const IntPoint v1 = rect.vertex1();
    const IntPoint v2 = rect.vertex2();
    // Goes round the edge, since create joins neighbours: (0, 0) and (4, 2) give (0, 0), (0, 2),
    // (4, 2), (4, 0).
    const std::vector<IntPoint> corners = {v1, {v1.x, v2.y}, v2, {v2.x, v1.y}};
    std::vector<IntPoint> vertices = corners;
    const IntPoint origin = rect.shiftOrigin();
    const bool shifted = !(origin == IntPoint{});
    if (shifted && !UtilFunctions::isInRect(origin, v1, v2)) {
        vertices.push_back(origin);
    }
    const bool contains = create(toOffsets(corners), toOffset(origin)).contains({0.0, 0.0});
    const std::vector<IntPoint> sorted = ListPointExtension::sortByAngle(vertices);
    std::vector<IntPoint> span = sorted;
    const auto zero = std::find(span.begin(), span.end(), IntPoint{});
    // (0, 0) has no direction from the sensor, so it cannot bound an angular span; sorted keeps
    // it.
    if (zero != span.end()) {
        span.erase(zero);
    }
    return StepRayScan::scan(geometry, path, vertices, sorted, span, shifted, contains);
}

}  // namespace qor
