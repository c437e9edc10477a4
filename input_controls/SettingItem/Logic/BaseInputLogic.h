#pragma once

#include <memory>

#include "SettingItem/Logic/InputLogicBase.h"
#include "SettingItem/Model/SettingItemModel.h"

namespace inputs {

// The input logic of one setting of value type T: where the shown value comes
// from and where a committed value goes.
template <class T>
class BaseInputLogic : public InputLogicBase {
public:
    const SettingItemModel<T>& model() const { return *_model; }
    const std::shared_ptr<const SettingItemModel<T>>& modelPointer() const { return _model; }
    const SettingItemModelBase& modelBase() const override { return *_model; }
    SettingValueType valueType() const override { return settingValueTypeOf<T>(); }

    virtual T currentValue() const = 0;
    virtual void setCurrentValue(T value) = 0;

protected:
    BaseInputLogic(std::shared_ptr<const SettingItemModel<T>> model, std::shared_ptr<InputStatusValue> status,
                   std::shared_ptr<BoolValue> enabled = nullptr)
        : InputLogicBase(std::move(status), std::move(enabled)), _model(std::move(model)) {}

private:
    std::shared_ptr<const SettingItemModel<T>> _model;
};

}  // namespace inputs
