#pragma once

namespace app {

// Whether an editable object differs from its unedited value.
class IEditableObjectState {
public:
    virtual ~IEditableObjectState() = default;
    virtual bool getIsEdited() const = 0;
};

}  // namespace app
