/*
 * Thins a vertex list in stages: duplicates go first, then a best-first split selection caps the
 * count, then an angle pass removes nearly straight points. decimatePoints runs the last two on an
 * angle-sorted copy and uses their result merely as a set for filtering its own unsorted list,
 * which is how the input order survives. The functions are static and share no state, so the two
 * passes can also be called alone.
 */
#include "RegionPath/AdjustData.h"

#include <algorithm>
#include <cmath>

#include "VntLib/Utility/ListPointExtension.h"

namespace qor {

std::vector<IntPoint> AdjustData::decimatePoints(const std::vector<IntPoint>& points) {
    if (points.size() < kFewestReduced) {
        return points;
    }
    std::vector<IntPoint> unique;
    unique.reserve(points.size());
    for (const IntPoint& p : points) {
        if (std::find(unique.begin(), unique.end(), p) == unique.end()) {
            unique.push_back(p);
        }
    }
    // Tested again because removing duplicates can bring a long list under the limit; such a list
    // skips both reducing passes.
    if (unique.size() < kFewestReduced) {
        return unique;
    }
    const std::vector<IntPoint> sorted = ListPointExtension::sortByAngle(unique);
    const std::vector<IntPoint> reduced = decimateByAngle(decimateByRDP(sorted));
    std::vector<IntPoint> result;
    result.reserve(reduced.size());
    for (const IntPoint& p : unique) {
        if (std::find(reduced.begin(), reduced.end(), p) != reduced.end()) {
            result.push_back(p);
        }
    }
    return result;
}

std::vector<IntPoint> AdjustData::decimateByRDP(const std::vector<IntPoint>& points) {
    const int n = static_cast<int>(points.size());
    if (n < 3) {
        return points;
    }
    // Keyed by index in the input, so points found in order of distance come out in list order.
    // Both end points are in from the start and count towards the limit, which leaves room for 27
    // more.
    std::map<int, IntPoint> kept{{0, points.front()}, {n - 1, points.back()}};
    std::vector<PointInfo> candidates;
    int c = 0;
    int a = n - 1;
    int b = n - 1;
    while (kept.size() < kMostKept && c != b) {
        // The last split point a divides the range c to b in two, and each half offers its
        // farthest point. On the first pass a equals b, so the second search covers nothing and
        // offers distance 0.
        candidates.push_back(_searchFarthestPoint(points, c, a));
        candidates.push_back(_searchFarthestPoint(points, a, b));
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const PointInfo& x, const PointInfo& y) { return x.distance < y.distance; });
        // The sort is ascending and stable, so the farthest candidate is at the back, and among
        // equal distances the one added last wins. Unused candidates stay in the list and compete
        // with later, smaller ranges.
        const PointInfo best = candidates.back();
        candidates.pop_back();
        if (best.distance <= 0.0) {
            // Every remaining point lies on the line of its range: nothing is left to select.
            break;
        }
        kept[best.index] = points[static_cast<std::size_t>(best.index)];
        c = best.start;
        b = best.end;
        a = best.index;
    }
    return _sortMapByKey(kept);
}

std::vector<IntPoint> AdjustData::decimateByAngle(const std::vector<IntPoint>& points) {
    if (points.size() < 3) {
        return points;
    }
    std::vector<IntPoint> result{points.front()};
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        // Neighbours come from the input, not from the result, so a dropped point still counts as
        // the neighbour of the next one.
        const IntPoint& a = points[i - 1];
        const IntPoint& p = points[i];
        const IntPoint& b = points[i + 1];
        auto squared = [](const IntPoint& u, const IntPoint& v) {
            const double dx = static_cast<double>(u.x) - v.x;
            const double dy = static_cast<double>(u.y) - v.y;
            return dx * dx + dy * dy;
        };
        const double pa2 = squared(p, a);
        const double pb2 = squared(p, b);
        const double ab2 = squared(a, b);
        // Law of cosines for the angle at p. With a = (0,0), p = (10,0), b = (20,0) the ratio is
        // (100 + 100 - 400) / 200 = -1, the angle is pi and p is dropped. A neighbour equal to p
        // gives 0 / 0, hence the NaN test.
        const double angle = std::acos((pa2 + pb2 - ab2) / (2.0 * std::sqrt(pa2) * std::sqrt(pb2)));
        if (std::isnan(angle) || angle >= kStraightAngle) {
            continue;
        }
        result.push_back(p);
    }
    result.push_back(points.back());
    return result;
}

double AdjustData::getPerpendicularDistance(const IntPoint& p, const IntPoint& a, const IntPoint& b) {
    if (a == b) {
        return 0.0;
    }
    const double ax = a.x;
    const double ay = a.y;
    const double bx = b.x;
    const double by = b.y;
    // Twice the area of the triangle a, b, p; divided by the base it gives the height. For p =
    // (3,4), a = (0,0), b = (10,0) that is 40 / 10 = 4.
    const double numerator = std::abs((by - ay) * p.x - (bx - ax) * p.y + bx * ay - by * ax);
    return numerator / std::hypot(bx - ax, by - ay);
}

PointInfo AdjustData::_searchFarthestPoint(const std::vector<IntPoint>& points, int start, int end) {
    PointInfo info{0.0, start, start, end};
    for (int i = start; i < end; ++i) {
        const double d = getPerpendicularDistance(points[static_cast<std::size_t>(i)],
                                                  points[static_cast<std::size_t>(start)],
                                                  points[static_cast<std::size_t>(end)]);
        // Strictly greater, so the first of several equally far points is chosen, and a range
        // without any deviation reports distance 0 at its start.
        if (d > info.distance) {
            info.distance = d;
            info.index = i;
        }
    }
    return info;
}

std::vector<IntPoint> AdjustData::_sortMapByKey(const std::map<int, IntPoint>& kept) {
    std::vector<IntPoint> result;
    result.reserve(kept.size());
    for (const auto& [index, point] : kept) {
        result.push_back(point);
    }
    return result;
}

}  // namespace qor
