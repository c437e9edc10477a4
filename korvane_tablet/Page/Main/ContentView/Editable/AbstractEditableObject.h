#pragma once

#include <optional>
#include <utility>

#include "Page/Main/ContentView/Editable/EditStatus.h"
#include "Page/Main/ContentView/Editable/IEditableObjectState.h"

namespace app {

// A value kept twice: the edit value, which the user changes, and the unedited value
// (original: last read from the sensor, written to it or taken from a file), with an error flag
// for a value whose last read or write failed. T is compared by value (its operator==).
template <class T>
class AbstractEditableObject : public IEditableObjectState {
public:
    ~AbstractEditableObject() override = default;

    const std::optional<T>& edit() const { return _edit; }
    const std::optional<T>& original() const { return _original; }
    virtual void setEdit(std::optional<T> value) { _edit = std::move(value); }
    virtual void setOriginal(std::optional<T> value) { _original = std::move(value); }

    bool isError() const { return _isError; }
    void setIsError(bool value) { _isError = value; }

    // True only when both values are present and differ. A subclass may have its own rule.
    virtual bool isEdited() const { return _edit.has_value() && _original.has_value() && !(*_edit == *_original); }
    bool isDirty() const { return isEdited() || _isError; }
    bool getIsEdited() const override { return isEdited(); }

    // error wins over edited.
    EditStatus status() const {
        if (_isError) return EditStatus::error;
        return isEdited() ? EditStatus::edited : EditStatus::normal;
    }

protected:
    AbstractEditableObject() = default;
    AbstractEditableObject(std::optional<T> edit, std::optional<T> original)
        : _edit(std::move(edit)), _original(std::move(original)) {}
    AbstractEditableObject(const AbstractEditableObject&) = default;
    AbstractEditableObject& operator=(const AbstractEditableObject&) = default;

    std::optional<T> _edit;
    std::optional<T> _original;
    bool _isError = false;
};

}  // namespace app
