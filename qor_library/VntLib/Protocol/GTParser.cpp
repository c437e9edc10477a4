#include "VntLib/Protocol/GTParser.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "VntLib/Protocol/ReplyText.h"

namespace qor {

namespace gt_parser_detail {

#if defined(__SSE2__)
// Sixteen hexadecimal digits at p as four 16-bit values (digits 0-3, 4-7, 8-11, 12-15), each
// widened to 32 bits; false (and nothing written) when any byte is not a hexadecimal digit.
inline bool hex16(const char* p, std::int32_t* out) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Bytes above 127 compare as negative, so they fail both ranges.
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(0x2F)), _mm_cmplt_epi8(x, _mm_set1_epi8(0x3A)));
    const __m128i lower = _mm_or_si128(x, _mm_set1_epi8(0x20));
    const __m128i letter =
        _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8(0x60)), _mm_cmplt_epi8(lower, _mm_set1_epi8(0x67)));
    if (_mm_movemask_epi8(_mm_or_si128(digit, letter)) != 0xFFFF) return false;
    // Digit value: low four bits, plus 9 for a letter.
    const __m128i nibble = _mm_add_epi8(_mm_and_si128(x, _mm_set1_epi8(0x0F)), _mm_and_si128(letter, _mm_set1_epi8(9)));
    // Pairs of digits into bytes (the first digit is the high one), one per 16-bit lane.
    const __m128i bytes = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(nibble, 4), _mm_set1_epi16(0x00F0)),
                                       _mm_srli_epi16(nibble, 8));
    // Pairs of bytes into 16-bit values (the first byte is the high one), one per 32-bit lane.
    const __m128i values = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(bytes, _mm_set1_epi32(0xFF)), 8),
                                        _mm_srli_epi32(bytes, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), values);
    return true;
}
#endif

// A distance times the resolution, held within int. With a resolution of at most 32768 in size
// the product of a 16-bit distance always fits, and the bounds are not needed.
template <bool Bounded>
inline int scaledDistance(int distance, std::int64_t resolution) {
    if (distance < 0) return 0;
    if constexpr (Bounded) {
        return static_cast<int>(distance * resolution);
    } else {
        return static_cast<int>(std::clamp<std::int64_t>(distance * resolution, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }
}

template <bool Bounded>
void decodeSteps(const char* p, std::size_t count, bool withIntensity, std::int64_t resolution, int* distances,
                 int* intensities) {
    std::size_t i = 0;
#if defined(__SSE2__)
    alignas(16) std::int32_t v[4];
    if (withIntensity) {
        // Two steps (distance, intensity, distance, intensity) per sixteen digits.
        for (; i + 2 <= count; i += 2, p += 16) {
            if (!hex16(p, v)) break;
            distances[i] = scaledDistance<Bounded>(v[0], resolution);
            intensities[i] = v[1];
            distances[i + 1] = scaledDistance<Bounded>(v[2], resolution);
            intensities[i + 1] = v[3];
        }
    } else {
        for (; i + 4 <= count; i += 4, p += 16) {
            if (!hex16(p, v)) break;
            for (int j = 0; j < 4; ++j) distances[i + static_cast<std::size_t>(j)] = scaledDistance<Bounded>(v[j], resolution);
        }
    }
#endif
    // The rest, and everything from a block holding something other than digits on.
    const std::size_t chunk = withIntensity ? 8 : 4;
    for (; i < count; ++i, p += chunk) {
        distances[i] = scaledDistance<Bounded>(ReplyText::hex4(p), resolution);
        if (withIntensity) {
            const int intensity = ReplyText::hex4(p + 4);
            intensities[i] = intensity < 0 ? 0 : intensity;
        }
    }
}

}  // namespace gt_parser_detail

MeasurementData GTParser::parse(MeasurementType type, bool isLayer, std::string_view data, int rangeResolution) {
    const std::size_t first = data.find(':');
    if (first == std::string_view::npos) return {};
    const std::size_t second = data.find(':', first + 1);
    if (second == std::string_view::npos || data.find(':', second + 1) != std::string_view::npos) return {};
    const std::string_view stamp = data.substr(0, first);
    const std::string_view head = data.substr(first + 1, second - first - 1);
    const std::string_view steps = data.substr(second + 1);
    if (stamp.size() != 12 || head.size() != (isLayer ? 7u : 6u)) return {};

    MeasurementData scan;
    scan.type = type;
    scan.timestamp = ReplyText::hexValue(stamp).value_or(0);
    scan.areaNumber = static_cast<int>(ReplyText::decimalValue(head.substr(0, 2)).value_or(0));
    scan.layer = isLayer ? static_cast<int>(ReplyText::decimalValue(head.substr(2, 1)).value_or(0)) : 0;
    scan.detection = static_cast<int>(ReplyText::hexValue(head.substr(isLayer ? 3 : 2, 4)).value_or(0));

    const bool withIntensity = type == MeasurementType::distanceIntensity;
    const std::size_t chunk = withIntensity ? 8 : 4;
    const std::size_t count = steps.size() / chunk;
    std::vector<int> distances(count);
    std::vector<int> intensities(withIntensity ? count : 0);
    // The resolution comes from outside: the product is held within int.
    const std::int64_t resolution = rangeResolution;
    if (resolution >= -32768 && resolution <= 32768) {
        gt_parser_detail::decodeSteps<true>(steps.data(), count, withIntensity, resolution, distances.data(),
                                            intensities.data());
    } else {
        gt_parser_detail::decodeSteps<false>(steps.data(), count, withIntensity, resolution, distances.data(),
                                             intensities.data());
    }
    scan.range = ReadOnlyList<int>(std::move(distances));
    scan.intensity = ReadOnlyList<int>(std::move(intensities));
    return scan;
}

}  // namespace qor
