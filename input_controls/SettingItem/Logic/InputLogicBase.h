#pragma once

#include <functional>
#include <memory>

#include "Common/ObservableValue.h"
#include "Common/Signal.h"
#include "SettingItem/Logic/DummyStatus.h"
#include "SettingItem/Model/SettingItemModelBase.h"

class QWidget;

namespace inputs {

// The part of an input logic that does not depend on the value type: the
// enabled and status observables, the read-only flag and the refresh hook.
//
// A row rebuilds (calls update() and reads the value again) whenever the logic
// reports a change through notifyChanged(); derived logics call it when the
// shared state they read has changed.
class InputLogicBase {
public:
    using BoolValue = qor::ObservableValue<bool>;

    virtual ~InputLogicBase() = default;

    virtual const SettingItemModelBase& modelBase() const = 0;
    virtual SettingValueType valueType() const = 0;

    const std::shared_ptr<InputStatusValue>& status() const { return _status; }
    const std::shared_ptr<BoolValue>& enabled() const { return _enabled; }
    virtual bool isReadOnly() const { return false; }

    // Refreshes the logic from shared state; called at the start of every build
    // of its row with the row's widget. Does nothing unless overridden.
    virtual void update(QWidget* context) { (void)context; }

    [[nodiscard]] qor::Subscription listenChanged(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

protected:
    explicit InputLogicBase(std::shared_ptr<InputStatusValue> status, std::shared_ptr<BoolValue> enabled = nullptr)
        : _status(status ? std::move(status) : std::make_shared<DummyStatus>()),
          _enabled(enabled ? std::move(enabled) : std::make_shared<BoolValue>(true)) {}

    void notifyChanged() const { _changed.notify(); }

private:
    std::shared_ptr<InputStatusValue> _status;
    std::shared_ptr<BoolValue> _enabled;
    qor::Signal<> _changed;
};

}  // namespace inputs
