/*
 * Builds polygon, rectangle and arc regions from a base record and the points of a region line.
 * Each function reduces the points to what its shape needs: distinct vertices, two opposite
 * corners, or a radius with two angles. The arc prefers the saved shape numbers and derives its
 * values from the points only without them.
 */
#include "File/Plom/MakeRegionOf.h"
#include "Common/MathConstants.h"

#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace qor {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The direction of (x, y) as the plane's point angle has it, in (-90, 270] degrees:
// on the y axis 90 (y >= 0) or 270 (y < 0); otherwise atan(y / x), plus 180 when x < 0.
double angleDegrees(double x, double y) {
    double radians = 0.0;
    // Handled apart to avoid dividing by zero; the origin itself gets 90 degrees.
    if (x == 0.0) {
        radians = y >= 0.0 ? kPi / 2 : 3 * kPi / 2;
    } else {
        // atan alone covers only the right half plane, so (-1, -1) gives 45 + 180 = 225, while (1,
        // -1) stays at -45.
        radians = std::atan(y / x) + (x < 0.0 ? kPi : 0.0);
    }
    return radians * kDegreesPerRadian;
}

}  // namespace

MutableRegionPtr MakeRegionOf::polygon(const RegionRecord& base,
                                       const std::vector<IntPoint>& points) {
    std::vector<IntPoint> vertices;
    vertices.reserve(points.size());
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(points.size());
    for (const auto& point : points) {
        // Packs x into the upper and y into the lower 32 bits. Going through uint32_t keeps a
        // negative y from spreading its sign bits over x.
        const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(point.x)) << 32) |
                                  static_cast<std::uint32_t>(point.y);
        // Only the first of equal points is kept, in the original order, so a closing point that
        // repeats the start is dropped.
        if (seen.insert(key).second) {
            vertices.push_back(point);
        }
    }
    return std::make_shared<RegionPolygonRecord>(base, std::move(vertices));
}

MutableRegionPtr MakeRegionOf::rectangle(const RegionRecord& base,
                                         const std::vector<IntPoint>& points) {
    const IntPoint vertex1 = points.empty() ? IntPoint{} : points.front();
    IntPoint vertex2{};
    for (const auto& point : points) {
        // The first point that differs in both coordinates is the opposite corner: from (0, 0),
        // (100, 0), (100, 50) it is (100, 50). If there is none, vertex2 stays (0, 0).
        if (point.x != vertex1.x && point.y != vertex1.y) {
            vertex2 = point;
            break;
        }
    }
    return std::make_shared<RegionRectRecord>(base, vertex1, vertex2);
}

MutableRegionPtr MakeRegionOf::arc(const RegionRecord& base, const std::vector<double>& shape,
                                   const std::vector<IntPoint>& points) {
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 90.0;
    // Three numbers are the radius and two angles in either order. With any other count the points
    // decide, and without points the defaults above remain.
    if (shape.size() == 3) {
        radius = shape[0];
        startAngle = std::min(shape[1], shape[2]);
        endAngle = std::max(shape[1], shape[2]);
    } else if (!points.empty()) {
        // Seen from the shifted origin (-shiftY, shiftX), in 64 bits so that no
        // coordinate a file can hold overflows.
        const std::int64_t originX = -static_cast<std::int64_t>(base.shiftY());
        const std::int64_t originY = base.shiftX();
        const auto angleOf = [&](const IntPoint& p) {
            return angleDegrees(static_cast<double>(p.x - originX), static_cast<double>(p.y - originY));
        };
        const IntPoint& first = points.front();
        // The radius comes from the first point alone, the angles from all points. With shift (10,
        // 20) the origin is (-20, 10), so a first point (0, 10) gives radius 20 and angle 0.
        radius = std::hypot(static_cast<double>(first.x - originX), static_cast<double>(first.y - originY));
        startAngle = angleOf(first);
        endAngle = startAngle;
        for (const auto& point : points) {
            const double angle = angleOf(point);
            startAngle = std::min(startAngle, angle);
            endAngle = std::max(endAngle, angle);
        }
    }
    return std::make_shared<RegionArcRecord>(base, radius, startAngle, endAngle);
}

}  // namespace qor
