/*
 * Assembles all tables of a model in one pass. The item factories are called in display order, and
 * each call both returns an item and appends its definition to the list passed in, which keeps
 * definitions and items in step. Sensor, region and reference parameters use separate lists, since
 * names such as "on_delay" occur in more than one of them. VntPlugin then takes over the finished
 * result.
 */
#include "Page/Model/VntPluginParts.h"

#include "Page/Model/RegionParameterSetting.h"
#include "Page/Model/VntLayerSettings.h"
#include "Page/Model/VntOptionSettings.h"
#include "Page/Model/VntSystemSettings.h"
#include "i18n/LocaleSettings.h"

namespace app {

VntPluginParts VntPluginParts::make(const std::string& interfaces, const std::string& modelName, bool withBluetooth) {
    const auto& vnt = LocaleSettings::instance().currentTranslations().vnt();

    // One list serves all three groups, so the definitions run through system, layer and option
    // without a break.
    std::vector<qor::ParameterDefinition> params;
    inputs::SettingContainerModel system{vnt.system().title(), {}};
    system.items.push_back(VntSystemSettings::invertOutputs(params));
    system.items.push_back(VntSystemSettings::referenceInputOn(params));
    system.items.push_back(VntSystemSettings::measMode(params, VntSystemSettings::measModeChoices()));
    // The item and its definition are added or left out together. Without Bluetooth there are 10
    // items, 4 system, 1 layer and 5 option; with it there are 11, and the definitions after this
    // one move down by a place.
    if (withBluetooth) system.items.push_back(VntSystemSettings::bluetoothSignalMode(params));
    system.items.push_back(VntSystemSettings::udpReplyAddr(params));

    inputs::SettingContainerModel layer{vnt.layer().title(), {}};
    layer.items.push_back(VntLayerSettings::layerMode(params));

    inputs::SettingContainerModel option{vnt.option().title(), {}};
    option.items.push_back(VntOptionSettings::rainFilter(params));
    option.items.push_back(VntOptionSettings::scanMedianFilter(params));
    option.items.push_back(VntOptionSettings::closeRangeSensitivity(params));
    option.items.push_back(VntOptionSettings::echoSelect(params));
    option.items.push_back(VntOptionSettings::scanSkipCount(params));

    std::vector<qor::ParameterDefinition> regionDefs;
    const RegionParameterItemOptions regionOptions{.isLabelVisible = false, .minWidth = 90};
    // Elements of a braced list are evaluated from left to right, so the definitions get the same
    // order as the items. Ordinary function arguments would not guarantee that.
    std::vector<IntSettingItem> regionItems{
        RegionParameterSetting::onDelay(regionDefs, regionOptions),
        RegionParameterSetting::offDelay(regionDefs, regionOptions),
        RegionParameterSetting::hysteresis(regionDefs),
        RegionParameterSetting::minimumDetectSize(regionDefs, regionOptions),
    };

    std::vector<qor::ParameterDefinition> referenceDefs;
    const RegionParameterItemOptions referenceOptions{.isLabelVisible = true, .minWidth = 60};
    // Same factories as for the regions, but with a list of their own and visible labels;
    // tolerance comes first and hysteresis is left out.
    std::vector<IntSettingItem> referenceItems{
        RegionParameterSetting::tolerance(referenceDefs),
        RegionParameterSetting::onDelay(referenceDefs, referenceOptions),
        RegionParameterSetting::offDelay(referenceDefs, referenceOptions),
        RegionParameterSetting::minimumDetectSize(referenceDefs, referenceOptions),
    };

    // The values are matched to the members by position. The three definition lists share one
    // type, as do the two item lists, so swapping two of them would still compile and mix up
    // region and reference data. The lists are moved only now, when no factory appends to them any
    // more.
    return VntPluginParts{
        SensorBasicInformation(interfaces, modelName),
        std::make_shared<const std::vector<qor::ParameterDefinition>>(std::move(params)),
        SettingContainersModel({std::move(system), std::move(layer), std::move(option)}),
        std::move(referenceItems),
        std::make_shared<const std::vector<qor::ParameterDefinition>>(std::move(referenceDefs)),
        std::make_shared<const std::vector<qor::ParameterDefinition>>(std::move(regionDefs)),
        std::move(regionItems),
    };
}

}  // namespace app
