#pragma once

#include <string>
#include <vector>

#include "Page/Model/SensorModelBase.h"

namespace app {

// Everything a model plug-in holds, built in the one order both plug-ins share:
// information, the system / layer / option groups with their definitions, the
// region items, the reference items. Texts come from the current language.
struct VntPluginParts {
    SensorBasicInformation info;
    qor::ParameterDefinitionList params;
    SettingContainersModel settings;
    std::vector<IntSettingItem> referenceSettings;
    qor::ParameterDefinitionList referenceParamDefs;
    qor::ParameterDefinitionList regionParamDefs;
    std::vector<IntSettingItem> regionParameters;

    // `withBluetooth` adds the Bluetooth signal item to the system group.
    static VntPluginParts make(const std::string& interfaces, const std::string& modelName, bool withBluetooth);
};

}  // namespace app
