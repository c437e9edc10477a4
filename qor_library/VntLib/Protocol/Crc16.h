#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

// CRC-16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF, not reflected, no
// final XOR) over the bytes of a text, most significant bit first. Long texts
// are reduced by carry-less multiplication where the processor has it, the rest
// by table slicing over 16 bytes at a time; the result equals the bit-by-bit
// definition for every input.
class Crc16 {
public:
    static constexpr std::uint16_t kInitial = 0xFFFF;

    static std::uint16_t compute(std::string_view bytes, std::uint16_t crc = kInitial);

    // The reference form: one byte at a time through one table.
    static std::uint16_t computeBytewise(std::string_view bytes, std::uint16_t crc = kInitial);

    // Four upper-case hexadecimal digits, padded with "0" on the left.
    static std::string toText(std::uint16_t crc);
};

}  // namespace qor
