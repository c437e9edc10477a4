#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QMargins>

#include "Common/ObservableValue.h"

namespace inputs {

// What the numeric field needs of its model and logic, in real numbers (an
// integer setting converts at the edges).
struct NumericBinding {
    double min = 0;
    double max = 0;
    double step = 1;
    double offset = 0;
    double defaultValue = 0;
    int fractionDigits = 0;
    bool commitOnRepeat = false;
    bool upDownVisible = true;
    bool autofocus = false;
    double width = 60;
    std::optional<QMargins> padding;

    std::function<double()> currentValue;
    std::function<void(double)> commit;
    std::function<void(bool)> onFocusChanged;  // may be empty
    std::shared_ptr<qor::ObservableValue<bool>> enabled;
};

}  // namespace inputs
