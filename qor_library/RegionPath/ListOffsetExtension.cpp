/*
 * Orders offsets around the origin and picks single ones out of a list. Both public sorts share
 * one helper and differ in the angle function they hand it and in where the origin ends up. Each
 * sorts first and then looks for a point near the origin, because such a point has no meaningful
 * direction and its sorted place says nothing.
 */
#include "RegionPath/ListOffsetExtension.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "RegionPath/OffsetExt.h"

namespace qor {

namespace {

constexpr double kOriginTolerance = 1e-4;

struct Keyed {
    Offset offset;
    double angle;
    double distance;
};

template <typename AngleOf>
std::vector<Offset> sortedByAngleFarFirst(const std::vector<Offset>& offsets, AngleOf angleOf) {
    // Angle and distance are computed once per offset and kept beside it, so the comparator works
    // on fixed values.
    std::vector<Keyed> keyed;
    keyed.reserve(offsets.size());
    for (const Offset& o : offsets) {
        keyed.push_back({o, angleOf(o), o.distance()});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Angles are compared exactly; a tolerance here could make a equal b and b equal c but not
        // a equal c, which std::stable_sort does not allow.
        if (a.angle != b.angle) {
            return a.angle < b.angle;
        }
        return a.distance > b.distance;
    });
    std::vector<Offset> result;
    result.reserve(keyed.size());
    for (const Keyed& k : keyed) {
        result.push_back(k.offset);
    }
    return result;
}

}  // namespace

int ListOffsetExtension::indexOfWithTol(const std::vector<Offset>& offsets) {
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (std::abs(offsets[i].dx) < kOriginTolerance && std::abs(offsets[i].dy) < kOriginTolerance) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<Offset> ListOffsetExtension::sortByAngle(const std::vector<Offset>& offsets) {
    std::vector<Offset> sorted = sortedByAngleFarFirst(offsets, [](Offset o) { return OffsetExt::angle(o); });
    const int zero = indexOfWithTol(sorted);
    if (zero >= 0) {
        // Only this one entry is replaced. A second offset near the origin stays where its angle
        // put it, and the list keeps its length.
        sorted.erase(sorted.begin() + zero);
        sorted.push_back(Offset{});
    }
    return sorted;
}

std::vector<Offset> ListOffsetExtension::sortAngle(const std::vector<Offset>& offsets, bool isZeroSetLast) {
    std::vector<Offset> sorted =
        sortedByAngleFarFirst(offsets, [](Offset o) { return OffsetExt::changeRad0To2Pi(o); });
    const int zero = indexOfWithTol(sorted);
    if (zero >= 0) {
        sorted.erase(sorted.begin() + zero);
        if (isZeroSetLast) {
            sorted.push_back(Offset{});
        } else {
            sorted.insert(sorted.begin(), Offset{});
        }
    }
    return sorted;
}

std::vector<double> ListOffsetExtension::distance(const std::vector<Offset>& offsets) {
    std::vector<double> result;
    result.reserve(offsets.size());
    for (const Offset& o : offsets) {
        result.push_back(o.distance());
    }
    return result;
}

std::vector<int> ListOffsetExtension::getQuadrants(const std::vector<Offset>& offsets) {
    std::vector<int> result;
    for (const Offset& o : offsets) {
        const int q = OffsetExt::quadrant(o);
        // A linear search is enough, since the result can hold at most the four quadrant numbers.
        if (std::find(result.begin(), result.end(), q) == result.end()) {
            result.push_back(q);
        }
    }
    return result;
}

Offset ListOffsetExtension::getBiggestYValue(const std::vector<Offset>& offsets) {
    if (offsets.empty()) {
        throw std::invalid_argument("getBiggestYValue needs at least one offset.");
    }
    Offset best = offsets.front();
    for (const Offset& o : offsets) {
        if (o.dy > best.dy) {
            best = o;
        }
    }
    return best;
}

Offset ListOffsetExtension::getLongestDistance(const std::vector<Offset>& offsets) {
    Offset best{};
    // Starts below any real distance, so even an offset at distance 0 replaces the initial value.
    double bestDistance = -1.0;
    for (const Offset& o : offsets) {
        const double d = o.distance();
        if (d > bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

}  // namespace qor
