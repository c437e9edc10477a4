/*
 * Builds the setting items for region and reference parameters. Each factory appends a parameter
 * definition to the caller's list, takes the returned id for its item and hands out an immutable
 * shared model. The order of the calls therefore decides the order of the definitions. Labels come
 * from the translations current at the time of the call.
 */
#include "Page/Model/RegionParameterSetting.h"

#include "Page/Model/VntSettingsHelper.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace {

// Looked up anew on each call instead of being kept, so a factory uses the language that is
// current when it runs.
const auto& regionParameterSettingTexts() {
    return LocaleSettings::instance().currentTranslations().area().regionSetting().regions().parameter();
}

// Shared by the on and off delays, which differ only in parameter name and texts.
std::shared_ptr<const inputs::SettingNumericIntModel> regionParameterSettingDelay(
    std::vector<qor::ParameterDefinition>& definitions, const char* name, QString label, QString unit,
    RegionParameterItemOptions options) {
    inputs::SettingNumericIntModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, name, qor::ParameterType::unsignedHexadecimal, 3);
    f.label = std::move(label);
    f.unit = std::move(unit);
    f.isLabelVisible = options.isLabelVisible;
    f.defaultValue = 0;
    f.min = 0;
    f.max = 127;
    f.step = 1;
    // The limits and the default are stored values and the offset is added for display: the
    // default 0 appears as 1 and the maximum 127 as 128.
    f.offset = 1;
    f.width = options.minWidth;
    return std::make_shared<const inputs::SettingNumericIntModel>(std::move(f));
}

}  // namespace

std::shared_ptr<const inputs::SettingNumericIntModel> RegionParameterSetting::onDelay(
    std::vector<qor::ParameterDefinition>& definitions, RegionParameterItemOptions options) {
    const auto& texts = regionParameterSettingTexts().onDelay();
    return regionParameterSettingDelay(definitions, "on_delay", texts.title(), texts.unit(), options);
}

std::shared_ptr<const inputs::SettingNumericIntModel> RegionParameterSetting::offDelay(
    std::vector<qor::ParameterDefinition>& definitions, RegionParameterItemOptions options) {
    const auto& texts = regionParameterSettingTexts().offDelay();
    return regionParameterSettingDelay(definitions, "off_delay", texts.title(), texts.unit(), options);
}

std::shared_ptr<const inputs::SettingNumericIntModel> RegionParameterSetting::minimumDetectSize(
    std::vector<qor::ParameterDefinition>& definitions, RegionParameterItemOptions options) {
    inputs::SettingNumericIntModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "minimum_detect_size",
                                               qor::ParameterType::unsignedHexadecimal, 4);
    f.label = regionParameterSettingTexts().minDetectable().title();
    f.unit = QStringLiteral("mm");
    f.isLabelVisible = options.isLabelVisible;
    // The default lies on the step grid: counting by 10 from 0 reaches 30 and ends exactly at
    // 1000.
    f.defaultValue = 30;
    f.min = 0;
    f.max = 1000;
    f.step = 10;
    f.width = options.minWidth;
    return std::make_shared<const inputs::SettingNumericIntModel>(std::move(f));
}

std::shared_ptr<const inputs::SettingDropdownModel> RegionParameterSetting::hysteresis(
    std::vector<qor::ParameterDefinition>& definitions) {
    const auto& texts = regionParameterSettingTexts().hysteresis();
    inputs::SettingDropdownModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "hysteresis", qor::ParameterType::unsignedHexadecimal, 2);
    f.label = texts.title();
    // Fixed here because this factory takes no options, so a page cannot switch the label on
    // through them.
    f.isLabelVisible = false;
    f.defaultValue = 0;
    // These are the stored values, not positions in the list: the third choice stores 128, not 2.
    // Their order has to follow that of the translated texts.
    f.items = VntSettingsHelper::choices(texts.items(), {0, 64, 128});
    return std::make_shared<const inputs::SettingDropdownModel>(std::move(f));
}

// Takes no options, so label visibility and width keep the defaults of Fields. Unlike the other
// numeric items it does not start at 0: the range is 50 to 1000 mm.
std::shared_ptr<const inputs::SettingNumericIntModel> RegionParameterSetting::tolerance(
    std::vector<qor::ParameterDefinition>& definitions) {
    inputs::SettingNumericIntModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "tolerance", qor::ParameterType::unsignedHexadecimal, 4);
    f.label = regionParameterSettingTexts().tolerance().title();
    f.unit = QStringLiteral("mm");
    f.defaultValue = 100;
    f.min = 50;
    f.max = 1000;
    f.step = 10;
    return std::make_shared<const inputs::SettingNumericIntModel>(std::move(f));
}

}  // namespace app
