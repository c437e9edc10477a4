#pragma once

#include "Page/Main/ContentView/Editable/AbstractEditableValue.h"

namespace app {

// One reference parameter: edit, original and default value with an error mark.
class ReferenceParameterEditValue : public AbstractEditableValue<int> {
public:
    explicit ReferenceParameterEditValue(int defaultValue = 0) : AbstractEditableValue<int>(defaultValue) {}
    ReferenceParameterEditValue(const ReferenceParameterEditValue&) = default;
    ReferenceParameterEditValue& operator=(const ReferenceParameterEditValue&) = default;

    // Edit, original and default; the error mark cleared.
    ReferenceParameterEditValue clone() const {
        ReferenceParameterEditValue copy(*this);
        copy.setIsError(false);
        return copy;
    }
};

}  // namespace app
