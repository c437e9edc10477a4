#pragma once

#include <compare>

namespace qor {

// One area layer that the sensor reported as not taken by a commit.
struct FailedArea {
    int area = 0;
    int layer = 0;

    auto operator<=>(const FailedArea&) const = default;
};

}  // namespace qor
