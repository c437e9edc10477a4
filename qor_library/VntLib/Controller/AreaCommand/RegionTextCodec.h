#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qor {

// Raised inside the region readers when a field runs past the end of the text;
// the region reader turns it into an empty polygon marked as failed.
class RegionTextTooShort : public std::runtime_error {
public:
    RegionTextTooShort() : std::runtime_error("region text too short") {}
};

// The number fields of the sensor's region text. Hexadecimal digits are
// written in upper case and read in either case; a field that is not
// hexadecimal reads as 0. Signed fields carry an optional sign before their
// digits ("-" written only for negative values). Writers give false when the
// value does not fit the width, and then leave the text unchanged.
class RegionTextCodec {
public:
    // The hexadecimal value of the digits; 0 when any is not a hexadecimal digit.
    static long long hexOrZero(std::string_view digits);

    // `width` digits at `pos`; throws RegionTextTooShort when the text ends first.
    static long long readUnsigned(std::string_view text, std::size_t pos, std::size_t width);

    // An optional "+"/"-" at `pos` and `width` digits after it; `pos` moves past
    // the field. Throws RegionTextTooShort when the text ends first.
    static long long readSigned(std::string_view text, std::size_t& pos, std::size_t width);

    // The magnitude of the value, left-padded with "0" to the width.
    static bool appendUnsigned(std::string& out, long long value, std::size_t width);
    // "-" and the magnitude's digits for a negative value, the digits otherwise.
    static bool appendSigned(std::string& out, long long value, std::size_t width);

    // A length in millimetres in the sensor's units: divided by the range
    // resolution and rounded, halves away from zero. A resolution below 1
    // counts as 1.
    static long long toSensorUnits(double millimetres, int rangeResolution);
    // A value in the sensor's units in millimetres, saturated to the int range.
    static int toMillimetres(long long value, int rangeResolution);

    // The resolution to compute with: below 1 counts as 1.
    static int usableResolution(int rangeResolution) { return rangeResolution < 1 ? 1 : rangeResolution; }
};

}  // namespace qor
