#pragma once

#include <string_view>

namespace qor {

// Whether a reference step is a vertex the user placed (edit, "P") or not
// (none, "N"); used like an enumeration.
class ReferenceVertexState {
public:
    enum Value : int { edit, none };

    constexpr ReferenceVertexState() = default;
    constexpr ReferenceVertexState(Value value) : _value(value) {}  // NOLINT: used like an enum
    constexpr operator Value() const { return _value; }              // NOLINT

    constexpr std::string_view toString() const { return _value == edit ? "P" : "N"; }

private:
    Value _value = none;
};

}  // namespace qor
