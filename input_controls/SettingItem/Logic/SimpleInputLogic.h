#pragma once

#include <functional>

#include "SettingItem/Logic/BaseInputLogic.h"

namespace inputs {

// The plain logic for a value that lives in a dialog or a table cell.
template <class T>
class SimpleInputLogic : public BaseInputLogic<T> {
public:
    struct Options {
        bool enabled = true;
        // Told true/false when the numeric field showing this logic gains/loses focus.
        std::function<void(bool)> onFocusChanged;
    };

    SimpleInputLogic(T value, std::function<void(const T&)> onChanged, Options options = {})
        : BaseInputLogic<T>(blankModel(value), nullptr,
                            std::make_shared<InputLogicBase::BoolValue>(options.enabled)),
          _value(std::move(value)), _onChanged(std::move(onChanged)),
          _onFocusChanged(std::move(options.onFocusChanged)) {}

    T currentValue() const override { return _value; }

    // Tells onChanged first (also when the value is the same), then holds it.
    void setCurrentValue(T value) override {
        if (_onChanged) _onChanged(value);
        _value = std::move(value);
        this->notifyChanged();
    }

    void focusChanged(bool hasFocus) const {
        if (_onFocusChanged) _onFocusChanged(hasFocus);
    }

private:
    static std::shared_ptr<const SettingItemModel<T>> blankModel(const T& value) {
        typename SettingItemModel<T>::Fields fields;
        fields.defaultValue = value;
        return std::make_shared<const SettingItemModel<T>>(std::move(fields));
    }

    T _value;
    std::function<void(const T&)> _onChanged;
    std::function<void(bool)> _onFocusChanged;
};

}  // namespace inputs
