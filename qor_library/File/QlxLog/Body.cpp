#include "File/QlxLog/Body.h"

#include "File/QlxLog/ScanReadAhead.h"
#include "File/QlxLog/ScanStorageSupply.h"

#include "Common/IndexOutOfRangeError.h"
#include "File/NumberText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <tmmintrin.h>
#define KO_SCAN_ITEMS_SSSE3 1
#endif

namespace qor {

namespace {

// A decimal integer of a record value or scan item; 0 when it is not one or does not
// fit an int. Plain digits take the short path.
int intOrZero(std::string_view text) {
    if (!text.empty() && text.size() <= 9) {
        int value = 0;
        bool digitsOnly = true;
        for (const char c : text) {
            if (c < '0' || c > '9') {
                digitsOnly = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (digitsOnly) {
            return value;
        }
    }
    return NumberText::parseInt(text).value_or(0);
}

std::int64_t paddingCount(std::int64_t span, std::int64_t grouping) {
    if (span <= 0) {
        return 0;
    }
    return std::min((span + grouping - 1) / grouping, Body::kMaxPaddingSteps);
}

}  // namespace

Body::Body(const StepInfo& stepInfo, bool hasAuxiliary, int grouping, WrittenRecordFields written)
    : _stepInfo(stepInfo),
      _hasAuxiliary(hasAuxiliary),
      _grouping(std::max(grouping, 1)),
      _written(written) {}

int Body::_tagBit(BodyTags tag) {
    switch (tag) {
        case BodyTags::timeStamp: return 1 << 0;
        case BodyTags::logTime: return 1 << 1;
        case BodyTags::scan: return 1 << 2;
        case BodyTags::areaNumber: return 1 << 3;
        case BodyTags::layer: return 1 << 4;
        case BodyTags::detection: return 1 << 5;
        case BodyTags::auxiliary: return 1 << 6;
        default: return 0;
    }
}

void Body::add(std::string_view line) {
    if (!_buffer.pendingTag) {
        const auto tag = bodyTagOf(line);
        if (!tag) {
            return;
        }
        const unsigned bit = static_cast<unsigned>(_tagBit(*tag));
        if (bit == 0) {
            return;
        }
        if ((_buffer.seenTags & bit) != 0) {
            _tryEnqueueRecord();
        }
        _buffer.pendingTag = *tag;
        return;
    }
    const BodyTags tag = *_buffer.pendingTag;
    // The value line is used up whatever happens to it, so that a bad value never
    // makes the next tag line be read as a value.
    _buffer.pendingTag.reset();
    _store(tag, line);
}

void Body::_store(BodyTags tag, std::string_view value) {
    switch (tag) {
        case BodyTags::timeStamp:
            _buffer.timestamp = NumberText::parseInteger(value).value_or(0);
            break;
        case BodyTags::logTime: {
            auto time = LocalDateTime::parse(value);
            if (!time) {
                throw std::runtime_error(kDateTimeError);
            }
            _buffer.logTime = *time;
            break;
        }
        case BodyTags::scan: {
            if (_readAhead != nullptr) {
                if (const ScanReadAhead::Scan* scan = _readAhead->find(value)) {
                    if (scan->error) {
                        std::rethrow_exception(scan->error);
                    }
                    _buffer.distances = scan->distances;
                    _buffer.intensities = scan->intensities;
                    break;
                }
            }
            if (_storage != nullptr) {
                _parseScanData(value, _readDistances, _readIntensities);
                std::tie(_buffer.distances, _buffer.intensities) =
                    keepScan(_storage, _readDistances, _readIntensities);
                break;
            }
            std::vector<int> distances;
            std::vector<int> intensities;
            _parseScanData(value, distances, intensities);
            std::tie(_buffer.distances, _buffer.intensities) = keepScan(nullptr, distances, intensities);
            break;
        }
        case BodyTags::areaNumber:
            _buffer.areaNumber = intOrZero(value);
            break;
        case BodyTags::layer:
            _buffer.layer = intOrZero(value);
            break;
        case BodyTags::detection:
            _buffer.detection = intOrZero(value);
            break;
        case BodyTags::auxiliary:
            if (!_hasAuxiliary) {
                return;
            }
            _buffer.auxiliary = intOrZero(value);
            break;
        default:
            return;
    }
    _buffer.seenTags |= static_cast<unsigned>(_tagBit(tag));
}

namespace {

// The places of the separators (';' and '|') of a scan line, found 64 characters at a
// time as a bit mask and handed out in order. Which characters lie between two
// separators then no longer waits for the field before to be read, so the fields of a
// line are converted independently of one another.
class Separators {
public:
    Separators(const char* begin, const char* end) : _block(begin), _end(end) {
        _mask = blockMask(_block, _end);
    }

    // The next separator, or the end of the line once there is none.
    const char* next() {
        while (_mask == 0) {
            if (_end - _block <= kBlock) {
                return _end;
            }
            _block += kBlock;
            _mask = blockMask(_block, _end);
        }
        const char* const at = _block + std::countr_zero(_mask);
        _mask &= _mask - 1;
        return at;
    }

private:
    static constexpr std::ptrdiff_t kBlock = 64;

    // Bit i is set when the character at block + i is a separator.
    static std::uint64_t blockMask(const char* block, const char* end) {
        if (end - block < kBlock) {
            // The last, shorter block from a copy padded with zeros, which are no separators.
            char padded[kBlock] = {};
            if (end > block) {
                std::memcpy(padded, block, static_cast<std::size_t>(end - block));
            }
            return fullBlockMask(padded);
        }
        return fullBlockMask(block);
    }

    static std::uint64_t fullBlockMask(const char* block) {
#if defined(__SSE2__)
        const __m128i semicolon = _mm_set1_epi8(';');
        const __m128i bar = _mm_set1_epi8('|');
        std::uint64_t mask = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
            const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, semicolon), _mm_cmpeq_epi8(bytes, bar));
            mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(hits))) << (16 * i);
        }
        return mask;
#else
        std::uint64_t mask = 0;
        for (int i = 0; i < kBlock; ++i) {
            mask |= static_cast<std::uint64_t>(block[i] == ';' || block[i] == '|') << i;
        }
        return mask;
#endif
    }

    const char* _block;
    const char* const _end;
    std::uint64_t _mask;
};

// The value of one scan field, the characters from `start` up to `stop` (its separator or
// the end of the line at `end`). One to eight plain digits are converted together from one
// eight-byte word; anything else is read as a whole by intOrZero.
inline int fieldValue(const char* start, const char* stop, const char* end) {
    const std::size_t length = static_cast<std::size_t>(stop - start);
    if (std::endian::native == std::endian::little && length - 1 < 8) {
        std::uint64_t word = 0;
        if (end - start >= 8) {
            std::memcpy(&word, start, sizeof word);
        } else {
            std::memcpy(&word, start, length);
        }
        // '0'..'9' become 0..9 and no other character does; a byte is no digit when its low
        // seven bits reach 10 or its top bit is set. Only the field's own bytes count.
        const std::uint64_t values = word ^ 0x3030303030303030ULL;
        const std::uint64_t notDigit =
            (((values & 0x7F7F7F7F7F7F7F7FULL) + 0x7676767676767676ULL) | values) & 0x8080808080808080ULL;
        const unsigned unused = static_cast<unsigned>(8 * (8 - length));
        if ((notDigit << unused) == 0) {
            // The digits to the top bytes (the first one the most significant), zeros before.
            std::uint64_t v = values << unused;
            v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
            v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
            v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFULL;
            return static_cast<int>(v);
        }
    }
    return intOrZero(std::string_view(start, length));
}

// What one pass over a scan line tells: how many ';' it holds, and whether it holds
// nothing but digits, ';' and '|' (as every scan line the recorder writes does).
struct LineSurvey {
    std::size_t semicolons = 0;
    bool plain = true;
};

LineSurvey surveyLine(const char* begin, const char* end) {
    LineSurvey survey;
#if defined(__SSE2__)
    constexpr std::ptrdiff_t kBlock = 16;
    const __m128i semicolon = _mm_set1_epi8(';');
    const __m128i bar = _mm_set1_epi8('|');
    // '0'..'9' moved to the lowest signed bytes, below every other character.
    const __m128i toDigits = _mm_set1_epi8(static_cast<char>(128 - '0'));
    const __m128i aboveDigits = _mm_set1_epi8(static_cast<char>(-128 + 10));
    // The ';' are counted in each byte lane, and the lanes added up before one can overflow.
    __m128i counts = _mm_setzero_si128();
    int counted = 0;
    const auto addCounts = [&] {
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        survey.semicolons += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        counts = _mm_setzero_si128();
        counted = 0;
    };
    __m128i known = _mm_set1_epi8(-1);
    const auto look = [&](const char* block) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        const __m128i semicolons = _mm_cmpeq_epi8(bytes, semicolon);
        const __m128i digits = _mm_cmplt_epi8(_mm_add_epi8(bytes, toDigits), aboveDigits);
        known = _mm_and_si128(known, _mm_or_si128(_mm_or_si128(semicolons, _mm_cmpeq_epi8(bytes, bar)), digits));
        counts = _mm_sub_epi8(counts, semicolons);
        if (++counted == 255) {
            addCounts();
        }
    };
    const char* block = begin;
    for (; end - block >= kBlock; block += kBlock) {
        look(block);
    }
    if (end > block) {
        // The last, shorter block from a copy padded with digits, which change nothing.
        char padded[kBlock];
        std::memset(padded, '0', sizeof padded);
        std::memcpy(padded, block, static_cast<std::size_t>(end - block));
        look(padded);
    }
    addCounts();
    survey.plain = _mm_movemask_epi8(known) == 0xFFFF;
#else
    for (const char* c = begin; c != end; ++c) {
        survey.semicolons += *c == ';' ? 1 : 0;
        survey.plain = survey.plain && ((*c >= '0' && *c <= '9') || *c == ';' || *c == '|');
    }
#endif
    return survey;
}

// The digits of a field of a plain line, the characters from `start` up to `stop` (its
// separator or the end of the line at `end`), as the digit values in the top bytes of a
// word, the first digit the most significant, zeros before: the form the conversions
// below take. An empty field gives 0; a field of more than eight digits is not taken
// (`taken` false).
struct AlignedDigits {
    std::uint64_t digits;
    bool taken;
};

inline AlignedDigits alignedDigits(const char* start, const char* stop, const char* end) {
    const std::size_t length = static_cast<std::size_t>(stop - start);
    if (length - 1 < 8) {
        std::uint64_t word = 0;
        if (end - start >= 8) {
            std::memcpy(&word, start, sizeof word);
        } else {
            std::memcpy(&word, start, length);
        }
        return {(word ^ 0x3030303030303030ULL) << static_cast<unsigned>(8 * (8 - length)), true};
    }
    return {0, length == 0};
}

inline int alignedValue(std::uint64_t v) {
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
    v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFULL;
    return static_cast<int>(v);
}

// The values of two fields at once, each given as alignedDigits gives it.
inline void alignedValues(std::uint64_t first, std::uint64_t second, int& firstValue, int& secondValue) {
#if defined(__SSE2__)
    __m128i v = _mm_set_epi64x(static_cast<long long>(second), static_cast<long long>(first));
    // Pairs of digits, the more significant one in the lower byte.
    v = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(v, _mm_set1_epi16(0x00FF)), _mm_set1_epi16(10)),
                      _mm_srli_epi16(v, 8));
    // Four digits: the lower half times 100 plus the upper half.
    v = _mm_madd_epi16(v, _mm_set1_epi32(0x00010064));
    // Eight digits: the lower half times 10000 plus the upper half.
    v = _mm_add_epi64(_mm_mul_epu32(v, _mm_set1_epi32(10000)), _mm_srli_epi64(v, 32));
    firstValue = _mm_cvtsi128_si32(v);
    secondValue = _mm_cvtsi128_si32(_mm_srli_si128(v, 8));
#else
    firstValue = alignedValue(first);
    secondValue = alignedValue(second);
#endif
}

inline const char* find(const char* p, const char* end, char c) {
    if (p == end) {
        // An empty view may have no characters at all to point at.
        return end;
    }
    const void* hit = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return hit != nullptr ? static_cast<const char*>(hit) : end;
}

}  // namespace

namespace {

#if defined(KO_SCAN_ITEMS_SSSE3)

// The items at the front of a plain line read 16 characters at a time: the separators of
// an item found as a bit mask, its digits moved into place by one shuffle and converted
// by three multiply-adds, with no branch that depends on the digits. An item is taken
// here only when it ends with a ';' within the 16 characters and has the form the
// general loop below reads the same way (a distance and an intensity of up to eight
// digits each, or a distance alone); at the first item of another form, or once fewer
// than 16 characters are left, the general loop takes over from that item.

bool ssse3Items() {
    static const bool supported = __builtin_cpu_supports("ssse3") != 0;
    return supported;
}

// For a distance of d and an intensity of i digits (row d * 9 + i), the shuffle that puts
// the distance's digits at the end of bytes 0..7 and the intensity's (which start at
// d + 1) at the end of bytes 8..15; every other byte becomes zero.
struct ItemShuffles {
    alignas(16) std::uint8_t rows[81][16];
};

constexpr ItemShuffles makeItemShuffles() {
    ItemShuffles table{};
    for (int d = 0; d <= 8; ++d) {
        for (int i = 0; i <= 8; ++i) {
            std::uint8_t* const row = table.rows[d * 9 + i];
            for (int j = 0; j < 8; ++j) {
                row[j] = j >= 8 - d ? static_cast<std::uint8_t>(j - (8 - d)) : std::uint8_t{0x80};
                row[8 + j] = j >= 8 - i ? static_cast<std::uint8_t>(d + 1 + j - (8 - i)) : std::uint8_t{0x80};
            }
        }
    }
    return table;
}

constexpr ItemShuffles kItemShuffles = makeItemShuffles();

// The two numbers whose digit values stand at the end of bytes 0..7 and 8..15 of `digits`,
// in lanes 0 and 1.
__attribute__((target("ssse3"))) inline __m128i eightDigitPairs(__m128i digits) {
    const __m128i pairs = _mm_maddubs_epi16(digits, _mm_set1_epi16(0x010A));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
    return _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x0001'2710));
}

// Bit i set where the character at block + i is a ';', for the 64 characters at block.
__attribute__((target("ssse3"))) inline std::uint64_t semicolonMask(const char* block) {
    const __m128i semicolon = _mm_set1_epi8(';');
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, semicolon))))
                << (16 * i);
    }
    return mask;
}

// Items from the front of a plain line, "distance|intensity;" (`intensity` not null) or
// "distance;"; the number read, `p` moved past them. Where each item ends comes from
// the ';' of the line found 64 characters at a time, so the items do not wait for one
// another: the 16 characters of an item are then looked at only to check its form and
// to read its digits.
__attribute__((target("ssse3"))) std::size_t readItemsSsse3(const char*& p, const char* const end, int* distance,
                                                             int* intensity) {
    const __m128i bar = _mm_set1_epi8('|');
    const __m128i semicolon = _mm_set1_epi8(';');
    const __m128i zero = _mm_set1_epi8('0');
    const char* item = p;
    const char* block = p;
    std::size_t items = 0;
    if (end - block < 64) {
        return 0;
    }
    std::uint64_t semicolons = semicolonMask(block);
    for (;;) {
        while (semicolons == 0) {
            block += 64;
            if (end - block < 64) {
                p = item;
                return items;
            }
            semicolons = semicolonMask(block);
        }
        const char* const stop = block + std::countr_zero(semicolons);
        semicolons &= semicolons - 1;
        const std::ptrdiff_t length = stop - item;
        if (length > 15 || end - item < 16) {
            break;
        }
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(item));
        const unsigned bars = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, bar)));
        const unsigned separators =
            bars | static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, semicolon)));
        // The ';' at `length` is among the separators, so there is a first one.
        const unsigned first = static_cast<unsigned>(std::countr_zero(separators));
        unsigned row = 0;
        if (intensity != nullptr) {
            // One '|' and then the item's ';', nothing between them.
            const unsigned second = static_cast<unsigned>(std::countr_zero(separators & (separators - 1)));
            const unsigned intensityLength = second - first - 1;
            if (((bars >> first) & 1u) == 0 || second != static_cast<unsigned>(length) || first > 8 ||
                intensityLength > 8) {
                break;
            }
            row = first * 9 + intensityLength;
        } else {
            if (first != static_cast<unsigned>(length) || first > 8) {
                break;
            }
            row = first * 9;
        }
        const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(kItemShuffles.rows[row]));
        const __m128i values = eightDigitPairs(_mm_shuffle_epi8(_mm_sub_epi8(bytes, zero), shuffle));
        distance[items] = _mm_cvtsi128_si32(values);
        if (intensity != nullptr) {
            intensity[items] = _mm_cvtsi128_si32(_mm_srli_si128(values, 4));
        }
        ++items;
        item = stop + 1;
    }
    p = item;
    return items;
}

#endif

// Reads a plain line (digits, ';' and '|' only) whose items all have exactly the fields of
// the first one: a distance and an intensity (`intensity` not null) or a distance alone.
// `distance` and `intensity` have room for every item. False, with whatever written,
// for a line of any other form, which the general reading then reads.
bool readUniformItems(const char* p, const char* const end, int* distance, int* intensity) {
    if (std::endian::native != std::endian::little) {
        return false;
    }
#if defined(KO_SCAN_ITEMS_SSSE3)
    if (ssse3Items()) {
        const std::size_t fast = readItemsSsse3(p, end, distance, intensity);
        distance += fast;
        if (intensity != nullptr) {
            intensity += fast;
        }
    }
#endif
    Separators separators(p, end);
    if (intensity != nullptr) {
        for (;;) {
            const char* const bar = separators.next();
            if (bar == end || *bar != '|') {
                return false;
            }
            const char* const stop = separators.next();
            const AlignedDigits first = alignedDigits(p, bar, end);
            const AlignedDigits second = alignedDigits(bar + 1, stop, end);
            if ((stop != end && *stop != ';') || !first.taken || !second.taken) {
                return false;
            }
            alignedValues(first.digits, second.digits, *distance++, *intensity++);
            if (stop == end) {
                return true;
            }
            p = stop + 1;
        }
    }
    for (;;) {
        const char* const stop = separators.next();
        const AlignedDigits field = alignedDigits(p, stop, end);
        if ((stop != end && *stop != ';') || !field.taken) {
            return false;
        }
        *distance++ = alignedValue(field.digits);
        if (stop == end) {
            return true;
        }
        p = stop + 1;
    }
}

}  // namespace

void Body::_parseScanData(std::string_view line, std::vector<int>& distances,
                          std::vector<int>& intensities) {
    _itemsBefore = readScan(line, distances, intensities, _itemsBefore);
}

std::pair<ReadOnlyList<int>, ReadOnlyList<int>> Body::keepScan(ScanStorageSupply* supply,
                                                              std::vector<int>& distances,
                                                              std::vector<int>& intensities) {
    if (supply != nullptr) {
        return {supply->keep(distances), supply->keep(intensities)};
    }
    return {std::move(distances), std::move(intensities)};
}

std::size_t Body::readScan(std::string_view line, std::vector<int>& distances,
                           std::vector<int>& intensities, std::size_t itemsHint) const {
    const char* p = line.data();
    const char* const end = p + line.size();
    const std::int64_t grouping = _grouping;
    const char* const firstItemEnd = find(p, end, ';');
    const bool withIntensity = find(p, firstItemEnd, '|') != firstItemEnd;

    const std::int64_t leading = paddingCount(_stepInfo.firstStep, grouping);
    // Steps last + g, last + 2g, ... up to 2 x front.
    const std::int64_t trailingSpan =
        2 * static_cast<std::int64_t>(_stepInfo.frontStep) - _stepInfo.lastStep;
    const std::int64_t trailing =
        trailingSpan >= grouping ? std::min(trailingSpan / grouping, kMaxPaddingSteps) : 0;

    // A line as the recorder writes it, digits and separators only with the same fields in
    // every item, holds one item more than it has ';': the arrays are sized once, the
    // padding as zeros, and the items written in place.
    if (const LineSurvey survey = surveyLine(p, end); survey.plain) {
        const std::size_t items = survey.semicolons + 1;
        const std::size_t total = static_cast<std::size_t>(leading + trailing) + items;
        distances.clear();
        distances.resize(total);
        intensities.clear();
        if (withIntensity) {
            intensities.resize(total);
        }
        if (readUniformItems(p, end, distances.data() + leading,
                             withIntensity ? intensities.data() + leading : nullptr)) {
            return items;
        }
    }

    // Room for the items the header's steps promise, or for as many as the scan before
    // held if that was more, but never for more than the line can hold (every item but
    // the last takes two characters at least). A line with more items grows the arrays
    // as it goes.
    const std::int64_t promised = std::max<std::int64_t>(
        (static_cast<std::int64_t>(_stepInfo.lastStep) - _stepInfo.firstStep) / grouping + 1,
        static_cast<std::int64_t>(itemsHint));
    const std::size_t items = static_cast<std::size_t>(
        std::clamp<std::int64_t>(promised, 1, static_cast<std::int64_t>(line.size() / 2 + 1)));
    const std::size_t total = static_cast<std::size_t>(leading + trailing) + items;
    distances.clear();
    distances.reserve(total);
    distances.assign(static_cast<std::size_t>(leading), 0);
    intensities.clear();
    if (withIntensity) {
        intensities.reserve(total);
        intensities.assign(static_cast<std::size_t>(leading), 0);
    }

    // Items are split by ';', the fields of an item by '|': the distance, the intensity
    // when the first item has one, and any further fields, which are passed over.
    Separators separators(p, end);
    while (true) {
        const char* stop = separators.next();
        distances.push_back(fieldValue(p, stop, end));
        if (withIntensity) {
            if (stop == end || *stop == ';') {
                // The first item had an intensity; this one has none.
                throw IndexOutOfRangeError();
            }
            p = stop + 1;
            stop = separators.next();
            intensities.push_back(fieldValue(p, stop, end));
        }
        while (stop != end && *stop == '|') {
            stop = separators.next();
        }
        if (stop == end) {
            break;
        }
        p = stop + 1;
    }

    const std::size_t itemsRead = distances.size() - static_cast<std::size_t>(leading);
    distances.insert(distances.end(), static_cast<std::size_t>(trailing), 0);
    if (withIntensity) {
        intensities.insert(intensities.end(), static_cast<std::size_t>(trailing), 0);
    }
    return itemsRead;
}

void Body::finish() {
    const bool empty = _buffer.seenTags == 0 && !_buffer.pendingTag;
    if (empty) {
        return;
    }
    // A record carries the fields the record before it carried; the first one those
    // the recorder writes in every record of this sensor.
    unsigned written = static_cast<unsigned>(_tagBit(BodyTags::timeStamp) | _tagBit(BodyTags::logTime) |
                                             _tagBit(BodyTags::scan) | _tagBit(BodyTags::areaNumber) |
                                             _tagBit(BodyTags::detection));
    if (_written.layer) written |= static_cast<unsigned>(_tagBit(BodyTags::layer));
    if (_written.auxiliary && _hasAuxiliary) written |= static_cast<unsigned>(_tagBit(BodyTags::auxiliary));
    const unsigned expected = _recordTags != 0 ? _recordTags : written;
    if (_buffer.pendingTag || (expected & ~_buffer.seenTags) != 0) {
        _buffer = BodyBuffer{};
        _endsInsideRecord = true;
        return;
    }
    _tryEnqueueRecord();
}

void Body::_tryEnqueueRecord() {
    if (!_buffer.timestamp || !_buffer.logTime || _buffer.distances.empty()) {
        // An incomplete record is dropped whole: keeping its values would hand them
        // to the next record, which would then carry one scan's data with another
        // scan's area, layer and detection.
        _buffer = BodyBuffer{};
        return;
    }
    const std::int64_t detection =
        static_cast<std::int64_t>(_buffer.detection.value_or(0)) + _buffer.auxiliary;
    LogRecord record{MeasurementData{.type = MeasurementType::distanceIntensity,
                                     .timestamp = *_buffer.timestamp,
                                     .areaNumber = _buffer.areaNumber.value_or(0),
                                     .layer = _buffer.layer,
                                     .detection = static_cast<int>(detection),
                                     .range = std::move(_buffer.distances),
                                     .intensity = std::move(_buffer.intensities)},
                     *_buffer.logTime};
    _records.push_back(std::move(record));
    _recordTags = _buffer.seenTags;
    _buffer = BodyBuffer{};
}

std::optional<LogRecord> Body::removeFirstRecord() {
    if (_records.empty()) {
        return std::nullopt;
    }
    LogRecord record = std::move(_records.front());
    _records.pop_front();
    return record;
}

}  // namespace qor
