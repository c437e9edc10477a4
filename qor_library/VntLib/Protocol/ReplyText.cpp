/*
 * Cuts reply text into pieces and reads digit runs as numbers, reporting bad input as an empty
 * optional.
 */
#include "VntLib/Protocol/ReplyText.h"


namespace qor {

namespace {

// More digits than this cannot be a value any reply carries; treat as no number.
constexpr std::size_t kMaxDigits = 15;

}  // namespace

// The pieces are views into the caller's text, which must outlive them. Empty text gives one empty
// piece.
std::vector<std::string_view> ReplyText::split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<std::int64_t> ReplyText::hexValue(std::string_view digits) {
    // The length limit also rules out overflow: fifteen hexadecimal digits stay below 2^60.
    if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        // The cast keeps a byte above 127 from becoming a negative index where char is signed.
        const int d = detail::kHexDigit[static_cast<unsigned char>(c)];
        if (d < 0) return std::nullopt;
        value = value * 16 + d;
    }
    return value;
}

std::optional<std::int64_t> ReplyText::decimalValue(std::string_view digits) {
    if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace qor
