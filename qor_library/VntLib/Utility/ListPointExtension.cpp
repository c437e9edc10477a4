/*
 * Orders points by direction and finds their largest y or distance, leaving the measuring of
 * single points to PointExtension.
 */
#include "VntLib/Utility/ListPointExtension.h"

#include <algorithm>

#include "VntLib/Utility/PointExtension.h"

namespace qor {

std::vector<IntPoint> ListPointExtension::sortByAngle(const std::vector<IntPoint>& points) {
    std::vector<std::pair<double, IntPoint>> keyed;
    keyed.reserve(points.size());
    // Each angle is computed once and kept beside its point, so the sort compares stored keys.
    for (const auto& p : points) keyed.emplace_back(PointExtension::angle(p), p);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<IntPoint> sorted;
    sorted.reserve(points.size());
    for (const auto& k : keyed) sorted.push_back(k.second);
    // PointExtension::angle gives (0, 0) the angle π/2, which would leave it among the points
    // straight ahead. Only the first such point moves; further ones keep their sorted place.
    const auto origin = std::find(sorted.begin(), sorted.end(), IntPoint{0, 0});
    if (origin != sorted.end()) {
        sorted.erase(origin);
        sorted.push_back({0, 0});
    }
    return sorted;
}

std::optional<int> ListPointExtension::getMaxYValue(const std::vector<IntPoint>& points) {
    if (points.empty()) return std::nullopt;
    // Starting from the first point rather than 0 keeps all-negative lists right: -5 and -3 give
    // -3.
    int best = points.front().y;
    for (const auto& p : points) best = std::max(best, p.y);
    return best;
}

std::optional<int> ListPointExtension::getMaxDistance(const std::vector<IntPoint>& points) {
    if (points.empty()) return std::nullopt;
    int best = PointExtension::distance(points.front());
    for (const auto& p : points) best = std::max(best, PointExtension::distance(p));
    return best;
}

}  // namespace qor
