#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// Number texts of the project file and the scan log, independent of the process locale.
class NumberText {
public:
    // Decimal digits, "-" in front of a negative value.
    static std::string integer(std::int64_t value);
    static void appendInteger(std::string& text, std::int64_t value);

    // Exactly three decimals, rounded to 0.001 with halves away from zero ("-12.500").
    static std::string fixed3(double value);

    // The value rounded to an integer, halves away from zero ("1235" for 1234.5).
    static std::string roundedInteger(double value);

    // A decimal integer: optional white space around it and an optional "+" or "-".
    // Anything else, or a value outside 64 bits, gives none.
    static std::optional<std::int64_t> parseInteger(std::string_view text);

    // The same, limited to the range of int.
    static std::optional<int> parseInt(std::string_view text);

    // A finite real number ("1000", "-12.5", ".5", "1e3"), white space around it and a
    // leading sign allowed. Infinities and NaN are not taken.
    static std::optional<double> parseReal(std::string_view text);

    // The text without white space at either end.
    static std::string_view trim(std::string_view text);

    static bool isSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
};

}  // namespace qor
