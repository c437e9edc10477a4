/*
 * Brings real and wide integer values into int coordinates and formats points as text.
 */
#include "VntLib/Utility/IntPoint.h"

#include <limits>

#include "Common/Rounding.h"

namespace qor {

int IntPoint::roundCoordinate(double value) { return roundToIntSaturating(value); }

// Clamps before the cast, so the cast cannot change the value: 2147483647 + 1, summed as long
// long, comes back as 2147483647.
int IntPoint::saturate(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

IntPoint IntPoint::rounded(double x, double y) {
    return {roundCoordinate(x), roundCoordinate(y)};
}

std::string IntPoint::toString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace qor
