#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace qor {

// A parameter value as the program holds it: a bool (binary digit), an integer,
// a text, or a real number (which no parameter type can carry). "None" is an
// absent std::optional<ParameterValue>.
using ParameterValue = std::variant<bool, std::int64_t, double, std::string>;

}  // namespace qor
