#pragma once

#include <functional>
#include <memory>

#include "SettingItem/Logic/BaseInputLogic.h"
#include "SettingItem/Model/SettingNumericModel.h"

namespace app {

// The input logic of a simulation value's numeric field: it shows the value the
// page state holds and hands a committed value to the state.
class SimulationValueLogic : public inputs::BaseInputLogic<inputs::SettingInt> {
public:
    SimulationValueLogic(std::shared_ptr<const inputs::SettingNumericModel<inputs::SettingInt>> model,
                         std::function<int()> read, std::function<void(int)> write)
        : BaseInputLogic(std::move(model), nullptr), _read(std::move(read)), _write(std::move(write)) {}

    inputs::SettingInt currentValue() const override { return _read(); }
    void setCurrentValue(inputs::SettingInt value) override {
        _write(static_cast<int>(value));
        notifyChanged();
    }

private:
    std::function<int()> _read;
    std::function<void(int)> _write;
};

}  // namespace app
