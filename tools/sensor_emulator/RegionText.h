#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace emulator {

// One region as the area commands carry it (the text after the address):
// on delay (3 hex), off delay (3 hex), hysteresis (2 hex), shift X and shift Y
// (optional sign, 4 hex each), the type letter, the shape part, ":", the range
// marker ("Y" shifted, "X" otherwise) and the ranges (near and far, 4 hex each,
// per step when shifted; the far distance alone otherwise). Lengths are
// millimetres (range resolution 1).
struct RegionText {
    using Point = std::pair<int, int>;  // x, y

    int onDelay = 0;
    int offDelay = 0;
    int hysteresis = 0;
    int shiftX = 0;
    int shiftY = 0;
    // "F" free, "P" polygon, "A" arc, "R" rectangle, "L" straight, "N" fan, "T" ratio.
    char type = 'P';
    // Polygon: its vertices; rectangle: its two opposite corners.
    std::vector<Point> points;
    // Arc: radius, start and end angle in thousandths of a degree.
    int radius = 0;
    int startAngle = 0;
    int endAngle = 0;
    // Straight, fan and ratio.
    int offset = 0;
    // Per step: near and far distance.
    std::vector<std::pair<int, int>> ranges;

    bool shifted() const { return shiftX != 0 || shiftY != 0; }
    std::string encode() const;
    // None when the text does not follow the layout.
    static std::optional<RegionText> decode(std::string_view text);
};

}  // namespace emulator
