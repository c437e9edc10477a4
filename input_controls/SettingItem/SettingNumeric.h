#pragma once

#include <memory>

#include "SettingItem/Logic/BaseInputLogic.h"
#include "SettingItem/Model/SettingNumericModel.h"
#include "SettingItem/SettingNumericUpDown.h"

namespace inputs {

// The numeric input of a row: a SettingNumericUpDown for an integer or a
// real-number logic and its numeric model.
class SettingNumeric : public SettingInputElement {
    Q_OBJECT
public:
    SettingNumeric(std::shared_ptr<BaseInputLogic<SettingInt>> logic,
                   std::shared_ptr<const SettingNumericModel<SettingInt>> model, QWidget* parent = nullptr);
    SettingNumeric(std::shared_ptr<BaseInputLogic<double>> logic,
                   std::shared_ptr<const SettingNumericModel<double>> model, QWidget* parent = nullptr);

    void refresh() override { _upDown->refresh(); }
    SettingNumericUpDown* upDown() const { return _upDown; }

private:
    void place(NumericBinding binding);

    std::shared_ptr<InputLogicBase> _logic;
    std::shared_ptr<const SettingItemModelBase> _model;
    SettingNumericUpDown* _upDown = nullptr;
};

}  // namespace inputs
