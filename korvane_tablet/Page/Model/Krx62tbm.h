#pragma once

#include "Page/Model/SensorModelBase.h"

namespace app {

struct VntPluginParts;

// The plug-in of the KRX-62TBM sensor, the Ethernet-only model.
class Krx62tbm final : public SensorModelBase {
public:
    Krx62tbm();

    const SensorBasicInformation& information() const override { return _info; }
    const qor::ParameterDefinitionList& params() const override { return _params; }
    const SettingContainersModel& settings() const override { return _settings; }
    const std::vector<IntSettingItem>& referenceSettings() const override { return _referenceSettings; }
    const qor::ParameterDefinitionList& referenceParamDefs() const override { return _referenceParamDefs; }
    const qor::ParameterDefinitionList& regionParamDefs() const override { return _regionParamDefs; }
    const std::vector<IntSettingItem>& regionParameters() const override { return _regionParameters; }

private:
    explicit Krx62tbm(VntPluginParts parts);

    const SensorBasicInformation _info;
    const qor::ParameterDefinitionList _params;
    const SettingContainersModel _settings;
    const std::vector<IntSettingItem> _referenceSettings;
    const qor::ParameterDefinitionList _referenceParamDefs;
    const qor::ParameterDefinitionList _regionParamDefs;
    const std::vector<IntSettingItem> _regionParameters;
};

}  // namespace app
