#pragma once

#include <optional>

#include <QString>

#include "Common/ObservableValue.h"

namespace inputs {

// The address of an IP field while its text is a valid address, absent
// otherwise. Owned by the field's owner and shared with the field.
class EnteredTextNotifier : public qor::ObservableValue<std::optional<QString>> {
public:
    EnteredTextNotifier() = default;
    explicit EnteredTextNotifier(std::optional<QString> value)
        : qor::ObservableValue<std::optional<QString>>(std::move(value)) {}
};

}  // namespace inputs
