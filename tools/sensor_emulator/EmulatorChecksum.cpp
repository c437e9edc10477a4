/*
 * Turns text into a framed line: frame calls text, which formats the register that compute leaves
 * after the last byte.
 */
#include "EmulatorChecksum.h"

#include <cstdio>

namespace emulator {

std::uint16_t EmulatorChecksum::compute(std::string_view bytes) {
    std::uint16_t reg = 0xFFFF;
    for (const char c : bytes) {
        auto byte = static_cast<std::uint8_t>(c);
        for (int i = 0; i < 8; ++i) {
            // Both top bits must be compared before the shifts below discard them.
            const bool feedback = ((reg >> 15) & 1) != ((byte >> 7) & 1);
            reg = static_cast<std::uint16_t>(reg << 1);
            if (feedback) reg ^= 0x1021;
            byte = static_cast<std::uint8_t>(byte << 1);
        }
    }
    return reg;
}

std::string EmulatorChecksum::text(std::string_view bytes) {
    char buffer[8];
    // Leading zeros are kept, so 0x00AB becomes "00AB" and the checksum has a fixed width.
    std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(compute(bytes)));
    return buffer;
}

std::string EmulatorChecksum::frame(std::string_view text) {
    std::string line(text);
    line += EmulatorChecksum::text(text);
    line += '\n';
    return line;
}

}  // namespace emulator
