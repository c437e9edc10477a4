#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "Page/Main/ContentView/Editable/AbstractEditableObject.h"

namespace app {

// An editable object whose two values are private copies: assigning edit or original stores a
// clone, so nothing the caller keeps can change them afterwards. T clones itself with clone()
// (a layer record, a reference layer record), or is a shared pointer to such a class.
template <class T>
class AssignCloneMixin : public AbstractEditableObject<T> {
public:
    void setEdit(std::optional<T> value) override { AbstractEditableObject<T>::setEdit(cloneOf(value)); }
    void setOriginal(std::optional<T> value) override { AbstractEditableObject<T>::setOriginal(cloneOf(value)); }

    // Every edit back to the unedited value: a clone of original, or none without one.
    void discardEditValue() { this->setEdit(this->original()); }

    static std::optional<T> cloneOf(const std::optional<T>& value) {
        if (!value) return std::nullopt;
        return cloneValue(*value);
    }

protected:
    AssignCloneMixin() = default;
    AssignCloneMixin(std::optional<T> edit, std::optional<T> original) {
        setOriginal(std::move(original));
        setEdit(std::move(edit));
    }
    // Copies of the object clone again: two objects never share a value.
    AssignCloneMixin(const AssignCloneMixin& other) : AbstractEditableObject<T>() {
        this->_isError = other._isError;
        setOriginal(other.original());
        setEdit(other.edit());
    }
    AssignCloneMixin& operator=(const AssignCloneMixin& other) {
        if (this != &other) {
            this->_isError = other._isError;
            setOriginal(other.original());
            setEdit(other.edit());
        }
        return *this;
    }

private:
    template <class U>
    struct IsSharedPtr : std::false_type {};
    template <class U>
    struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

    static T cloneValue(const T& value) {
        if constexpr (IsSharedPtr<T>::value) {
            if (!value) return value;
            auto copy = value->clone();
            if constexpr (IsSharedPtr<decltype(copy)>::value) {
                return T(std::move(copy));
            } else {
                return T(std::make_shared<decltype(copy)>(std::move(copy)));
            }
        } else {
            return value.clone();
        }
    }
};

}  // namespace app
