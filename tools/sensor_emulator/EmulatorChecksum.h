#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace emulator {

// The emulator's own line checksum: CRC-16 with polynomial 0x1021, start value
// 0xFFFF, bit by bit, most significant bit first. Kept apart from the code
// under test on purpose.
class EmulatorChecksum {
public:
    static std::uint16_t compute(std::string_view bytes);
    // Four upper-case hexadecimal digits.
    static std::string text(std::string_view bytes);
    // text + checksum + line feed.
    static std::string frame(std::string_view text);
};

}  // namespace emulator
