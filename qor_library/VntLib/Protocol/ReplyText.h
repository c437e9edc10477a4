#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qor {

namespace detail {
constexpr std::array<signed char, 256> makeHexDigitTable() {
    std::array<signed char, 256> table{};
    for (auto& v : table) v = -1;
    for (int c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = static_cast<signed char>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) table[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) table[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'a' + 10);
    return table;
}
// Value of each byte as a hexadecimal digit, -1 for the others.
inline constexpr std::array<signed char, 256> kHexDigit = makeHexDigitTable();
}  // namespace detail

// Small helpers the reply parsers share. Numbers are digits only: no sign, no
// blanks, no prefix; hexadecimal digits in either case.
class ReplyText {
public:
    // The text cut at every separator; n separators give n + 1 pieces.
    static std::vector<std::string_view> split(std::string_view text, char separator);

    static std::optional<std::int64_t> hexValue(std::string_view digits);
    static std::optional<std::int64_t> decimalValue(std::string_view digits);

    // Exactly four hexadecimal digits at p, or -1. Inline: the scan parser
    // calls it twice per step.
    static int hex4(const char* p) {
        const int a = detail::kHexDigit[static_cast<unsigned char>(p[0])];
        const int b = detail::kHexDigit[static_cast<unsigned char>(p[1])];
        const int c = detail::kHexDigit[static_cast<unsigned char>(p[2])];
        const int d = detail::kHexDigit[static_cast<unsigned char>(p[3])];
        if ((a | b | c | d) < 0) return -1;
        return (a << 12) | (b << 8) | (c << 4) | d;
    }
};

}  // namespace qor
