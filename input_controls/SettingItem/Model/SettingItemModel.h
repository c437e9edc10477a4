/*
 * Adds to the untyped base the parts of a setting that depend on its value type: the default and
 * the optional rules for changes and writes. The public constructor unpacks Fields and delegates
 * to the protected one, which derived models call directly because they have a wider Fields of
 * their own. The data members are const, so a model is complete once it is built.
 */
#pragma once

#include <optional>
#include <vector>

#include "SettingItem/Model/OnValueChangedProcess.h"
#include "SettingItem/Model/OnValueWrittenProcess.h"
#include "SettingItem/Model/SettingItemModelBase.h"

namespace inputs {

// A setting of value type T (SettingInt, double or QString).
template <class T>
class SettingItemModel : public SettingItemModelBase {
public:
    struct Fields {
        QString id;
        QString label;
        QString unit;
        bool isLabelVisible = true;
        T defaultValue{};
        int order = 0;
        std::optional<std::vector<OnValueChangedProcess<T>>> valueChangedProcesses;
        std::optional<OnValueWrittenProcess<T>> valueWrittenProcess;
    };

    explicit SettingItemModel(Fields f)
        : SettingItemModel(std::move(f.id), std::move(f.label), std::move(f.unit), f.isLabelVisible,
                           std::move(f.defaultValue), f.order, std::move(f.valueChangedProcesses),
                           std::move(f.valueWrittenProcess)) {}

    // Follows from T, so it matches the cast that InputLogicFactory::logicFor makes for the same
    // value type.
    SettingValueType valueType() const override { return settingValueTypeOf<T>(); }

    const T defaultValue;
    // An empty list given to OnValueChangedProcess::resolve decides nothing, so the enabled flag
    // stays as it was.
    const std::optional<std::vector<OnValueChangedProcess<T>>> valueChangedProcesses;
    const std::optional<OnValueWrittenProcess<T>> valueWrittenProcess;

protected:
    SettingItemModel(QString id, QString label, QString unit, bool isLabelVisible, T defaultValue_, int order,
                     std::optional<std::vector<OnValueChangedProcess<T>>> changed,
                     std::optional<OnValueWrittenProcess<T>> written)
        : SettingItemModelBase(std::move(id), std::move(label), std::move(unit), isLabelVisible, order),
          defaultValue(std::move(defaultValue_)), valueChangedProcesses(std::move(changed)),
          valueWrittenProcess(std::move(written)) {}
};

}  // namespace inputs
