#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "VntLib/Controller/BluetoothPasswordKey.h"

namespace qor {

// The text of the Bluetooth password command: the password, the sensor's
// uptime and serial number encrypted with AES-128 in counter mode behind a
// fresh random counter block.
class BluetoothPasswordCipher {
public:
    using CounterBlock = std::array<unsigned char, 16>;

    // Uptime as 12 upper-case hexadecimal digits (more when it needs them),
    // then the serial number, then the password.
    static std::string plainText(std::int64_t uptime, std::string_view serialNumber, std::string_view password);

    // Lower-case hexadecimal of the counter-mode encryption of the text's
    // bytes (the counter block incremented as a 128-bit big-endian number);
    // none when the cipher library fails.
    static std::optional<std::string> encrypt(std::string_view text, const CounterBlock& counterBlock,
                                              const BluetoothPasswordKey& key);

    // 16 bytes from the cryptographically secure random source; none when it
    // cannot deliver.
    static std::optional<CounterBlock> newCounterBlock();

    // "#PA" + the counter block in hexadecimal + the encrypted plain text.
    static std::optional<std::string> command(std::string_view plainText, const CounterBlock& counterBlock,
                                              const BluetoothPasswordKey& key);

    static std::string toHex(const unsigned char* bytes, std::size_t size);
};

}  // namespace qor
