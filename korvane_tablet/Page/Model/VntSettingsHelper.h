#pragma once

#include <string>
#include <vector>

#include <QStringList>

#include "SettingItem/Model/OnValueChangedProcess.h"
#include "SettingItem/Model/SelectItemRecord.h"
#include "SettingItem/Model/SettingValueType.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"

namespace app {

// What the item factories of the model plug-ins share.
class VntSettingsHelper {
public:
    // Appends a user-access definition and returns its name as the item id.
    static QString appendDefinition(std::vector<qor::ParameterDefinition>& definitions, std::string name,
                                    qor::ParameterType type, int length);

    // Choices pairing the labels with the values, position by position; extra
    // labels or values are left out.
    static std::vector<inputs::SelectItemRecord<inputs::SettingInt>> choices(
        const QStringList& labels, const std::vector<inputs::SettingInt>& values);

    // Enabled only while "meas_mode" is edited to a value other than 0.
    static std::vector<inputs::OnValueChangedProcess<inputs::SettingInt>> enabledOutsideWjMode();

    // Milliseconds the writer waits before a reconnect.
    static constexpr int kPostWriteWaitMilliseconds = 10000;

    VntSettingsHelper() = delete;
};

}  // namespace app
