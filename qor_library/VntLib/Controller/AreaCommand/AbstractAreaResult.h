#pragma once

#include <set>

namespace qor {

// What reading or writing one area layer gave: the region indices the sensor
// refused, and whether the operation ended there because the sensor went silent.
struct AbstractAreaResult {
    std::set<int> failedRegions{};
    bool isTimeout = false;
};

}  // namespace qor
