#pragma once

#include <memory>
#include <vector>

#include "SettingItem/Model/SettingDropdownModel.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"

namespace app {

// Item factory of the layer group (see VntSystemSettings for the contract).
class VntLayerSettings {
public:
    static std::shared_ptr<const inputs::SettingDropdownModel> layerMode(
        std::vector<qor::ParameterDefinition>& definitions);

    VntLayerSettings() = delete;
};

}  // namespace app
