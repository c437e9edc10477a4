#pragma once

#include "Page/Model/SensorModelBase.h"

namespace app {

struct VntPluginParts;

// A plug-in whose tables are built once from the shared parts; the models differ only in
// their interfaces text, name and Bluetooth items.
class VntPlugin : public SensorModelBase {
public:
    const SensorBasicInformation& information() const override { return _info; }
    const qor::ParameterDefinitionList& params() const override { return _params; }
    const SettingContainersModel& settings() const override { return _settings; }
    const std::vector<IntSettingItem>& referenceSettings() const override { return _referenceSettings; }
    const qor::ParameterDefinitionList& referenceParamDefs() const override { return _referenceParamDefs; }
    const qor::ParameterDefinitionList& regionParamDefs() const override { return _regionParamDefs; }
    const std::vector<IntSettingItem>& regionParameters() const override { return _regionParameters; }

protected:
    explicit VntPlugin(VntPluginParts parts);

private:
    const SensorBasicInformation _info;
    const qor::ParameterDefinitionList _params;
    const SettingContainersModel _settings;
    const std::vector<IntSettingItem> _referenceSettings;
    const qor::ParameterDefinitionList _referenceParamDefs;
    const qor::ParameterDefinitionList _regionParamDefs;
    const std::vector<IntSettingItem> _regionParameters;
};

}  // namespace app
