#pragma once

namespace app {

// One slot named by its area number and layer id.
struct AreaLayerPair {
    int area = 0;
    int layer = 0;

    bool operator==(const AreaLayerPair&) const = default;
    auto operator<=>(const AreaLayerPair&) const = default;
};

}  // namespace app
