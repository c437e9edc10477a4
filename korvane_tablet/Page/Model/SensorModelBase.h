#pragma once

#include <memory>
#include <vector>

#include "Page/Model/SensorBasicInformation.h"
#include "Page/Model/SettingContainersModel.h"
#include "SettingItem/Model/SettingItemModel.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"

namespace app {

// One integer setting item of a model (region and reference parameters).
using IntSettingItem = std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>>;

// What the program knows about one supported sensor model without asking the
// sensor. A plug-in builds all of its objects once, in its constructor, and
// never changes them; every getter returns the stored object itself.
class SensorModelBase {
public:
    virtual ~SensorModelBase() = default;

    // The model's built-in information.
    virtual const SensorBasicInformation& information() const = 0;
    // The sensor parameters, one per item of settings(), in item order.
    virtual const qor::ParameterDefinitionList& params() const = 0;
    // The sensor parameter items in their titled groups.
    virtual const SettingContainersModel& settings() const = 0;
    // The reference parameter items.
    virtual const std::vector<IntSettingItem>& referenceSettings() const = 0;
    // The reference parameter definitions, in item order.
    virtual const qor::ParameterDefinitionList& referenceParamDefs() const = 0;
    // The region parameter definitions, in item order.
    virtual const qor::ParameterDefinitionList& regionParamDefs() const = 0;
    // The region parameter items.
    virtual const std::vector<IntSettingItem>& regionParameters() const = 0;

protected:
    SensorModelBase() = default;
    SensorModelBase(const SensorModelBase&) = delete;
    SensorModelBase& operator=(const SensorModelBase&) = delete;
};

}  // namespace app
