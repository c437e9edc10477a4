/*
 * Gives the model item factories their common building steps: registering a parameter definition
 * under the item's id, turning texts and numbers into dropdown records, and tying an item to the
 * edited measurement mode.
 */
#include "Page/Model/VntSettingsHelper.h"

#include <algorithm>

namespace app {

QString VntSettingsHelper::appendDefinition(std::vector<qor::ParameterDefinition>& definitions, std::string name,
                                            qor::ParameterType type, int length) {
    definitions.push_back(qor::ParameterDefinition{std::move(name), type, length, qor::AccessType::user});
    // The name is read back from the stored definition because the parameter was moved from on the
    // line before and no longer holds it reliably.
    return QString::fromStdString(definitions.back().name);
}

std::vector<inputs::SelectItemRecord<inputs::SettingInt>> VntSettingsHelper::choices(
    const QStringList& labels, const std::vector<inputs::SettingInt>& values) {
    const std::size_t count = std::min(static_cast<std::size_t>(labels.size()), values.size());
    std::vector<inputs::SelectItemRecord<inputs::SettingInt>> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        records.push_back({labels[static_cast<qsizetype>(i)], values[i]});
    }
    return records;
}

std::vector<inputs::OnValueChangedProcess<inputs::SettingInt>> VntSettingsHelper::enabledOutsideWjMode() {
    return {{QStringLiteral("meas_mode"), [](const inputs::SettingInt& mode) { return mode != 0; }}};
}

}  // namespace app
