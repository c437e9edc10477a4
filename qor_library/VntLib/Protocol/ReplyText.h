#pragma once

#include <array>
#include <cstring>
#include <bit>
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
        // Four ASCII digits at once: each byte is checked to lie in '0'-'9' or,
        // case folded, in 'a'-'f' (byte ranges tested with carries kept inside
        // each byte, which holds for bytes below 0x80); anything else goes
        // through the table.
        std::uint32_t x;
        std::memcpy(&x, p, sizeof x);
        if constexpr (std::endian::native == std::endian::little) {
            if ((x & 0x80808080u) == 0) {
                const std::uint32_t lower = x | 0x20202020u;
                const std::uint32_t digit = (x + 0x50505050u) & ~(x + 0x46464646u);
                const std::uint32_t letter = (lower + 0x1F1F1F1Fu) & ~(lower + 0x19191919u);
                if (((digit | letter) & 0x80808080u) == 0x80808080u) {
                    const std::uint32_t v = (x & 0x0F0F0F0Fu) + ((x & 0x40404040u) >> 6) * 9u;
                    return static_cast<int>(((v & 0xFu) << 12) | (((v >> 8) & 0xFu) << 8) |
                                            (((v >> 16) & 0xFu) << 4) | ((v >> 24) & 0xFu));
                }
            }
        }
        const int a = detail::kHexDigit[static_cast<unsigned char>(p[0])];
        const int b = detail::kHexDigit[static_cast<unsigned char>(p[1])];
        const int c = detail::kHexDigit[static_cast<unsigned char>(p[2])];
        const int d = detail::kHexDigit[static_cast<unsigned char>(p[3])];
        if ((a | b | c | d) < 0) return -1;
        return (a << 12) | (b << 8) | (c << 4) | d;
    }
};

}  // namespace qor
