#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace qor {

// Rounds to the nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
inline std::int64_t roundHalfAway(double value) {
    return static_cast<std::int64_t>(std::round(value));
}

inline int roundToInt(double value) {
    return static_cast<int>(std::round(value));
}

// roundToInt for values that may come from outside input: beyond the int range
// the result saturates at its ends, and NaN gives 0 (no undefined conversion).
inline int roundToIntSaturating(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::round(value);
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// Drops the fraction, towards zero (2.9 -> 2, -2.9 -> -2).
inline std::int64_t truncateTowardZero(double value) {
    return static_cast<std::int64_t>(std::trunc(value));
}

inline int truncateToInt(double value) {
    return static_cast<int>(std::trunc(value));
}

}  // namespace qor
