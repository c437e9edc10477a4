#pragma once

#include <string_view>

namespace qor {

// Access level of a parameter definition; used like an enumeration.
class AccessType {
public:
    enum Value : int { unknown, user, developer };

    constexpr AccessType() = default;
    constexpr AccessType(Value value) : _value(value) {}  // NOLINT: used like an enum
    constexpr operator Value() const { return _value; }    // NOLINT

    // "" for unknown, "U" for user, "D" for developer.
    constexpr std::string_view code() const {
        switch (_value) {
        case user: return "U";
        case developer: return "D";
        default: return "";
        }
    }
    // "U" and "D" give their types; anything else unknown.
    static constexpr AccessType fromCode(std::string_view code) {
        if (code == "U") return user;
        if (code == "D") return developer;
        return unknown;
    }

private:
    Value _value = unknown;
};

}  // namespace qor
