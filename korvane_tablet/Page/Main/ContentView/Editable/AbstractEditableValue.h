#pragma once

#include <optional>
#include <utility>

#include "Page/Main/ContentView/Editable/AbstractEditableObject.h"

namespace app {

// An editable plain value (one parameter) with its default value.
template <class T>
class AbstractEditableValue : public AbstractEditableObject<T> {
public:
    const T& defaultValue() const { return _default; }
    void setDefaultValue(T value) { _default = std::move(value); }

    // Sets original and edit to the value at once.
    void initialize(const T& value) {
        this->setOriginal(value);
        this->setEdit(value);
    }

    bool isDefault() const { return this->edit().has_value() && *this->edit() == _default; }

    // edit becomes the default; original stays, so the value counts as edited when it differs.
    void setDefault() { this->setEdit(_default); }

protected:
    explicit AbstractEditableValue(T defaultValue) : _default(std::move(defaultValue)) {}
    AbstractEditableValue(const AbstractEditableValue&) = default;
    AbstractEditableValue& operator=(const AbstractEditableValue&) = default;

private:
    T _default;
};

}  // namespace app
