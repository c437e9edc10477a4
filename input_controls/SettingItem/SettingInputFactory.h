#pragma once

#include <memory>

#include "SettingItem/Logic/InputLogicBase.h"
#include "SettingItem/Model/SettingItemModelBase.h"
#include "SettingItem/SettingInputElement.h"

namespace inputs {

// Chooses the input element of a row by the exact class of its model and the
// value type of its logic; "NOT SET" for any pair that does not fit.
class SettingInputFactory {
public:
    static SettingInputElement* create(const std::shared_ptr<const SettingItemModelBase>& model,
                                       const std::shared_ptr<InputLogicBase>& logic, QWidget* parent = nullptr);
};

}  // namespace inputs
