/*
 * Turns a profile's layout into its command-line word and back, and builds the profile's printed
 * name and the populated set from the same values.
 */
#include "SensorProfile.h"

#include "DefaultSensor.h"

namespace emulator {

std::optional<SensorProfile::Layout> SensorProfile::layoutFromName(std::string_view name) {
    if (name == "three-layer") return Layout::threeLayer;
    if (name == "single-layer") return Layout::singleLayer;
    return std::nullopt;
}

std::string SensorProfile::layoutName(Layout layout) {
    // A value other than threeLayer comes out as "single-layer", so a third layout would need its
    // own case here.
    return layout == Layout::threeLayer ? "three-layer" : "single-layer";
}

std::string SensorProfile::name() const {
    return DefaultSensor::modelName(model) + " " + layoutName(layout) + (populated ? " populated" : "");
}

std::vector<SensorProfile> SensorProfile::populatedProfiles() {
    std::vector<SensorProfile> profiles;
    for (const auto layout : {Layout::singleLayer, Layout::threeLayer}) {
        for (const auto model : {SensorModelKind::krx62tbm, SensorModelKind::krx62tbn}) {
            // The layout loop is the outer one, giving single-layer TBM, single-layer TBN,
            // three-layer TBM, three-layer TBN.
            profiles.push_back({model, layout, true});
        }
    }
    return profiles;
}

}  // namespace emulator
