#pragma once

#include <cmath>

namespace qor {

// A real point or displacement in the sensor plane, millimetres (x to the right, y forward).
struct Offset {
    double dx = 0.0;
    double dy = 0.0;

    constexpr Offset() = default;
    constexpr Offset(double x, double y) : dx(x), dy(y) {}

    double distance() const { return std::sqrt(dx * dx + dy * dy); }
    double distanceSquared() const { return dx * dx + dy * dy; }

    friend constexpr Offset operator+(Offset a, Offset b) { return {a.dx + b.dx, a.dy + b.dy}; }
    friend constexpr Offset operator-(Offset a, Offset b) { return {a.dx - b.dx, a.dy - b.dy}; }
    friend constexpr Offset operator-(Offset a) { return {-a.dx, -a.dy}; }
    friend constexpr Offset operator*(Offset a, double f) { return {a.dx * f, a.dy * f}; }
    friend constexpr Offset operator*(double f, Offset a) { return {a.dx * f, a.dy * f}; }
    friend constexpr bool operator==(Offset a, Offset b) { return a.dx == b.dx && a.dy == b.dy; }
};

}  // namespace qor
