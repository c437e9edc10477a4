/*
 * Converts numbers to text and back with to_chars and from_chars, which ignore the locale. The
 * writers round halves away from zero; the parsers trim the text, take off one optional sign
 * themselves and accept the rest only if all of it is a number. Failure is an empty optional, and
 * parseInt narrows what parseInteger accepts.
 */
#include "File/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace qor {

std::string NumberText::integer(std::int64_t value) {
    std::string text;
    appendInteger(text, value);
    return text;
}

void NumberText::appendInteger(std::string& text, std::int64_t value) {
    // The longest value, the int64 minimum, takes 20 characters. No terminator is written, so the
    // returned pointer marks the end.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

std::string NumberText::fixed3(double value) {
    // Large enough for the biggest double in fixed notation: 309 digits, a sign, the point and
    // three decimals.
    char buffer[400];
    // Below this limit the value times 1000 stays under 1e18 and fits an int64.
    if (std::isfinite(value) && std::fabs(value) < 1e15) {
        // Scale and round once, halves away from zero, then place the decimal point.
        const double scaled = std::round(value * 1000.0);
        // 0.0625 becomes 62.5, rounds to 63 and gives "0.063". Going through an integer also drops
        // the sign of a tiny negative: -0.0004 gives "0.000".
        const auto thousandths = static_cast<std::int64_t>(scaled);
        const std::uint64_t magnitude = thousandths < 0 ? static_cast<std::uint64_t>(-thousandths)
                                                        : static_cast<std::uint64_t>(thousandths);
        std::string text = thousandths < 0 ? "-" : "";
        auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude / 1000);
        text.append(buffer, result.ptr);
        text += '.';
        const auto fraction = static_cast<unsigned>(magnitude % 1000);
        // Digits are placed one by one to keep leading zeros: 63 gives 0, 6 and 3.
        text += static_cast<char>('0' + fraction / 100);
        text += static_cast<char>('0' + fraction / 10 % 10);
        text += static_cast<char>('0' + fraction % 10);
        return text;
    }
    // Very large magnitudes have no fraction left to round; NaN and infinities are
    // written as the standard library spells them.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr);
}

std::string NumberText::roundedInteger(double value) {
    char buffer[400];
    // Rounded beforehand because to_chars would take an exact half to the even neighbour: 2.5 must
    // give "3", not "2".
    const double rounded = std::isfinite(value) ? std::round(value) : value;
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 0);
    std::string text(buffer, result.ptr);
    // Values such as -0.4 round to negative zero, which to_chars writes with its sign.
    if (text == "-0") {
        text = "0";
    }
    return text;
}

std::string_view NumberText::trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::optional<std::int64_t> NumberText::parseInteger(std::string_view text) {
    text = trim(text);
    bool negative = false;
    // from_chars accepts no plus sign, and no minus for an unsigned type, so the sign is handled
    // here and a second one, as in "+-5", fails below.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Stopping early, as in "12a", counts as failure, just like overflow.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    constexpr auto maxPositive =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // The negative range reaches one further than the positive. That extreme is returned
        // directly, since its magnitude does not fit an int64 to be negated.
        if (magnitude > maxPositive + 1) {
            return std::nullopt;
        }
        return magnitude == maxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                            : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > maxPositive) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(magnitude);
}

std::optional<int> NumberText::parseInt(std::string_view text) {
    const auto value = parseInteger(text);
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::optional<double> NumberText::parseReal(std::string_view text) {
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Unlike the unsigned case, from_chars for a double takes a minus itself, so "--1" has to be
    // refused here.
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan"; the finite test turns them away.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace qor
