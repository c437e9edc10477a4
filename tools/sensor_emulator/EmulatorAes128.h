#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace emulator {

// A plain AES-128 block encryption and counter mode, written here so that the
// emulator checks the program's password requests without sharing its cipher
// code. Not for production use: no side-channel care.
class EmulatorAes128 {
public:
    using Block = std::array<std::uint8_t, 16>;

    explicit EmulatorAes128(const Block& key);

    Block encryptBlock(const Block& input) const;

    // Counter mode (the counter block incremented as a 128-bit big-endian
    // number); the same call decrypts.
    std::string ctr(const std::string& data, Block counter) const;

private:
    std::array<std::uint8_t, 176> _roundKeys{};
};

}  // namespace emulator
