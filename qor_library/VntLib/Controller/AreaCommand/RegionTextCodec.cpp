/*
 * Supplies the number fields that the region parsers read and write, and the conversion between
 * millimetres and sensor units. Readers signal a short text by exception, writers signal an
 * oversized value by false.
 */
#include "VntLib/Controller/AreaCommand/RegionTextCodec.h"

#include <cmath>
#include <cstdlib>

#include "VntLib/Protocol/ReplyText.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// The loop body runs at least once, so 0 gives "0" and not an empty text.
std::string hexDigits(unsigned long long value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return digits;
}

}  // namespace

long long RegionTextCodec::hexOrZero(std::string_view digits) {
    const auto value = ReplyText::hexValue(digits);
    return value ? static_cast<long long>(*value) : 0;
}

long long RegionTextCodec::readUnsigned(std::string_view text, std::size_t pos, std::size_t width) {
    // The position is tested first because the unsigned subtraction would wrap around for a pos
    // beyond the end.
    if (pos > text.size() || text.size() - pos < width) throw RegionTextTooShort();
    return hexOrZero(text.substr(pos, width));
}

long long RegionTextCodec::readSigned(std::string_view text, std::size_t& pos, std::size_t width) {
    if (pos >= text.size()) throw RegionTextTooShort();
    long long sign = 1;
    std::size_t at = pos;
    if (text[at] == '+' || text[at] == '-') {
        if (text[at] == '-') sign = -1;
        ++at;
    }
    const long long value = readUnsigned(text, at, width);
    // Moved only after the digits were read, so pos is unchanged when readUnsigned throws.
    pos = at + width;
    return sign * value;
}

bool RegionTextCodec::appendUnsigned(std::string& out, long long value, std::size_t width) {
    // Negating in unsigned arithmetic keeps the smallest long long defined.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string digits = hexDigits(magnitude);
    if (digits.size() > width) return false;
    out.append(width - digits.size(), '0');
    out.append(digits);
    return true;
}

bool RegionTextCodec::appendSigned(std::string& out, long long value, std::size_t width) {
    // Built apart from out, so a value that does not fit leaves no stray "-" behind. With width 4,
    // -100 becomes "-0064".
    std::string field;
    if (value < 0) field.push_back('-');
    if (!appendUnsigned(field, value, width)) return false;
    out.append(field);
    return true;
}

long long RegionTextCodec::toSensorUnits(double millimetres, int rangeResolution) {
    const double scaled = millimetres / usableResolution(rangeResolution);
    if (std::isnan(scaled)) return 0;
    // Far beyond any field width; keeps the conversion defined.
    if (std::fabs(scaled) > 1e15) return scaled < 0 ? -1000000000000000LL : 1000000000000000LL;
    // Rounding loses detail: 25 mm at resolution 10 becomes 3 units, which reads back as 30 mm.
    return static_cast<long long>(std::round(scaled));
}

int RegionTextCodec::toMillimetres(long long value, int rangeResolution) {
    // The product is formed in long long, so it can exceed int before saturation: 65535 units at
    // resolution 50000 make 3276750000.
    return IntPoint::saturate(value * usableResolution(rangeResolution));
}

}  // namespace qor
