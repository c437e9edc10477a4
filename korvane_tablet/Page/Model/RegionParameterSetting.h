#pragma once

#include <memory>
#include <vector>

#include "SettingItem/Model/SettingDropdownModel.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"

namespace app {

// How a region or reference item is shown: with or without its label, and the
// minimum width of its input.
struct RegionParameterItemOptions {
    bool isLabelVisible = false;
    double minWidth = 60;
};

// Item factories of the region and reference parameters (see VntSystemSettings
// for the contract). The region page hides the labels and uses wider inputs;
// the reference page shows the labels.
class RegionParameterSetting {
public:
    // Stored 0..127, shown as 1..128 scans.
    static std::shared_ptr<const inputs::SettingNumericIntModel> onDelay(
        std::vector<qor::ParameterDefinition>& definitions, RegionParameterItemOptions options = {});
    static std::shared_ptr<const inputs::SettingNumericIntModel> offDelay(
        std::vector<qor::ParameterDefinition>& definitions, RegionParameterItemOptions options = {});
    static std::shared_ptr<const inputs::SettingNumericIntModel> minimumDetectSize(
        std::vector<qor::ParameterDefinition>& definitions, RegionParameterItemOptions options = {});
    // Label not shown.
    static std::shared_ptr<const inputs::SettingDropdownModel> hysteresis(
        std::vector<qor::ParameterDefinition>& definitions);
    // Label shown.
    static std::shared_ptr<const inputs::SettingNumericIntModel> tolerance(
        std::vector<qor::ParameterDefinition>& definitions);

    RegionParameterSetting() = delete;
};

}  // namespace app
