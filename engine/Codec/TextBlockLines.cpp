#include "TextBlockLines.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

bool appendTextLines(std::string_view text, std::vector<std::string_view>& lines) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* line = begin;
    bool withoutCr = true;
    // Every line feed and CR of the text, in order.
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
#if defined(__SSE2__)
    // 64 characters at a time. A line of a scan log holds thousands of them and its end
    // two: a block is first looked at for characters 8 to 15 (ORed with 7 they give 15),
    // which line feed (10) and CR (13) are, and only a block holding one is searched.
    const __m128i seven = _mm_set1_epi8(0x07);
    const __m128i fifteen = _mm_set1_epi8(0x0F);
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; end - block >= 64; block += 64) {
        const __m128i parts[4] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 32)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 48))};
        const auto near = [&](__m128i part) { return _mm_cmpeq_epi8(_mm_or_si128(part, seven), fifteen); };
        const __m128i any =
            _mm_or_si128(_mm_or_si128(near(parts[0]), near(parts[1])), _mm_or_si128(near(parts[2]), near(parts[3])));
        if (_mm_movemask_epi8(any) == 0) continue;
        std::uint64_t mask = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(parts[i], feed), _mm_cmpeq_epi8(parts[i], cr));
            mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(hits))) << (16 * i);
        }
        for (; mask != 0; mask &= mask - 1) take(block + std::countr_zero(mask));
    }
#endif
    for (; block < end; ++block) {
        if (*block == '\n' || *block == '\r') take(block);
    }
    if (line < end) lines.emplace_back(line, static_cast<std::size_t>(end - line));
    return withoutCr;
}

}  // namespace engine
