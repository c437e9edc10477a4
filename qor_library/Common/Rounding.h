#pragma once

#include <cmath>
#include <cstdint>

namespace qor {

// Rounds to the nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
inline std::int64_t roundHalfAway(double value) {
    return static_cast<std::int64_t>(std::round(value));
}

inline int roundToInt(double value) {
    return static_cast<int>(std::round(value));
}

// Drops the fraction, towards zero (2.9 -> 2, -2.9 -> -2).
inline std::int64_t truncateTowardZero(double value) {
    return static_cast<std::int64_t>(std::trunc(value));
}

inline int truncateToInt(double value) {
    return static_cast<int>(std::trunc(value));
}

}  // namespace qor
