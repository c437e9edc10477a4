// Feeds arbitrary bytes through the preference file reader, then writes what was read
// and reads it again: the second reading must give exactly what was written.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "File/Preference/PreferenceFileFormat.h"

using namespace qor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entries = PreferenceFileFormat::decode(std::span(data, size));
    if (!entries) return 0;
    const std::vector<std::uint8_t> written = PreferenceFileFormat::encode(*entries);
    const auto again = PreferenceFileFormat::decode(written);
    if (!again || again->size() != entries->size()) __builtin_trap();
    // Compared as bytes: a stored NaN is never equal to itself.
    if (PreferenceFileFormat::encode(*again) != written) __builtin_trap();
    return 0;
}
