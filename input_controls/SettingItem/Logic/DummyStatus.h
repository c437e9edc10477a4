#pragma once

#include "SettingItem/Logic/InputStatus.h"

namespace inputs {

// The status of a logic that was given none: `normal` until somebody sets it.
class DummyStatus : public InputStatusValue {
public:
    DummyStatus() : InputStatusValue(InputStatus::normal) {}
};

}  // namespace inputs
