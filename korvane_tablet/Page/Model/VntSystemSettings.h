#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QString>

#include "SettingItem/Model/SettingDropdownModel.h"
#include "SettingItem/Model/SettingIpFieldModel.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"

namespace app {

// Item factories of the system group. Each appends its parameter definition to
// `definitions` and returns the item whose id is that definition's name; texts
// come from the text tree of the current language.
class VntSystemSettings {
public:
    // A mode choice: its label and the message shown after it was written.
    using MeasModeChoice = std::pair<QString, QString>;

    static std::shared_ptr<const inputs::SettingDropdownModel> invertOutputs(
        std::vector<qor::ParameterDefinition>& definitions);
    static std::shared_ptr<const inputs::SettingDropdownModel> referenceInputOn(
        std::vector<qor::ParameterDefinition>& definitions);
    // The value of each choice is its position in `choices`.
    static std::shared_ptr<const inputs::SettingDropdownModel> measMode(
        std::vector<qor::ParameterDefinition>& definitions, const std::vector<MeasModeChoice>& choices);
    static std::shared_ptr<const inputs::SettingDropdownModel> bluetoothSignalMode(
        std::vector<qor::ParameterDefinition>& definitions);
    static std::shared_ptr<const inputs::SettingIpFieldModel> udpReplyAddr(
        std::vector<qor::ParameterDefinition>& definitions);

    // The mode choices of the current language: the labels of
    // vnt.system.measMode.items paired with the two area-judgement messages.
    static std::vector<MeasModeChoice> measModeChoices();

    VntSystemSettings() = delete;
};

}  // namespace app
