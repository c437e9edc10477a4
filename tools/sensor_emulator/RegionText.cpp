/*
 * Converts a region between its fields and the fixed-width text of the area commands. encode
 * appends the fields in order, and decode reads them back in the same order through a Reader that
 * remembers its position. The fields have no separators, so a width changed on one side must
 * change on the other, or the fields after it are misread.
 */
#include "RegionText.h"

#include <cstdio>
#include <cstdlib>

namespace emulator {

namespace {

// Writes the magnitude alone; signedHex adds the sign. The width is a minimum: 5 in three digits
// is "005", but 0x1234 would take four and shift the fields behind it, so values must fit their
// width.
std::string hex(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", width, static_cast<unsigned>(std::abs(value)));
    return buffer;
}

// For example, -300 in four digits becomes "-012C"; a positive value gets no sign.
std::string signedHex(int value, int width) { return (value < 0 ? "-" : "") + hex(value, width); }

// Reads the text from a position on, field by field.
class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    // The value is assigned only once all digits have been read, so a failed read leaves the
    // caller's variable alone.
    bool hex(int width, bool withSign, int& value) {
        bool negative = false;
        if (withSign && _at < _text.size() && (_text[_at] == '-' || _text[_at] == '+')) negative = _text[_at++] == '-';
        // Checked before the loop so that its indexing stays inside the text.
        if (_at + static_cast<std::size_t>(width) > _text.size()) return false;
        int result = 0;
        for (int i = 0; i < width; ++i) {
            const char c = _text[_at + static_cast<std::size_t>(i)];
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (digit < 0) return false;
            result = result * 16 + digit;
        }
        _at += static_cast<std::size_t>(width);
        value = negative ? -result : result;
        return true;
    }
    bool character(char& c) {
        if (_at >= _text.size()) return false;
        c = _text[_at++];
        return true;
    }
    std::size_t left() const { return _text.size() - _at; }

private:
    std::string_view _text;
    std::size_t _at = 0;
};

}  // namespace

// A default region gives sixteen zeros followed by "P000:X": no delays, no shift, no vertices and
// no ranges.
std::string RegionText::encode() const {
    std::string text = hex(onDelay, 3) + hex(offDelay, 3) + hex(hysteresis, 2) + signedHex(shiftX, 4) +
                       signedHex(shiftY, 4) + type;
    switch (type) {
    case 'P':
        text += hex(static_cast<int>(points.size()), 3);
        for (const auto& [x, y] : points) text += signedHex(x, 4) + signedHex(y, 4);
        break;
    case 'R':
        // No count is written here, and decode reads exactly two corners, so points must hold two.
        for (const auto& [x, y] : points) text += signedHex(x, 4) + signedHex(y, 4);
        break;
    case 'A':
        text += hex(radius, 4) + hex(startAngle, 6) + hex(endAngle, 6);
        break;
    case 'L':
    case 'N':
    case 'T':
        text += hex(offset, 4);
        break;
    default:
        break;
    }
    text += shifted() ? ":Y" : ":X";
    // Without a shift the near distance is not written, and decoding gives 0 for it.
    for (const auto& [nearDistance, farDistance] : ranges) {
        if (shifted()) text += hex(nearDistance, 4);
        text += hex(farDistance, 4);
    }
    return text;
}

std::optional<RegionText> RegionText::decode(std::string_view text) {
    RegionText region;
    Reader read(text);
    if (!read.hex(3, false, region.onDelay) || !read.hex(3, false, region.offDelay) ||
        !read.hex(2, false, region.hysteresis) || !read.hex(4, true, region.shiftX) ||
        !read.hex(4, true, region.shiftY) || !read.character(region.type)) {
        return std::nullopt;
    }
    int count = 0;
    switch (region.type) {
    case 'P':
        // Each vertex read checks the remaining length, so a count larger than the text ends in
        // nullopt.
        if (!read.hex(3, false, count)) return std::nullopt;
        for (int i = 0; i < count; ++i) {
            Point p;
            if (!read.hex(4, true, p.first) || !read.hex(4, true, p.second)) return std::nullopt;
            region.points.push_back(p);
        }
        break;
    case 'R':
        for (int i = 0; i < 2; ++i) {
            Point p;
            if (!read.hex(4, true, p.first) || !read.hex(4, true, p.second)) return std::nullopt;
            region.points.push_back(p);
        }
        break;
    case 'A':
        if (!read.hex(4, false, region.radius) || !read.hex(6, false, region.startAngle) ||
            !read.hex(6, false, region.endAngle)) {
            return std::nullopt;
        }
        break;
    case 'L':
    case 'N':
    case 'T':
        if (!read.hex(4, false, region.offset)) return std::nullopt;
        break;
    case 'F':
        break;
    default:
        return std::nullopt;
    }
    char separator = 0;
    char marker = 0;
    if (!read.character(separator) || separator != ':' || !read.character(marker)) return std::nullopt;
    // The marker, not the shift just read, decides whether near distances follow.
    const bool withNear = marker == 'Y';
    // Ranges have no count and run to the end of the text. After ":X", "03E807D0" gives far
    // distances 1000 and 2000; a leftover of fewer than four digits rejects the whole text.
    while (read.left() > 0) {
        std::pair<int, int> range{0, 0};
        if (withNear && !read.hex(4, false, range.first)) return std::nullopt;
        if (!read.hex(4, false, range.second)) return std::nullopt;
        region.ranges.push_back(range);
    }
    return region;
}

}  // namespace emulator
