/*
 * Builds the layer mode drop-down and appends its parameter definition to the caller's list, so
 * the call order fixes the definition's place.
 */
#include "Page/Model/VntLayerSettings.h"

#include "Page/Model/VntSettingsHelper.h"
#include "i18n/LocaleSettings.h"

namespace app {

std::shared_ptr<const inputs::SettingDropdownModel> VntLayerSettings::layerMode(
    std::vector<qor::ParameterDefinition>& definitions) {
    const auto& texts = LocaleSettings::instance().currentTranslations().vnt().layer().layerMode();
    inputs::SettingDropdownModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "layer_mode", qor::ParameterType::unsignedDecimal, 1);
    f.label = texts.title();
    f.defaultValue = 0;
    // The stored values equal the positions here, 0 to 3, and the default 0 is the first of them.
    f.items = VntSettingsHelper::choices(texts.items(), {0, 1, 2, 3});
    return std::make_shared<const inputs::SettingDropdownModel>(std::move(f));
}

}  // namespace app
