#pragma once

// Polygon regions whose paths are hard to draw and to cross with the steps: outlines of 30
// vertices (stars, a comb, a jagged outline), small concave outlines, and the origin shifts that
// put a region's origin ahead of, beside and behind the sensor. Vertices are absolute sensor
// coordinates (millimetres, y ahead), as a shifted region stores them.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "VntLib/Utility/IntPoint.h"

namespace qor::regioncases {

// count points alternating between the outer and the inner radius about `at`, at evenly spaced
// directions from fromDeg to toDeg.
inline std::vector<IntPoint> star(int count, double inner, double outer, double fromDeg, double toDeg, IntPoint at) {
    std::vector<IntPoint> points;
    for (int i = 0; i < count; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / (count - 1)) * 3.141592653589793 / 180.0;
        const double r = (i % 2 == 0) ? outer : inner;
        points.push_back(IntPoint::rounded(r * std::cos(a) + at.x, r * std::sin(a) + at.y));
    }
    return points;
}

struct NamedOutline {
    std::string name;
    std::vector<IntPoint> vertices;
};

// A star about the sensor, a comb, a star beside the sensor, a convex polygon, a jagged outline
// and a star with one vertex straight ahead; 30 vertices each.
inline std::vector<NamedOutline> thirtyVertexOutlines() {
    std::vector<NamedOutline> outlines;
    outlines.push_back({"star", star(30, 4000, 9000, 0, 348, {0, 0})});
    std::vector<IntPoint> comb;
    for (int i = 0; i < 28; ++i) {
        comb.push_back({-8000 + i * 16000 / 27, i % 2 == 0 ? 10000 : 4000});
    }
    comb.push_back({8000, 2000});
    comb.push_back({-8000, 2000});
    outlines.push_back({"comb", comb});
    outlines.push_back({"star beside the sensor", star(30, 2000, 4500, 0, 348, {5000, 9000})});
    outlines.push_back({"convex", star(30, 3000, 3000, 0, 348, {-6000, 12000})});
    std::vector<IntPoint> jagged;
    for (int i = 0; i < 30; ++i) {
        const double a = 2.0 * 3.141592653589793 * (i + (i * 7 % 5) / 10.0) / 30;
        const double r = 5000.0 * (0.4 + 0.6 * ((i * 13) % 7) / 6.0);
        jagged.push_back(IntPoint::rounded(2000 + r * std::cos(a), 10000 + r * std::sin(a)));
    }
    outlines.push_back({"jagged", jagged});
    std::vector<IntPoint> withVertexAhead = star(29, 2500, 4000, 0, 300, {0, 6000});
    withVertexAhead.push_back({0, 6000});
    outlines.push_back({"star with a vertex ahead", withVertexAhead});
    return outlines;
}

// The shifts (shiftX, shiftY) of the shifted regions; the origin is (-shiftY, shiftX).
inline std::vector<std::pair<int, int>> shifts() { return {{6000, 0}, {9000, -5000}, {3000, 4000}, {-2000, -1000}}; }

// Small concave outlines for a region whose origin is `origin`: an L and a U ahead of the
// sensor, and a square with a notch about the origin itself (the origin inside the region).
inline std::vector<NamedOutline> smallConcaveOutlines(IntPoint origin) {
    std::vector<IntPoint> notched;
    for (const IntPoint& p : std::vector<IntPoint>{
             {-3000, -3000}, {3000, -3000}, {3000, 3000}, {1000, 3000}, {1000, 1000}, {-1000, 1000}, {-1000, 3000}, {-3000, 3000}}) {
        notched.push_back({origin.x + p.x, origin.y + p.y});
    }
    return {{"L", {{-3000, 3000}, {3000, 3000}, {3000, 5000}, {-1000, 5000}, {-1000, 9000}, {-3000, 9000}}},
            {"U", {{-4000, 4000}, {4000, 4000}, {4000, 10000}, {2000, 10000}, {2000, 6000}, {-2000, 6000}, {-2000, 10000}, {-4000, 10000}}},
            {"notched square about its origin", notched}};
}

}  // namespace qor::regioncases
