#pragma once

#include <memory>
#include <vector>

#include "SettingItem/Model/SettingDropdownModel.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"

namespace app {

// Item factories of the option group (see VntSystemSettings for the contract).
class VntOptionSettings {
public:
    static std::shared_ptr<const inputs::SettingDropdownModel> rainFilter(
        std::vector<qor::ParameterDefinition>& definitions);
    static std::shared_ptr<const inputs::SettingDropdownModel> scanMedianFilter(
        std::vector<qor::ParameterDefinition>& definitions);
    static std::shared_ptr<const inputs::SettingDropdownModel> closeRangeSensitivity(
        std::vector<qor::ParameterDefinition>& definitions);
    static std::shared_ptr<const inputs::SettingDropdownModel> echoSelect(
        std::vector<qor::ParameterDefinition>& definitions);
    // Throws std::logic_error when the text tree lacks the second message or
    // explanation of the scan skip count (cannot happen with the shipped texts).
    static std::shared_ptr<const inputs::SettingNumericIntModel> scanSkipCount(
        std::vector<qor::ParameterDefinition>& definitions);

    VntOptionSettings() = delete;
};

}  // namespace app
