#pragma once

#include <optional>
#include <string>

namespace qor {

// A parameter name with its typed value (or none), as published to listeners.
template <class T>
struct ParameterEntry {
    std::string name{};
    std::optional<T> value{};

    bool operator==(const ParameterEntry&) const = default;
};

}  // namespace qor
