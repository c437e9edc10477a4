#pragma once

#include "File/LocalDateTime.h"

#include <cstdint>
#include <span>
#include <string>

namespace qor {

// The fields of one scan-log record: tag line, "\r\n", value, "\r\n". The append
// forms write into a growing record text.
class CreateBody {
public:
    static void timeStamp(std::string& text, std::int64_t timestamp);
    static void logTime(std::string& text, const LocalDateTime& time);
    static void scan(std::string& text, std::span<const int> distances,
                     std::span<const int> intensities, bool distanceOnly);
    static void areaNumber(std::string& text, std::int64_t areaNumber);
    static void layer(std::string& text, std::int64_t layer);

    // Writes [detection] without the auxiliary bits and hands those bits back.
    static void detection(std::string& text, std::int64_t& auxiliaryOut, int auxiliaryCount,
                          std::int64_t detection);
    // Nothing when auxiliaryCount is below 1.
    static void auxiliary(std::string& text, std::int64_t value, int auxiliaryCount);

    // The top auxiliaryCount bits (at most 16) of the 16-bit detection word.
    static std::int64_t auxiliaryBits(std::int64_t detection, int auxiliaryCount);

private:
    static void _setKeyValue(std::string& text, std::string_view tag, std::string_view value);
    static void _setKeyValue(std::string& text, std::string_view tag, std::int64_t value);
};

}  // namespace qor
