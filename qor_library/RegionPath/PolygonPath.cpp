#include "RegionPath/PolygonPath.h"
#include "Common/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <numbers>

#include "AreaPoints/FreePoints.h"
#include "Common/Rounding.h"
#include "RegionPath/ListOffsetExtension.h"
#include "RegionPath/OffsetExt.h"
#include "RegionPath/PointConversion.h"
#include "RegionPath/StepRangeGeometry.h"
#include "RegionPath/StepRayScan.h"
#include "RegionPath/UtilFunctions.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Utility/ListPairExtension.h"
#include "VntLib/Utility/ListPointExtension.h"
#include "VntLib/Utility/PointExtension.h"

namespace qor {

namespace {

constexpr double kPolygonAxisTolerance = 1e-6;
constexpr double kShadowLength = 1e6;

bool onBackAxis(const Offset& p) {
    return std::abs(p.dx) < kPolygonAxisTolerance && p.dy < 0.0;
}

bool atCentre(const Offset& p) {
    return std::abs(p.dx) < kPolygonAxisTolerance && std::abs(p.dy) < kPolygonAxisTolerance;
}

// The far distances that put a point on entry k exactly where the outline of a free region puts
// the far distance of that entry. Whole millimetres move a point by at most half a millimetre
// along its ray, so only distances within one of its rounded length can; where both coordinates
// round, two neighbouring distances may give the same point.
std::vector<int> farsOnEntry(const IntPoint& point, int k, int totalSteps, int firstStep, int lastStep) {
    std::vector<int> fars;
    const int own = roundToInt(PointExtension::length(point));
    for (long long far = own - 1LL; far <= own + 1LL; ++far) {
        if (far >= 0 && far <= std::numeric_limits<int>::max() &&
            ListPairExtension::pointOf(static_cast<double>(far), k, totalSteps, firstStep, lastStep) == point) {
            fars.push_back(static_cast<int>(far));
        }
    }
    return fars;
}

// The far distance per entry of an outline made of ranges (as reading a free region from the
// sensor makes it), -1 on the entries without a vertex; none when the outline is not one, that
// is when a vertex other than the origin stands off every such place on the entry nearest its
// direction (drawn or taught outlines). Where a vertex allows two distances, the one that goes
// on from a neighbouring entry is taken, else the one nearer to the straight line through the
// nearest entries on either side that allow only one.
std::optional<std::vector<int>> rangesOfOutline(const std::vector<IntPoint>& points, int n, int totalSteps,
                                                int firstStep, int lastStep) {
    std::vector<int> onStep(static_cast<std::size_t>(n), -1);
    std::vector<std::pair<int, std::vector<int>>> undecided;
    bool any = false;
    for (const IntPoint& p : points) {
        if (p == IntPoint{}) {
            continue;
        }
        const double entry = std::round(ListPairExtension::entryOf(p, totalSteps, firstStep, lastStep));
        if (!(entry >= 0.0 && entry < n)) {
            return std::nullopt;
        }
        const int k = static_cast<int>(entry);
        std::vector<int> fars = farsOnEntry(p, k, totalSteps, firstStep, lastStep);
        if (fars.empty()) {
            return std::nullopt;
        }
        any = true;
        if (fars.size() == 1) {
            int& far = onStep[static_cast<std::size_t>(k)];
            far = std::max(far, fars.front());
        } else {
            undecided.emplace_back(k, std::move(fars));
        }
    }
    if (!any) {
        return std::nullopt;
    }
    for (const auto& [k, fars] : undecided) {
        // The nearest decided entries on either side, and the distance a straight line through
        // them gives this entry.
        int left = k - 1;
        while (left >= 0 && onStep[static_cast<std::size_t>(left)] < 0) --left;
        int right = k + 1;
        while (right < n && onStep[static_cast<std::size_t>(right)] < 0) ++right;
        const bool hasLeft = left >= 0;
        const bool hasRight = right < n;
        const double leftFar = hasLeft ? onStep[static_cast<std::size_t>(left)] : 0.0;
        const double rightFar = hasRight ? onStep[static_cast<std::size_t>(right)] : 0.0;
        double expected = 0.0;
        if (hasLeft && hasRight) {
            expected = leftFar + (rightFar - leftFar) * (k - left) / (right - left);
        } else if (hasLeft || hasRight) {
            expected = hasLeft ? leftFar : rightFar;
        }
        int chosen = fars.front();
        bool equalsNeighbour = false;
        for (const int far : fars) {
            const bool continues = (left == k - 1 && far == leftFar) || (right == k + 1 && far == rightFar);
            if (continues && !equalsNeighbour) {
                chosen = far;
                equalsNeighbour = true;
            } else if (!equalsNeighbour && (hasLeft || hasRight) && std::abs(far - expected) < std::abs(chosen - expected)) {
                chosen = far;
            }
        }
        int& far = onStep[static_cast<std::size_t>(k)];
        far = std::max(far, chosen);
    }
    return onStep;
}

bool isStructurallyEmpty(const RegionPath& path) {
    return path.operation() == RegionPath::Operation::none && path.contours().empty();
}

int placeOf(const std::vector<int>& positions, int position) {
    const auto it = std::find(positions.begin(), positions.end(), position);
    return it == positions.end() ? -1 : static_cast<int>(it - positions.begin());
}

// The points of a group the cut of a peak keeps: all but its shadows.
std::vector<Offset> pointsOutsideShadows(const std::vector<Offset>& groupPoints, const std::vector<int>& shadows,
                                         const std::vector<int>& groupPositions) {
    std::vector<Offset> remaining = groupPoints;
    for (int s : shadows) {
        const int place = placeOf(groupPositions, s);
        if (place < 0) {
            continue;
        }
        const auto it = std::find(remaining.begin(), remaining.end(), groupPoints[static_cast<std::size_t>(place)]);
        if (it != remaining.end()) {
            remaining.erase(it);
        }
    }
    return remaining;
}

// The same points bit for bit (a zero's sign included).
bool samePoints(const std::vector<Offset>& a, const std::vector<Offset>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Offset)) == 0);
}

}  // namespace

RegionPath PolygonPath::create(const std::vector<Offset>& vertices, Offset origin, FoldWedges foldWedges) {
    if (vertices.size() <= 2) {
        return {};
    }
    std::vector<Offset> relative;
    relative.reserve(vertices.size());
    for (const Offset& v : vertices) {
        relative.push_back(v - origin);
    }
    std::vector<Offset> points = ListOffsetExtension::sortAngle(relative, true);
    if (!checkValidRegion(points)) {
        return {};
    }
    points = removeInvalidPoint(points);
    if (origin == Offset{}) {
        return getAllPointConnectingPath(points);
    }
    return adjustConcaveRegion(points, getConvexHullVertices(points), origin, foldWedges);
}

bool PolygonPath::checkValidRegion(const std::vector<Offset>& points) {
    std::vector<Offset> copy = points;
    bool backAxisRemoved = false;
    for (std::size_t i = copy.size(); i-- > 0;) {
        if (onBackAxis(copy[i])) {
            copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(i));
            backAxisRemoved = true;
        } else if (atCentre(copy[i])) {
            copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return copy.size() >= 2 || (copy.size() == 1 && backAxisRemoved);
}

std::vector<Offset> PolygonPath::removeInvalidPoint(const std::vector<Offset>& points) {
    if (points.size() < 4) {
        return points;
    }
    std::vector<Offset> result;
    result.reserve(points.size());
    for (const Offset& p : points) {
        if (!onBackAxis(p)) {
            result.push_back(p);
        }
    }
    return result;
}

RegionPath PolygonPath::getAllPointConnectingPath(const std::vector<Offset>& points, Offset start, Offset shift,
                                                  bool noSplit) {
    if (points.empty()) {
        return {};
    }
    std::vector<double> angles;
    angles.reserve(points.size());
    for (const Offset& p : points) {
        angles.push_back(OffsetExt::changeRad0To2Pi(p));
    }
    const bool threePointException =
        points.size() == 3 && std::any_of(points.begin(), points.end(), [](const Offset& p) { return onBackAxis(p); });

    std::vector<RegionPath> subPaths;
    RegionPath current;
    current.moveTo(start);
    current.lineTo(points[0] + shift);
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!noSplit && !threePointException) {
            const bool skip = i == 1 && angles[1] == 0.0;
            if (!skip && angles[i] - angles[i - 1] >= kPi) {
                current.close();
                subPaths.push_back(std::move(current));
                current = RegionPath{};
                current.moveTo(start);
            }
        }
        current.lineTo(points[i] + shift);
    }
    current.close();
    subPaths.push_back(std::move(current));
    return mergePaths(std::move(subPaths));
}

std::vector<int> PolygonPath::getConvexHullVertices(const std::vector<Offset>& points) {
    // Pivot: the lowest point, the rightmost of equally low ones. The search starts beyond any
    // coordinate so that it finds a pivot wherever the points lie.
    double lowestY = std::numeric_limits<double>::infinity();
    std::vector<int> candidates;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].dy < lowestY) {
            lowestY = points[i].dy;
            candidates.assign(1, static_cast<int>(i));
        } else if (points[i].dy == lowestY) {
            candidates.push_back(static_cast<int>(i));
        }
    }
    int pivot = -1;
    if (candidates.size() == 1) {
        pivot = candidates.front();
    } else {
        double largestX = -std::numeric_limits<double>::infinity();
        for (int c : candidates) {
            if (points[c].dx > largestX) {
                largestX = points[c].dx;
                pivot = c;
            }
        }
    }
    if (pivot < 0) {
        return {};
    }

    std::vector<Offset> q;
    q.reserve(points.size());
    for (const Offset& p : points) {
        q.push_back(p - points[pivot]);
    }
    const std::vector<Offset> sorted = ListOffsetExtension::sortByAngle(q);
    std::vector<int> stack{pivot};
    for (std::size_t s = 0; s + 1 < sorted.size(); ++s) {
        const Offset& p = sorted[s];
        while (stack.size() >= 3) {
            const Offset& a = q[stack[stack.size() - 2]];
            const Offset& b = q[stack.back()];
            const double cross = (b.dx - a.dx) * (p.dy - a.dy) - (p.dx - a.dx) * (b.dy - a.dy);
            if (cross > 0.0) {
                break;
            }
            stack.pop_back();
        }
        const auto it = std::find(q.begin(), q.end(), p);
        if (it != q.end()) {
            stack.push_back(static_cast<int>(it - q.begin()));
        }
    }
    std::sort(stack.begin(), stack.end());
    stack.erase(std::unique(stack.begin(), stack.end()), stack.end());
    return stack;
}

RegionPath PolygonPath::adjustConcaveRegion(const std::vector<Offset>& points, const std::vector<int>& hull,
                                            Offset origin, FoldWedges foldWedges) {
    const int n = static_cast<int>(points.size());
    if (points.empty() || hull.empty()) {
        return getAllPointConnectingPath(points, origin, origin);
    }
    // The points surround the origin (their directions run on round its back)
    // when the gap from the last direction round to the first is below pi (the
    // same gap that splits a fan); only then does the run from the last point
    // back to the first close the fan. Otherwise that run would span the open
    // side and could cover the sensor.
    const double wrapGap =
        OffsetExt::changeRad0To2Pi(points.front()) + 2 * std::numbers::pi - OffsetExt::changeRad0To2Pi(points.back());
    const bool surrounds = wrapGap < std::numbers::pi;
    if (static_cast<int>(hull.size()) == n) {
        // Every point on the hull: the plain fan about the origin. The fan
        // ends at the last point; around the origin the run from there back
        // to the first point adds the wedge between them, which faces the
        // sensor when the origin lies ahead of it.
        RegionPath fan = getAllPointConnectingPath(points, origin, origin);
        if (!surrounds) {
            return fan;
        }
        return std::move(fan).united(getAllPointConnectingPath({points.back(), points.front()}, origin, origin));
    }
    std::vector<double> sensorAngles;
    sensorAngles.reserve(points.size());
    for (const Offset& p : points) {
        sensorAngles.push_back(OffsetExt::changeRad0To2Pi(p + origin));
    }
    const CircularList<Offset> circularPoints(points);
    const CircularList<double> angles(sensorAngles);

    const auto groups = devideToSubPolygon(hull, n, surrounds);
    const auto grouped = getGroupedPoints(groups, circularPoints);
    auto fans = getSubPaths(grouped, origin);
    const auto angleMaps = getIndexedAngleMap(groups, angles);

    std::vector<RegionPath> contributions;
    contributions.reserve(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<int>& byIndex = groups[g];
        if (byIndex.size() <= 2) {
            contributions.push_back(std::move(fans[g]));
            continue;
        }
        std::vector<std::pair<int, double>> table = angleMaps[g];
        std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        std::vector<int> byAngle;
        byAngle.reserve(table.size());
        for (const auto& entry : table) {
            byAngle.push_back(entry.first);
        }
        const std::vector<int> reversed(byIndex.rbegin(), byIndex.rend());
        if (byAngle == byIndex || byAngle == reversed) {
            contributions.push_back(std::move(fans[g]));
            continue;
        }

        // The group folds back as seen from the sensor: fill each fold with the peak's shadow.
        const auto pairs = findCrossPair(byAngle, byIndex);
        const auto ordered = getPeakAndShadow(pairs, grouped[g], byIndex, origin);
        const ShadowMap shadows = unifyShadows(ordered);
        // Each peak gives the fan with its shadow wedges, cut to the fan without the shadow
        // points; the group covers their union. (Uniting every result with those before it
        // first, as well, adds nothing to that union: those are in it already. It would only
        // nest each result in all the earlier ones, and a fold with many peaks would build a
        // path of millions of parts.)
        //
        // Peaks whose cuts keep the same points share one cut: (F u W1) n C united with
        // (F u W2) n C is (F u W1 u W2) n C. That holds point for point with boundaries too:
        // ranking outside < boundary < inside, locate takes the higher of two rankings for a
        // union and the lower for an intersection, and the higher of lower ones is the lower of
        // the higher ones. The held span along any line agrees as well (the spans of F u Wk all
        // hold the span of F, so they overlap). The cut is made the same way from the same
        // points (compared bit for bit), so it meets every line the same; the comb's teeth give
        // one combination per cut instead of one per tooth.
        struct SharedCut {
            std::vector<Offset> kept;
            std::vector<const std::pair<const int, std::vector<int>>*> peaks;
        };
        std::vector<SharedCut> cuts;
        for (const auto& entry : shadows) {
            if (entry.second.empty()) {
                continue;
            }
            std::vector<Offset> kept = pointsOutsideShadows(grouped[g], entry.second, byIndex);
            const auto same = foldWedges == FoldWedges::perPeak
                                  ? cuts.end()
                                  : std::find_if(cuts.begin(), cuts.end(),
                                                 [&kept](const SharedCut& cut) { return samePoints(cut.kept, kept); });
            if (same != cuts.end()) {
                same->peaks.push_back(&entry);
            } else {
                cuts.push_back(SharedCut{std::move(kept), {&entry}});
            }
        }
        std::vector<RegionPath> results;
        results.reserve(cuts.size());
        for (SharedCut& cut : cuts) {
            RegionPath withShadow = fans[g];
            for (const auto* peak : cut.peaks) {
                withShadow = addShadow(angles, peak->first, peak->second, std::move(withShadow));
            }
            RegionPath cutPath = getAllPointConnectingPath(cut.kept, origin, origin, true);
            results.push_back(std::move(withShadow).intersected(std::move(cutPath)));
        }
        contributions.push_back(mergePaths(std::move(results)));
    }
    return mergePaths(std::move(contributions));
}

std::vector<std::vector<int>> PolygonPath::devideToSubPolygon(const std::vector<int>& hull, int pointCount,
                                                              bool closeAround) {
    std::vector<std::vector<int>> groups;
    if (hull.empty() || pointCount <= 0) {
        return groups;
    }
    // Runs between successive hull vertices; the walk reaches the last point.
    std::vector<bool> inHull(static_cast<std::size_t>(pointCount), false);
    for (const int h : hull) {
        if (h >= 0 && h < pointCount) inHull[static_cast<std::size_t>(h)] = true;
    }
    std::vector<int> current;
    for (int i = hull.front(); i <= pointCount - 1; ++i) {
        current.push_back(i);
        if (inHull[static_cast<std::size_t>(i)] && current.size() > 1) {
            groups.push_back(current);
            current.assign(1, i);
        }
    }
    // With the last point on the hull the open run is dropped, unless the
    // points surround the origin and the run closes the fan.
    if (inHull[static_cast<std::size_t>(pointCount - 1)] && !closeAround) {
        return groups;
    }
    for (int i = pointCount; i <= pointCount + hull.front(); ++i) {
        current.push_back(i);
    }
    groups.push_back(current);
    return groups;
}

std::vector<std::vector<Offset>> PolygonPath::getGroupedPoints(const std::vector<std::vector<int>>& groups,
                                                               const CircularList<Offset>& points) {
    std::vector<std::vector<Offset>> result;
    result.reserve(groups.size());
    for (const auto& group : groups) {
        std::vector<Offset> groupPoints;
        groupPoints.reserve(group.size());
        for (int position : group) {
            groupPoints.push_back(points[position]);
        }
        result.push_back(std::move(groupPoints));
    }
    return result;
}

std::vector<RegionPath> PolygonPath::getSubPaths(const std::vector<std::vector<Offset>>& groupedPoints, Offset origin) {
    std::vector<RegionPath> result;
    result.reserve(groupedPoints.size());
    for (const auto& points : groupedPoints) {
        result.push_back(getAllPointConnectingPath(points, origin, origin));
    }
    return result;
}

std::vector<std::vector<std::pair<int, double>>> PolygonPath::getIndexedAngleMap(
    const std::vector<std::vector<int>>& groups, const CircularList<double>& angles) {
    std::vector<std::vector<std::pair<int, double>>> result;
    result.reserve(groups.size());
    for (const auto& group : groups) {
        std::vector<std::pair<int, double>> table;
        table.reserve(group.size());
        for (int position : group) {
            table.emplace_back(position, angles[position]);
        }
        result.push_back(std::move(table));
    }
    return result;
}

std::vector<std::pair<int, int>> PolygonPath::findCrossPair(const std::vector<int>& byAngle,
                                                            const std::vector<int>& byIndex) {
    std::vector<std::pair<int, int>> pairs;
    if (byAngle.empty() || byIndex.empty()) {
        return pairs;
    }
    auto standsAfter = [&byAngle](int u, int v) {
        const auto iu = std::find(byAngle.begin(), byAngle.end(), u);
        const auto iv = std::find(byAngle.begin(), byAngle.end(), v);
        return iu != byAngle.end() && iv != byAngle.end() && iv > iu;
    };
    const bool descending = byAngle.front() == byIndex.back() || byAngle.back() == byIndex.front();
    for (int u : byAngle) {
        if (descending) {
            for (int v = byIndex.back(); v >= u + 1; --v) {
                if (standsAfter(u, v)) {
                    pairs.emplace_back(u, v);
                }
            }
        } else {
            for (int v = byIndex.front(); v <= u - 1; ++v) {
                if (standsAfter(u, v)) {
                    pairs.emplace_back(v, u);
                }
            }
        }
    }
    return pairs;
}

std::vector<std::pair<int, int>> PolygonPath::getPeakAndShadow(const std::vector<std::pair<int, int>>& pairs,
                                                               const std::vector<Offset>& groupPoints,
                                                               const std::vector<int>& byIndex, Offset origin) {
    const double alpha = OffsetExt::changeRad0To2Pi(origin);
    auto sensorAngle = [&](int position) {
        const int place = placeOf(byIndex, position);
        return place < 0 ? 0.0 : OffsetExt::changeRad0To2Pi(groupPoints[static_cast<std::size_t>(place)] + origin);
    };
    std::vector<std::pair<int, int>> ordered;
    ordered.reserve(pairs.size());
    for (const auto& [a, b] : pairs) {
        const double da = std::abs(sensorAngle(a) - alpha);
        const double db = std::abs(sensorAngle(b) - alpha);
        ordered.push_back(da > db ? std::pair{a, b} : std::pair{b, a});
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return ordered;
}

PolygonPath::ShadowMap PolygonPath::unifyShadows(const std::vector<std::pair<int, int>>& orderedPairs) {
    ShadowMap shadows;
    for (const auto& [peak, shadow] : orderedPairs) {
        shadows[peak].push_back(shadow);
    }
    return shadows;
}

RegionPath PolygonPath::addShadow(const CircularList<double>& angles, int peak, const std::vector<int>& shadows,
                                  RegionPath path) {
    const double peakDirection = angles[peak] - kPi / 2.0;
    for (int s : shadows) {
        const double shadowDirection = angles[s] - kPi / 2.0;
        RegionPath wedge;
        wedge.moveTo({0.0, 0.0});
        wedge.lineTo({kShadowLength * std::cos(peakDirection), kShadowLength * std::sin(peakDirection)});
        wedge.lineTo({kShadowLength * std::cos(shadowDirection), kShadowLength * std::sin(shadowDirection)});
        wedge.close();
        path = std::move(path).united(std::move(wedge));
    }
    return path;
}

RegionPath PolygonPath::mergePaths(std::vector<RegionPath> paths) {
    RegionPath result;
    for (RegionPath& p : paths) {
        // Uniting with an empty path changes nothing; skip it to keep the combination shallow.
        result = isStructurallyEmpty(result) ? std::move(p) : std::move(result).united(std::move(p));
    }
    return result;
}

RangeList PolygonPath::parse(const VntInformation& information, const RegionPath& path,
                             const RegionPolygonRecord& polygon) {
    if (polygon.type() == RegionType::free) {
        return parseFree(polygon, information);
    }
    const StepRangeGeometry geometry(information);
    if (geometry.totalSteps() < 1 || polygon.vertexCount() < 3) {
        return geometry.emptyRanges();
    }
    const IntPoint originPoint = polygon.shiftOrigin();
    const Offset origin = toOffset(originPoint);
    const bool shifted = !(origin == Offset{});
    // The path of a shifted region is a fan about its origin: its sides from the origin to the
    // first and the last vertex (and any side of a split fan) run through the origin, so their
    // crossings with a step are only found with the origin among the vertices, as for a
    // rectangle.
    std::vector<IntPoint> vertices = polygon.vertices();
    if (shifted && std::find(vertices.begin(), vertices.end(), originPoint) == vertices.end()) {
        vertices.push_back(originPoint);
    }

    const std::vector<IntPoint> sorted = ListPointExtension::sortByAngle(vertices);
    std::vector<IntPoint> span = sorted;
    if (!shifted || PointExtension::angle(sorted[sorted.size() - 2]) > kPi / 2.0) {
        const auto zero = std::find(span.begin(), span.end(), IntPoint{});
        if (zero != span.end()) {
            span.erase(zero);
        }
    }
    // Whether the region holds the sensor takes its whole path, made again.
    const std::vector<Offset> drawn = toOffsets(polygon.vertices());
    return StepRayScan::scan(geometry, path, vertices, sorted, span, shifted,
                             [&drawn, origin] { return create(drawn, origin).contains({0.0, 0.0}); });
}

RangeList PolygonPath::parseFree(const RegionPolygonRecord& polygon, const VntInformation& information) {
    const StepRangeGeometry geometry(information);
    RangeList result = geometry.emptyRanges();
    const int n = geometry.entryCount();
    if (geometry.totalSteps() < 1 || n < 1) {
        return result;
    }
    const int maxR = geometry.maxRange();
    const auto guarded = [&](int far) {
        far = std::min(far, maxR);
        return far < geometry.rawMinRange() ? 0 : far;
    };

    // A region read from a sensor or a project file holds its ranges, and its outline was made
    // of them. While the outline is still that one, those ranges are what the screen shows, to
    // the millimetre; going back through the outline would lose what whole millimetres cannot
    // hold (a step's own millimetre, steps whose points coincide near the sensor).
    const RangeList& own = polygon.range();
    if (static_cast<int>(own.size()) == n && FreePoints::get(polygon, information) == polygon.vertices()) {
        for (std::size_t k = 0; k < own.size(); ++k) {
            const int far = guarded(own[k].second);
            result[k] = {polygon.isDetached() ? std::clamp(own[k].first, 0, far) : 0, far};
        }
        return result;
    }

    std::vector<IntPoint> points = polygon.vertices();
    const auto zero = std::find(points.begin(), points.end(), IntPoint{});
    if (zero != points.end()) {
        points.erase(zero);
    }
    const std::vector<IntPoint> sorted = ListPointExtension::sortByAngle(points);

    // An outline made of ranges (a project file or log written before the ranges travelled with
    // the outline) gives back the range of every step that kept a vertex; a vertex lies on its
    // step's ray only to the millimetre, and the neighbours of the step would miss the region's
    // first and last step and blur every jump.
    const std::optional<std::vector<int>> madeOfRanges =
        rangesOfOutline(points, n, information.areaTotalSteps(), information.areaFirstStep(),
                        information.areaLastStep());

    // One point per step: the region was read back from the sensor, whose far distances are its
    // vertices. Any other count is interpolated between the neighbours of each step, so that the
    // list never holds more entries than the area has steps.
    if (!madeOfRanges && static_cast<int>(sorted.size()) == n) {
        for (std::size_t k = 0; k < sorted.size(); ++k) {
            result[k] = {0, std::min(PointExtension::distance(sorted[k]), maxR)};
        }
        return result;
    }

    std::vector<double> sortedAngles;
    sortedAngles.reserve(sorted.size());
    for (const IntPoint& p : sorted) {
        sortedAngles.push_back(PointExtension::angle(p));
    }
    for (int k = 0; k < n; ++k) {
        if (madeOfRanges) {
            if (const int far = (*madeOfRanges)[static_cast<std::size_t>(k)]; far >= 0) {
                result[static_cast<std::size_t>(k)] = {0, guarded(far)};
                continue;
            }
        }
        const double theta = geometry.stepDegrees(k);
        const double thetaRad = theta * kPi / 180.0;
        if (std::abs(theta / 45.0 - std::round(theta / 45.0)) < 1e-6) {
            const int f = UtilFunctions::computeRange45nDeg(points, thetaRad, maxR);
            result[static_cast<std::size_t>(k)] = {0, f};
            if (f != 0) {
                continue;
            }
        }
        // The angles ascend: the last vertex at or before the step and the
        // first at or after it, found by halving.
        Offset previous;
        Offset next;
        const auto after = std::upper_bound(sortedAngles.begin(), sortedAngles.end(), thetaRad);
        if (after != sortedAngles.begin()) {
            previous = toOffset(sorted[static_cast<std::size_t>(after - sortedAngles.begin()) - 1]);
        }
        const auto atOrAfter = std::lower_bound(sortedAngles.begin(), sortedAngles.end(), thetaRad);
        if (atOrAfter != sortedAngles.end()) {
            next = toOffset(sorted[static_cast<std::size_t>(atOrAfter - sortedAngles.begin())]);
        }
        const Offset crossing = UtilFunctions::getIntersection(previous, next, geometry.rayEnd(theta));
        result[static_cast<std::size_t>(k)] = {0, guarded(roundToInt(crossing.distance()))};
    }
    return result;
}

}  // namespace qor
