// The decoder of the standard message codec takes whatever bytes arrive on a
// named channel. It must never crash, and every value it accepts must encode
// back to exactly the bytes it came from (the layout has one form per value).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Codec/StandardCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto value = engine::StandardCodec::decode(bytes);
    if (value) {
        const auto again = engine::StandardCodec::encode(*value);
        if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
    }
    return 0;
}
