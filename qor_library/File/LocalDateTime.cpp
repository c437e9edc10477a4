/*
 * Takes the local clock apart into calendar fields and converts those fields to and from
 * fixed-width text. Parsing checks the layout first, then reads the digits, then tests the ranges,
 * and each stage relies on the one before. Formatting checks no ranges.
 */
#include "File/LocalDateTime.h"

#include <chrono>
#include <ctime>

namespace qor {

namespace {

bool isLeapYear(int year) {
    // So 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table unchecked.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

void appendPadded(std::string& text, int value, int width) {
    // The width covers digits only, with the sign in front: -5 at width 2 gives "-05". A longer
    // number is written in full.
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) {
        text += '-';
    }
    for (int i = static_cast<int>(digits.size()); i < width; ++i) {
        text += '0';
    }
    text += digits;
}

// The digits at [pos, pos + width) as a number, or -1 when one is not a digit.
int digitsAt(std::string_view text, std::size_t pos, std::size_t width) {
    // Does no bounds check; parse has fixed the text length at 23 before calling.
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

LocalDateTime LocalDateTime::now() {
    const auto clockNow = std::chrono::system_clock::now();
    const auto sinceEpoch = clockNow.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    // Taking off the whole seconds leaves just the part below one second, 0 to 999 for times after
    // the epoch.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count();
    const std::time_t time = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    localtime_r(&time, &local);
    LocalDateTime result;
    // std::tm counts years from 1900 and months from 0.
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.millisecond = static_cast<int>(millis);
    return result;
}

std::string LocalDateTime::format() const {
    std::string text;
    text.reserve(23);
    appendPadded(text, year, 4);
    text += '-';
    appendPadded(text, month, 2);
    text += '-';
    appendPadded(text, day, 2);
    text += ' ';
    appendPadded(text, hour, 2);
    text += ':';
    appendPadded(text, minute, 2);
    text += ':';
    appendPadded(text, second, 2);
    text += '.';
    appendPadded(text, millisecond, 3);
    return text;
}

std::optional<LocalDateTime> LocalDateTime::parse(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss.SSS
    if (text.size() != 23 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':' || text[19] != '.') {
        return std::nullopt;
    }
    LocalDateTime value;
    value.year = digitsAt(text, 0, 4);
    value.month = digitsAt(text, 5, 2);
    value.day = digitsAt(text, 8, 2);
    value.hour = digitsAt(text, 11, 2);
    value.minute = digitsAt(text, 14, 2);
    value.second = digitsAt(text, 17, 2);
    value.millisecond = digitsAt(text, 20, 3);
    // A non-digit came back as -1 and fails its lower bound here. The month must be tested before
    // the day, because daysInMonth indexes by it. Milliseconds need no upper bound, as three
    // digits end at 999.
    if (value.year < 0 || value.month < 1 || value.month > 12 || value.day < 1 ||
        value.day > daysInMonth(value.year, value.month) || value.hour < 0 || value.hour > 23 ||
        value.minute < 0 || value.minute > 59 || value.second < 0 || value.second > 59 ||
        value.millisecond < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace qor
