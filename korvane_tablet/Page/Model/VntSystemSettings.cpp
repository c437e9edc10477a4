/*
 * Builds the dropdown and IP address items of the system group together with the parameter
 * definitions behind them. Each factory follows the same path: it appends a definition to the
 * caller's list, takes the returned name as the item id, fills a Fields object and moves that into
 * a shared, immutable model. Calling a factory twice with one list leaves two definitions of the
 * same name there. The mode dropdown needs its choices prepared first, normally by
 * measModeChoices().
 */
#include "Page/Model/VntSystemSettings.h"

#include "Page/Model/VntSettingsHelper.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace {
// Looked up on every call rather than kept, so a factory run after a language change picks up the
// new texts.
const Translations& vntSystemSettingsTexts() { return LocaleSettings::instance().currentTranslations(); }
}  // namespace

std::shared_ptr<const inputs::SettingDropdownModel> VntSystemSettings::invertOutputs(
    std::vector<qor::ParameterDefinition>& definitions) {
    const auto& texts = vntSystemSettingsTexts().vnt().system().invertOutputs();
    inputs::SettingDropdownModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "invert_outputs", qor::ParameterType::binDigit, 1);
    f.label = texts.title();
    f.defaultValue = 0;
    f.valueChangedProcesses = VntSettingsHelper::enabledOutsideWjMode();
    f.items = VntSettingsHelper::choices(texts.items(), {0, 1});
    return std::make_shared<const inputs::SettingDropdownModel>(std::move(f));
}

std::shared_ptr<const inputs::SettingDropdownModel> VntSystemSettings::referenceInputOn(
    std::vector<qor::ParameterDefinition>& definitions) {
    const auto& texts = vntSystemSettingsTexts().vnt().system().referenceInput();
    inputs::SettingDropdownModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "reference_input_on", qor::ParameterType::binDigit, 1);
    f.label = texts.title();
    f.defaultValue = 0;
    f.valueChangedProcesses = VntSettingsHelper::enabledOutsideWjMode();
    // The values run opposite to those of invertOutputs: the first label stands for 1 and the
    // second for 0, so the default of 0 selects the second label. Reordering the translated labels
    // would swap the meaning.
    f.items = VntSettingsHelper::choices(texts.items(), {1, 0});
    return std::make_shared<const inputs::SettingDropdownModel>(std::move(f));
}

std::vector<VntSystemSettings::MeasModeChoice> VntSystemSettings::measModeChoices() {
    const auto& texts = vntSystemSettingsTexts().vnt().system().measMode();
    const QStringList labels = texts.items();
    const QStringList messages{texts.messages().areaDisabled(), texts.messages().areaEnabled()};
    std::vector<MeasModeChoice> choices;
    // Stops at the shorter list, so there are at most two choices: three labels with these two
    // messages still give two.
    for (qsizetype i = 0; i < labels.size() && i < messages.size(); ++i) choices.emplace_back(labels[i], messages[i]);
    return choices;
}

std::shared_ptr<const inputs::SettingDropdownModel> VntSystemSettings::measMode(
    std::vector<qor::ParameterDefinition>& definitions, const std::vector<MeasModeChoice>& choices) {
    inputs::SettingDropdownModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "meas_mode", qor::ParameterType::unsignedDecimal, 1);
    f.label = vntSystemSettingsTexts().vnt().system().measMode().title();
    f.defaultValue = 1;
    QStringList messages;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // The position becomes the value written to the sensor, so the order of the choices
        // matters: the first is 0, the second is 1, and the default of 1 selects the second.
        f.items.push_back({choices[i].first, static_cast<inputs::SettingInt>(i)});
        messages.append(choices[i].second);
    }
    f.valueWrittenProcess = inputs::OnValueWrittenProcess<inputs::SettingInt>{
        inputs::PostWriteOperation::rebootAndReconnect, VntSettingsHelper::kPostWriteWaitMilliseconds,
        [messages](const inputs::SettingInt& value) {
            // The list is captured by copy because this function runs long after the factory
            // returned. With two messages, 0 and 1 give a text, while -1 or 2 gives an empty
            // string instead of an index out of range.
            if (value < 0 || value >= messages.size()) return QString();
            return messages[static_cast<qsizetype>(value)];
        }};
    return std::make_shared<const inputs::SettingDropdownModel>(std::move(f));
}

std::shared_ptr<const inputs::SettingDropdownModel> VntSystemSettings::bluetoothSignalMode(
    std::vector<qor::ParameterDefinition>& definitions) {
    const auto& texts = vntSystemSettingsTexts().vnt().system().bluetoothSignalMode();
    inputs::SettingDropdownModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "bluetooth_signal_mode",
                                               qor::ParameterType::unsignedDecimal, 1);
    // The name of the technology, the same in every language.
    f.label = QStringLiteral("Bluetooth");
    f.defaultValue = 1;
    f.order = -1;
    f.items = VntSettingsHelper::choices(texts.items(), {0, 1, 2});
    const QStringList messages = texts.messages();
    // One message serves all three values. The check is needed because first() must not be called
    // on an empty list; without a message the text stays empty.
    const QString message = messages.isEmpty() ? QString() : messages.first();
    f.valueWrittenProcess = inputs::OnValueWrittenProcess<inputs::SettingInt>{
        inputs::PostWriteOperation::none, VntSettingsHelper::kPostWriteWaitMilliseconds,
        [message](const inputs::SettingInt&) { return message; }};
    return std::make_shared<const inputs::SettingDropdownModel>(std::move(f));
}

std::shared_ptr<const inputs::SettingIpFieldModel> VntSystemSettings::udpReplyAddr(
    std::vector<qor::ParameterDefinition>& definitions) {
    inputs::SettingIpFieldModel::Fields f;
    f.id = VntSettingsHelper::appendDefinition(definitions, "udp_reply_addr", qor::ParameterType::asciiString, 12);
    f.label = vntSystemSettingsTexts().vnt().system().udpReplyAddr().title();
    // The four octets are padded to three digits and joined without dots, which fills exactly the
    // 12 characters of the definition.
    f.defaultValue = QStringLiteral("192168000100");
    f.formatType = inputs::IpFormatType::zeroPadding;
    return std::make_shared<const inputs::SettingIpFieldModel>(std::move(f));
}

}  // namespace app
