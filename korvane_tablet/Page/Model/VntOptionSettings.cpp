/*
 * Builds the items of the option group: four drop-downs and one number input. Each factory appends
 * its parameter definition to the list it is given and uses the returned id for the item, so
 * definitions line up with items only if the caller keeps the items in call order. The finished
 * models are shared as const and keep the texts of the language current at the call.
 */
#include "Page/Model/VntOptionSettings.h"

#include <stdexcept>

#include "Page/Model/VntSettingsHelper.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace {
const auto& vntOptionSettingsTexts() { return LocaleSettings::instance().currentTranslations().vnt().option(); }
}  // namespace

std::shared_ptr<const inputs::SettingDropdownModel> VntOptionSettings::rainFilter(
    std::vector<qor::ParameterDefinition>& definitions) {
    const auto& texts = vntOptionSettingsTexts().rainFilterN();
    inputs::SettingDropdownModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "rain_filter_n", qor::ParameterType::unsignedHexadecimal, 1);
    f.label = texts.title();
    f.defaultValue = 0;
    // Only this item and echoSelect carry these processes; the other option items are built
    // without them.
    f.valueChangedProcesses = VntSettingsHelper::enabledOutsideWjMode();
    // The stored values skip 1: the second choice stores 2 and the third 3. Code that handles this
    // parameter must not take the list position for the value.
    f.items = VntSettingsHelper::choices(texts.items(), {0, 2, 3});
    return std::make_shared<const inputs::SettingDropdownModel>(std::move(f));
}

std::shared_ptr<const inputs::SettingDropdownModel> VntOptionSettings::scanMedianFilter(
    std::vector<qor::ParameterDefinition>& definitions) {
    const auto& texts = vntOptionSettingsTexts().scanMedianFilterValue();
    inputs::SettingDropdownModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "scanmedian_filter_value",
                                               qor::ParameterType::unsignedDecimal, 1);
    f.label = texts.title();
    f.defaultValue = 0;
    // Stored values again differ from positions: the choices store 0, 3 and 5.
    f.items = VntSettingsHelper::choices(texts.items(), {0, 3, 5});
    return std::make_shared<const inputs::SettingDropdownModel>(std::move(f));
}

std::shared_ptr<const inputs::SettingDropdownModel> VntOptionSettings::closeRangeSensitivity(
    std::vector<qor::ParameterDefinition>& definitions) {
    const auto& texts = vntOptionSettingsTexts().closeRangeSensitivity();
    inputs::SettingDropdownModel::Fields f;
    // The parameter name differs from the method name, so a search for the setting in parameter
    // data has to use "irg_filter_on".
    f.id = VntSettingsHelper::appendDefinition(definitions, "irg_filter_on", qor::ParameterType::binDigit, 1);
    f.label = texts.title();
    f.defaultValue = 0;
    f.items = VntSettingsHelper::choices(texts.items(), {0, 1});
    return std::make_shared<const inputs::SettingDropdownModel>(std::move(f));
}

std::shared_ptr<const inputs::SettingDropdownModel> VntOptionSettings::echoSelect(
    std::vector<qor::ParameterDefinition>& definitions) {
    const auto& texts = vntOptionSettingsTexts().echoSelect();
    inputs::SettingDropdownModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "echo_select", qor::ParameterType::binDigit, 1);
    f.label = texts.title();
    // The default is 1, which is the first entry because the values below are listed in descending
    // order. Sorting them to 0, 1 without reordering the translated texts would attach the texts
    // to the wrong values.
    f.defaultValue = 1;
    f.valueChangedProcesses = VntSettingsHelper::enabledOutsideWjMode();
    f.items = VntSettingsHelper::choices(texts.items(), {1, 0});
    return std::make_shared<const inputs::SettingDropdownModel>(std::move(f));
}

std::shared_ptr<const inputs::SettingNumericIntModel> VntOptionSettings::scanSkipCount(
    std::vector<qor::ParameterDefinition>& definitions) {
    const auto& texts = vntOptionSettingsTexts().scanSkipCount();
    // Both lists are fetched and checked before anything is appended, so a throw leaves the
    // caller's definitions unchanged. Two entries are the minimum because index 1 is read from
    // each list below.
    const QStringList messages = texts.messages();
    const QStringList explanation = texts.explanation();
    // The item uses the second variant of each text (the one that names the
    // interference reduction filter).
    if (messages.size() < 2 || explanation.size() < 2) {
        throw std::logic_error("msgTypeで指定された値に該当するメッセージが定義されていません");
    }
    inputs::SettingNumericIntModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "scan_skip_count", qor::ParameterType::unsignedHexadecimal,
                                               2);
    f.label = texts.title();
    // The explanation text takes the place of a unit beside the number.
    f.unit = explanation[1];
    f.defaultValue = 0;
    f.min = 0;
    f.max = 5;
    f.step = 1;
    // Copied into a local so that the lambda can hold it by value; the item lives on after this
    // function and its text references are gone.
    const QString message = messages[1];
    // Asks for no further operation after the write and only supplies a message: writing 0 gives
    // an empty text, writing 1 to 5 gives the message.
    f.valueWrittenProcess = inputs::OnValueWrittenProcess<inputs::SettingInt>{
        inputs::PostWriteOperation::none, VntSettingsHelper::kPostWriteWaitMilliseconds,
        [message](const inputs::SettingInt& value) { return value >= 1 ? message : QString(); }};
    return std::make_shared<const inputs::SettingNumericIntModel>(std::move(f));
}

}  // namespace app
