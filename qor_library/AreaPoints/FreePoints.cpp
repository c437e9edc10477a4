/*
 * Converts per-step ranges into an outline of distinct points that ends at the origin.
 */
#include "AreaPoints/FreePoints.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "VntLib/Utility/ListPairExtension.h"

namespace qor {

std::vector<IntPoint> FreePoints::get(const RegionRecord& region, int areaTotalSteps, int areaFirstStep,
                                      int areaLastStep) {
    const auto all = ListPairExtension::toXY(region.range(), areaTotalSteps, areaFirstStep, areaLastStep);
    std::vector<IntPoint> points;
    points.reserve(all.size() + 1);
    std::unordered_set<std::uint64_t> seen;
    for (const auto& p : all) {
        // Both coordinates share one 64-bit key; the cast through uint32 stops a negative y from
        // spreading its sign bits over the x half.
        const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
                                  static_cast<std::uint32_t>(p.y);
        if (seen.insert(key).second) points.push_back(p);
    }
    // With repeats gone at most one origin is left, so a single erase is enough.
    const auto origin = std::find(points.begin(), points.end(), IntPoint{0, 0});
    if (origin != points.end()) points.erase(origin);
    points.push_back({0, 0});
    return points;
}

}  // namespace qor
