#pragma once

#include <functional>
#include <memory>

#include "SettingItem/Logic/BaseInputLogic.h"

namespace app {

// The input logic of a setting row whose value lives elsewhere (a preference, a
// dialog's state): the row shows the mirrored value; a value the user commits goes to
// onCommit. show() puts a value read from the owner into the row without committing it.
template <class T>
class MirrorInputLogic : public inputs::BaseInputLogic<T> {
public:
    MirrorInputLogic(std::shared_ptr<const inputs::SettingItemModel<T>> model, T value,
                     std::function<void(const T&)> onCommit, bool enabled = true)
        : inputs::BaseInputLogic<T>(std::move(model), nullptr,
                                    std::make_shared<inputs::InputLogicBase::BoolValue>(enabled)),
          _value(std::move(value)), _onCommit(std::move(onCommit)) {}

    T currentValue() const override { return _value; }

    void setCurrentValue(T value) override {
        _value = std::move(value);
        if (_onCommit) _onCommit(_value);
        this->notifyChanged();
    }

    void show(T value) {
        _value = std::move(value);
        this->notifyChanged();
    }

    void setEnabled(bool enabled) { this->enabled()->set(enabled); }

private:
    T _value;
    std::function<void(const T&)> _onCommit;
};

}  // namespace app
