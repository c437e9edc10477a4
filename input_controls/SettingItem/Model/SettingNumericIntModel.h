/*
 * Fixes the value type of the numeric model to SettingInt, a 64-bit integer.
 */
#pragma once

#include "SettingItem/Model/SettingNumericModel.h"

namespace inputs {

class SettingNumericIntModel : public SettingNumericModel<SettingInt> {
public:
    using SettingNumericModel<SettingInt>::SettingNumericModel;
};

}  // namespace inputs
