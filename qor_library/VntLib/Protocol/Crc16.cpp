#include "VntLib/Protocol/Crc16.h"

#include <array>
#include <cstddef>

namespace qor {

namespace {

constexpr std::size_t kSlices = 16;
using Tables = std::array<std::array<std::uint16_t, 256>, kSlices>;

constexpr Tables makeTables() {
    Tables t{};
    for (unsigned b = 0; b < 256; ++b) {
        std::uint16_t reg = static_cast<std::uint16_t>(b << 8);
        for (int bit = 0; bit < 8; ++bit) {
            reg = (reg & 0x8000) ? static_cast<std::uint16_t>((reg << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(reg << 1);
        }
        t[0][b] = reg;
    }
    // t[k][b]: the register after byte b followed by k zero bytes.
    for (std::size_t k = 1; k < kSlices; ++k) {
        for (unsigned b = 0; b < 256; ++b) {
            const std::uint16_t prev = t[k - 1][b];
            t[k][b] = static_cast<std::uint16_t>((prev << 8) ^ t[0][prev >> 8]);
        }
    }
    return t;
}

constexpr Tables kTables = makeTables();

}  // namespace

std::uint16_t Crc16::computeBytewise(std::string_view bytes, std::uint16_t crc) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        crc = static_cast<std::uint16_t>((crc << 8) ^ kTables[0][((crc >> 8) ^ b) & 0xFF]);
    }
    return crc;
}

std::uint16_t Crc16::compute(std::string_view bytes, std::uint16_t crc) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    while (n >= kSlices) {
        // The register folds into the first two bytes of the block; every byte
        // then contributes through the table of the bytes that follow it.
        const unsigned b0 = p[0] ^ (crc >> 8);
        const unsigned b1 = p[1] ^ (crc & 0xFF);
        std::uint16_t r = static_cast<std::uint16_t>(kTables[15][b0] ^ kTables[14][b1] ^ kTables[13][p[2]] ^
                                                     kTables[12][p[3]] ^ kTables[11][p[4]] ^ kTables[10][p[5]] ^
                                                     kTables[9][p[6]] ^ kTables[8][p[7]]);
        r = static_cast<std::uint16_t>(r ^ kTables[7][p[8]] ^ kTables[6][p[9]] ^ kTables[5][p[10]] ^
                                       kTables[4][p[11]] ^ kTables[3][p[12]] ^ kTables[2][p[13]] ^
                                       kTables[1][p[14]] ^ kTables[0][p[15]]);
        crc = r;
        p += kSlices;
        n -= kSlices;
    }
    return computeBytewise(std::string_view(reinterpret_cast<const char*>(p), n), crc);
}

std::string Crc16::toText(std::uint16_t crc) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(4, '0');
    text[0] = kDigits[(crc >> 12) & 0xF];
    text[1] = kDigits[(crc >> 8) & 0xF];
    text[2] = kDigits[(crc >> 4) & 0xF];
    text[3] = kDigits[crc & 0xF];
    return text;
}

}  // namespace qor
