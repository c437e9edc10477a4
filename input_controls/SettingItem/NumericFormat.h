#pragma once

#include <optional>

#include <QString>

namespace inputs {

// Number text rules of the numeric field. Texts are written and read with the
// C conventions only ('.' as decimal point), never with the user's locale.
class NumericFormat {
public:
    // value written with exactly `fractionDigits` digits after the point (none
    // when 0), halves rounded away from zero.
    static QString fixed(double value, int fractionDigits);

    // The value written with `fractionDigits` digits and read back.
    static double roundTo(double value, int fractionDigits);

    // The whole text read as a number, or none.
    static std::optional<double> parse(const QString& text);

    static double clamp(double value, double min, double max);
    static bool nearlyEqual(double a, double b) { return std::abs(a - b) < 0.00001; }

    // First typing filter: the longest beginning made of an optional '-',
    // digits and (when fractionDigits > 0) a '.' with at most that many digits.
    static QString keepNumericPrefix(const QString& text, int fractionDigits);

    // Both typing filters: the text the field keeps after an edit from
    // `previous` to `edited`; `fallback` when neither reads as a number.
    static QString filterEdit(const QString& previous, const QString& edited, int fractionDigits,
                              const QString& fallback);

    // Width of the text field: the larger of `minimumWidth` and 12 px per
    // character of `max` (rounded, in decimal) plus one per fraction digit.
    static double fieldWidth(double max, int fractionDigits, double minimumWidth);
};

}  // namespace inputs
