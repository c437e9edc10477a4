/*
 * Fixes the value type of the numeric model to double.
 */
#pragma once

#include "SettingItem/Model/SettingNumericModel.h"

namespace inputs {

class SettingNumericDoubleModel : public SettingNumericModel<double> {
public:
    using SettingNumericModel<double>::SettingNumericModel;
};

}  // namespace inputs
