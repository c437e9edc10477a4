/*
 * Builds information records by turning a string, flag or number into text and pairing it with the
 * matching parameter type.
 */
#include "Page/Model/INRecordGenerator.h"

#include <charconv>

namespace app {

qor::InformationRecord INRecordGenerator::string(std::string key, std::string text) {
    return qor::InformationRecord{std::move(key), qor::ParameterType::asciiString, std::move(text)};
}

qor::InformationRecord INRecordGenerator::boolean(std::string key, bool value) {
    return qor::InformationRecord{std::move(key), qor::ParameterType::binDigit, value ? "1" : "0"};
}

qor::InformationRecord INRecordGenerator::numeric(std::string key, bool hexadecimal, int width, std::int64_t value) {
    char buffer[32];
    // to_chars writes no terminator, so the text ends at written.ptr. The 32 characters hold any
    // 64-bit value in either base, sign included.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, hexadecimal ? 16 : 10);
    std::string text(buffer, written.ptr);
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // Pads on the left with spaces: 255 in hexadecimal with width 4 becomes two spaces and "FF".
    // Longer text is not cut, and a width of 0 or less adds nothing.
    if (width > 0 && static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return qor::InformationRecord{std::move(key),
                                  hexadecimal ? qor::ParameterType::unsignedHexadecimal
                                              : qor::ParameterType::unsignedDecimal,
                                  std::move(text)};
}

}  // namespace app
