#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace qor {

// Every conversion below takes values that may come from outside input (sensor
// information, area texts, files): beyond the range of the result type it
// saturates at the type's ends, and NaN gives 0, so no conversion is undefined.
template <class Integer>
Integer saturatingFromWhole(double whole) {
    if (std::isnan(whole)) return 0;
    // The limits as doubles: max() rounds up to a power of two, so >= catches it.
    if (whole >= static_cast<double>(std::numeric_limits<Integer>::max())) return std::numeric_limits<Integer>::max();
    if (whole <= static_cast<double>(std::numeric_limits<Integer>::min())) return std::numeric_limits<Integer>::min();
    return static_cast<Integer>(whole);
}

// Rounds to the nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
inline std::int64_t roundHalfAway(double value) { return saturatingFromWhole<std::int64_t>(std::round(value)); }

inline int roundToInt(double value) { return saturatingFromWhole<int>(std::round(value)); }

// The same as roundToInt; kept for the callers that name the saturation.
inline int roundToIntSaturating(double value) { return roundToInt(value); }

// Drops the fraction, towards zero (2.9 -> 2, -2.9 -> -2).
inline std::int64_t truncateTowardZero(double value) { return saturatingFromWhole<std::int64_t>(std::trunc(value)); }

inline int truncateToInt(double value) { return saturatingFromWhole<int>(std::trunc(value)); }

}  // namespace qor
