#pragma once

#include "SettingItem/InputStatusIndicator.h"

namespace inputs {

class InputStatusExt {
public:
    // The status mark of a row for `status`.
    static InputStatusIndicator* getIndicator(InputStatus status, QWidget* parent = nullptr) {
        return new InputStatusIndicator(status, parent);
    }
};

}  // namespace inputs
