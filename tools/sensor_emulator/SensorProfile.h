#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SensorModelKind.h"

namespace emulator {

// Which sensor the default emulated sensor is: its model, its area geometry and
// whether it already holds a configuration. Used by the command line of
// sensor-emulator and by tests.
struct SensorProfile {
    // The area geometry of the sensor.
    enum class Layout {
        threeLayer,   // 3 layers, 2 areas, 5 regions per layer, no laser-off area
        singleLayer,  // 1 layer, 32 areas (area 0 laser-off), 3 regions
    };

    SensorModelKind model = SensorModelKind::krx62tbn;
    Layout layout = Layout::threeLayer;
    // The sensor already holds regions of every type (some shifted), sensor,
    // region and reference parameters that are not the defaults, and a
    // reference area; otherwise it holds empty areas and the defaults.
    bool populated = false;

    int layers() const { return layout == Layout::threeLayer ? 3 : 1; }
    int areas() const { return layout == Layout::threeLayer ? 2 : 32; }
    int regions() const { return layout == Layout::threeLayer ? 5 : 3; }
    bool multiLayer() const { return layout == Layout::threeLayer; }
    bool laserOffArea() const { return layout == Layout::singleLayer; }

    // "three-layer" / "single-layer"; none for any other text.
    static std::optional<Layout> layoutFromName(std::string_view name);
    static std::string layoutName(Layout layout);
    // For example "KRX-62TBM single-layer populated".
    std::string name() const;

    // Every model with every layout, populated.
    static std::vector<SensorProfile> populatedProfiles();
};

}  // namespace emulator
