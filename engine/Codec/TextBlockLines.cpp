#include "TextBlockLines.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Bit i is set when the character at block + i is a line feed or a CR.
std::uint32_t breakMask32(const char* block) {
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16));
    const auto hits = [&](__m128i bytes) {
        return static_cast<std::uint32_t>(static_cast<std::uint16_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, feed), _mm_cmpeq_epi8(bytes, cr)))));
    };
    return hits(low) | (hits(high) << 16);
#else
    std::uint32_t mask = 0;
    for (int i = 0; i < 32; ++i) mask |= static_cast<std::uint32_t>(block[i] == '\n' || block[i] == '\r') << i;
    return mask;
#endif
}

}  // namespace

bool appendTextLines(std::string_view text, std::vector<std::string_view>& lines) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* line = begin;
    bool withoutCr = true;
    // Every line feed and CR in one pass, 32 characters at a time; the last few one by one.
    const auto take = [&](const char* at) {
        if (*at == '\n') {
            std::size_t length = static_cast<std::size_t>(at - line);
            if (length > 0 && line[length - 1] == '\r') --length;
            lines.emplace_back(line, length);
            line = at + 1;
        } else if (at + 1 == end || at[1] != '\n') {
            // A CR that does not end a line stays in it.
            withoutCr = false;
        }
    };
    const char* block = begin;
    for (; end - block >= 32; block += 32) {
        for (std::uint32_t mask = breakMask32(block); mask != 0; mask &= mask - 1) take(block + std::countr_zero(mask));
    }
    for (; block < end; ++block) {
        if (*block == '\n' || *block == '\r') take(block);
    }
    if (line < end) lines.emplace_back(line, static_cast<std::size_t>(end - line));
    return withoutCr;
}

}  // namespace engine
