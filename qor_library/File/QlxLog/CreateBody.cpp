/*
 * Serializes the fields of a scan-log record by appending them to the caller's string. No state is
 * kept between calls, so the caller decides which fields appear and in what order. Detection comes
 * before auxiliary: it splits the word and hands back the bits that auxiliary then writes.
 */
#include "File/QlxLog/CreateBody.h"

#include "File/NumberText.h"
#include "File/QlxLog/BodyTags.h"

#include <algorithm>
#include <charconv>

namespace qor {

namespace {

constexpr std::string_view kBodyNewLine = "\r\n";

inline char* writeInt(char* out, int value) {
    // Twelve characters hold any 32-bit int, the longest being -2147483648 with 11, so the
    // conversion cannot run out of room.
    return std::to_chars(out, out + 12, value).ptr;
}

}  // namespace

void CreateBody::_setKeyValue(std::string& text, std::string_view tag, std::string_view value) {
    text += tag;
    text += kBodyNewLine;
    text += value;
    text += kBodyNewLine;
}

void CreateBody::_setKeyValue(std::string& text, std::string_view tag, std::int64_t value) {
    text += tag;
    text += kBodyNewLine;
    NumberText::appendInteger(text, value);
    text += kBodyNewLine;
}

void CreateBody::timeStamp(std::string& text, std::int64_t timestamp) {
    // Integer division drops the remainder towards zero.
    _setKeyValue(text, bodyTagText(BodyTags::timeStamp), timestamp / 1000);
}

void CreateBody::logTime(std::string& text, const LocalDateTime& time) {
    _setKeyValue(text, bodyTagText(BodyTags::logTime), time.format());
}

void CreateBody::scan(std::string& text, std::span<const int> distances,
                      std::span<const int> intensities, bool distanceOnly) {
    text += bodyTagText(BodyTags::scan);
    text += kBodyNewLine;
    // At most 11 characters per number, a bar and a semicolon per item.
    const std::size_t start = text.size();
    // Grows once to the worst case and writes through a raw pointer; appending to the text inside
    // the loop could invalidate that pointer.
    text.resize(start + distances.size() * 24);
    char* out = text.data() + start;
    for (std::size_t i = 0; i < distances.size(); ++i) {
        if (i > 0) {
            *out++ = ';';
        }
        out = writeInt(out, distances[i]);
        if (!distanceOnly) {
            *out++ = '|';
            // A missing intensity becomes 0, so the item keeps its bar and value; surplus
            // intensities are ignored.
            out = writeInt(out, i < intensities.size() ? intensities[i] : 0);
        }
    }
    // Cuts the unused reserve; with no distances the value line stays empty.
    text.resize(static_cast<std::size_t>(out - text.data()));
    text += kBodyNewLine;
}

void CreateBody::areaNumber(std::string& text, std::int64_t areaNumber) {
    _setKeyValue(text, bodyTagText(BodyTags::areaNumber), areaNumber);
}

void CreateBody::layer(std::string& text, std::int64_t layer) {
    _setKeyValue(text, bodyTagText(BodyTags::layer), layer);
}

std::int64_t CreateBody::auxiliaryBits(std::int64_t detection, int auxiliaryCount) {
    std::int64_t auxiliary = 0;
    const int count = std::min(auxiliaryCount, 16);
    // Walks down from bit 15. With a count of 2, 0xC005 gives 0xC000; a count of 0 or less gives
    // 0.
    for (int i = 15; i >= 16 - count; --i) {
        auxiliary += detection & (std::int64_t{1} << i);
    }
    return auxiliary;
}

void CreateBody::detection(std::string& text, std::int64_t& auxiliaryOut, int auxiliaryCount,
                           std::int64_t detection) {
    auxiliaryOut = auxiliaryBits(detection, auxiliaryCount);
    // The subtraction clears exactly the split-off bits, as they are all set in detection: 0xC005
    // less 0xC000 writes 5.
    _setKeyValue(text, bodyTagText(BodyTags::detection), detection - auxiliaryOut);
}

void CreateBody::auxiliary(std::string& text, std::int64_t value, int auxiliaryCount) {
    if (auxiliaryCount < 1) {
        return;
    }
    _setKeyValue(text, bodyTagText(BodyTags::auxiliary), value);
}

}  // namespace qor
