/*
 * Converts between the sensor's wire text and program values, with the type choosing the radix and
 * the kind of value accepted. Reading a number goes through _toIntValue, which takes the whole
 * text or nothing; the toValue template in the header then fits the result to the caller's type.
 * Writing goes through toParamStr, which pads the digits of the magnitude, puts the sign of a
 * signed type in front and raises the finished text to upper case.
 */
#include "VntLib/Data/Parameter/ParameterType.h"

#include <charconv>
#include <cstdlib>

namespace qor {

namespace {

// Indexed by the enumerator's number, so the order must match Value: unknown is 0 and gives "-1",
// binDigit is 1 and gives "0".
constexpr std::string_view kCodes[] = {"-1", "0", "1", "2", "3", "4", "5"};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// to_chars writes hexadecimal letters in lower case; toParamStr raises them afterwards. The width
// is a minimum: 255 in radix 16 gives "00ff" at width 4 and "ff" at width 0.
std::string digits(std::uint64_t magnitude, int radix, int width) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, radix);
    std::string text(buffer, result.ptr);
    if (width > 0 && static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

std::uint64_t magnitudeOf(std::int64_t value) {
    // Negating as unsigned keeps the lowest int64 value valid, since its magnitude 2^63 does not
    // fit in an int64.
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

}  // namespace

std::string_view ParameterType::code() const {
    return kCodes[static_cast<int>(_value)];
}

ParameterType ParameterType::fromCode(std::string_view code) {
    for (int i = 1; i <= static_cast<int>(asciiString); ++i) {
        if (kCodes[i] == code) return static_cast<Value>(i);
    }
    return unknown;
}

int ParameterType::radix() const {
    switch (_value) {
    case unsignedDecimal:
    case signedDecimal:
        return 10;
    case unsignedHexadecimal:
    case signedHexadecimal:
        return 16;
    default:
        return 0;
    }
}

std::optional<std::int64_t> ParameterType::_toIntValue(std::string_view text, int radix) {
    if (radix != 10 && radix != 16) return std::nullopt;
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = trim(text.substr(1));
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, radix);
    // from_chars stops at the first character it cannot use, so the end pointer is checked as
    // well: "12x" and "0x1F" are refused, as is a second sign.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative && magnitude > maxPositive) return std::nullopt;
    // The negative side reaches one further than the positive: 2^63 against 2^63 - 1.
    if (negative && magnitude > maxPositive + 1) return std::nullopt;
    if (negative) return static_cast<std::int64_t>(std::uint64_t{0} - magnitude);
    return static_cast<std::int64_t>(magnitude);
}

std::string ParameterType::toParamStr(const ParameterValue& value, ParameterType type, int width) {
    std::string text;
    switch (type) {
    case unknown:
        break;
    case binDigit:
        if (const bool* flag = std::get_if<bool>(&value)) text = *flag ? "1" : "0";
        break;
    case unsignedDecimal:
    case unsignedHexadecimal:
        if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
            text = digits(magnitudeOf(*number), type.radix(), width);
        }
        break;
    case signedDecimal:
    case signedHexadecimal:
        if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
            // The sign goes on after the padding: -10 as signedHexadecimal at width 4 becomes
            // "-000a", and "-000A" after the loop below.
            text = (*number < 0 ? "-" : "") + digits(magnitudeOf(*number), type.radix(), width);
        }
        break;
    case asciiString:
        if (const std::string* string = std::get_if<std::string>(&value)) text = *string;
        break;
    }
    for (char& c : text) c = upper(c);
    return text;
}

}  // namespace qor
