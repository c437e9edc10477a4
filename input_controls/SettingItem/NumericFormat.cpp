/*
 * Converts between numbers and the plain decimal text of the numeric field, and keeps no state.
 * fixed writes the text and parse reads it; roundTo goes through both, so its result is the number
 * the text shows. While the user types, filterEdit cuts the text with keepNumericPrefix and asks
 * parse whether the rest can stay.
 */
#include "SettingItem/NumericFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "Common/Rounding.h"

namespace inputs {

QString NumericFormat::fixed(double value, int fractionDigits) {
    fractionDigits = std::clamp(fractionDigits, 0, 12);
    const double scale = std::pow(10.0, fractionDigits);
    const double scaled = value * scale;
    // A double holds every whole number up to about 9.007e15 exactly, so below this bound rounding
    // to integer units loses nothing. Larger, infinite and NaN values take the to_chars path.
    if (std::isfinite(scaled) && std::abs(scaled) < 9.0e15) {
        const std::int64_t units = qor::roundHalfAway(scaled);
        // The sign comes from the rounded units, so -0.001 with two digits gives "0.00" and not
        // "-0.00".
        const bool negative = units < 0;
        std::string digits = std::to_string(negative ? -units : units);
        if (fractionDigits > 0) {
            if (static_cast<int>(digits.size()) <= fractionDigits) {
                // Pads with zeros so that a digit stands before the point: 0.05 with two digits is
                // 5 units, which becomes "005" and then "0.05".
                digits.insert(0, static_cast<std::size_t>(fractionDigits + 1 - static_cast<int>(digits.size())), '0');
            }
            digits.insert(digits.size() - static_cast<std::size_t>(fractionDigits), 1, '.');
        }
        return QString::fromStdString((negative ? "-" : "") + digits);
    }
    // The largest double has 309 digits before the point, so with a sign, the point and 12
    // decimals it still fits.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, fractionDigits);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

double NumericFormat::roundTo(double value, int fractionDigits) {
    // Text such as "inf" or "nan" does not parse, and the value is then returned unchanged.
    return parse(fixed(value, fractionDigits)).value_or(value);
}

std::optional<double> NumericFormat::parse(const QString& text) {
    const std::string s = text.toStdString();
    if (s.empty()) return std::nullopt;
    // Only plain decimal numbers: no blanks, exponents, "inf" or "nan".
    for (char c : s) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.')) return std::nullopt;
    }
    double value = 0;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    const auto result = std::from_chars(begin, end, value, std::chars_format::fixed);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "1.2.3" or "1-2".
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

double NumericFormat::clamp(double value, double min, double max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

QString NumericFormat::keepNumericPrefix(const QString& text, int fractionDigits) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    if (i < n && text[i] == QLatin1Char('-')) ++i;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i;
    if (fractionDigits > 0 && i < n && text[i] == QLatin1Char('.')) {
        ++i;
        int taken = 0;
        while (i < n && taken < fractionDigits && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++taken;
        }
    }
    return text.left(i);
}

QString NumericFormat::filterEdit(const QString& previous, const QString& edited, int fractionDigits,
                                  const QString& fallback) {
    const QString kept = keepNumericPrefix(edited, fractionDigits);
    // An empty text and a lone "-" are kept although they are no numbers, so that the user can
    // clear the field or begin a negative value.
    if (kept.isEmpty() || kept == QLatin1String("-") || parse(kept)) return kept;
    // Reached by a text such as "." that has no digits; the edit is then undone if the previous
    // text was a number.
    if (parse(previous)) return previous;
    return fallback;
}

double NumericFormat::fieldWidth(double max, int fractionDigits, double minimumWidth) {
    const std::string text = std::to_string(qor::roundHalfAway(max));
    // With max 1000 and two fraction digits this is 12 * (4 + 2) = 72, which wins over a minimum
    // of 60.
    return std::max(minimumWidth, 12.0 * static_cast<double>(text.size() + static_cast<std::size_t>(std::max(0, fractionDigits))));
}

}  // namespace inputs
