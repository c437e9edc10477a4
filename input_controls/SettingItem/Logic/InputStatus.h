#pragma once

#include <memory>

#include "Common/ObservableValue.h"

namespace inputs {

// Edit state that a row shows as a small mark.
enum class InputStatus { normal, edited, error };

using InputStatusValue = qor::ObservableValue<InputStatus>;

}  // namespace inputs
