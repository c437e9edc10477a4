#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "VntLib/Data/Parameter/ParameterValue.h"

namespace qor {

// The value type of a sensor setting or information item, with the conversion
// between wire text and program values. Used like an enumeration
// (ParameterType::unsignedHexadecimal) and carries the static conversions.
class ParameterType {
public:
    enum Value : int {
        unknown,
        binDigit,
        unsignedDecimal,
        unsignedHexadecimal,
        signedDecimal,
        signedHexadecimal,
        asciiString,
    };

    constexpr ParameterType() = default;
    constexpr ParameterType(Value value) : _value(value) {}  // NOLINT: used like an enum
    constexpr operator Value() const { return _value; }       // NOLINT

    // The code by which the sensor names the type: "-1" for unknown, "0".."5".
    std::string_view code() const;
    // The type of a code; any text that is not a known code gives unknown.
    static ParameterType fromCode(std::string_view code);

    // Radix of the numeric types: 10 or 16; 0 for the others.
    int radix() const;

    // Parses an integer in the radix. A first "-" or "+" is dropped and a "-"
    // negates the result; blanks around the digits are ignored; either letter
    // case for hexadecimal. A text that does not parse gives nullopt.
    static std::optional<std::int64_t> _toIntValue(std::string_view text, int radix);

    // Reads a wire text as a value of kind T (bool, an integer type or
    // std::string); everything the type cannot give yields the default.
    template <class T>
    static T toValue(std::string_view text, ParameterType type, T defaultValue);

    // Writes a value as wire text: numbers zero-padded to width (the sign of a
    // signed type outside the width, never cut), everything upper case; a value
    // the type cannot carry gives "".
    static std::string toParamStr(const ParameterValue& value, ParameterType type, int width);

private:
    Value _value = unknown;
};

template <class T>
T ParameterType::toValue(std::string_view text, ParameterType type, T defaultValue) {
    constexpr bool isBool = std::is_same_v<T, bool>;
    constexpr bool isInteger = std::is_integral_v<T> && !isBool;
    switch (type) {
    case unknown:
        return defaultValue;
    case binDigit:
        if constexpr (isBool) {
            return text == "1";
        } else if constexpr (isInteger) {
            return text == "1" ? T{1} : T{0};
        } else {
            return defaultValue;
        }
    case unsignedDecimal:
    case unsignedHexadecimal:
    case signedDecimal:
    case signedHexadecimal:
        if constexpr (isInteger) {
            const auto parsed = _toIntValue(text, type.radix());
            if (parsed && *parsed >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                static_cast<std::uint64_t>(*parsed < 0 ? 0 : *parsed) <=
                    static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                return static_cast<T>(*parsed);
            }
        }
        return defaultValue;
    case asciiString:
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(text);
        } else {
            return defaultValue;
        }
    }
    return defaultValue;
}

}  // namespace qor
