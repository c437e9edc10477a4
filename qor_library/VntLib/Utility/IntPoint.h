#pragma once

#include <string>

namespace qor {

// A point of the sensor plane in whole millimetres: the sensor sits at (0, 0),
// +y is its front and +x its right. Plain value; compare with ==.
struct IntPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const IntPoint&, const IntPoint&) = default;

    // Sums and differences saturate at the int range instead of overflowing.
    IntPoint operator+(const IntPoint& other) const {
        return {saturate(static_cast<long long>(x) + other.x), saturate(static_cast<long long>(y) + other.y)};
    }
    IntPoint operator-(const IntPoint& other) const {
        return {saturate(static_cast<long long>(x) - other.x), saturate(static_cast<long long>(y) - other.y)};
    }

    // Each coordinate rounded to the nearest integer, halves away from zero.
    // Values beyond the int range saturate and NaN becomes 0, so no conversion
    // is ever undefined.
    static IntPoint rounded(double x, double y);
    static int roundCoordinate(double value);
    static int saturate(long long value);

    // "(x, y)"
    std::string toString() const;
};

}  // namespace qor
