#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace qor {

// The AES-128 key the program shares with the sensors for the Bluetooth
// password step. It is not part of the program: it comes from the environment
// variable KORVANE_BLE_KEY, written either as 32 hexadecimal digits or as the
// 16 characters whose bytes form the key. The key is never printed.
class BluetoothPasswordKey {
public:
    static constexpr const char* kEnvironmentVariable = "KORVANE_BLE_KEY";
    using Bytes = std::array<unsigned char, 16>;

    explicit BluetoothPasswordKey(const Bytes& bytes) : _bytes(bytes) {}

    // The key written as 32 hexadecimal digits (either case) or as 16
    // printable ASCII characters; none for anything else.
    static std::optional<BluetoothPasswordKey> parse(std::string_view text);

    // The configured key; none when the variable is unset or malformed.
    static std::optional<BluetoothPasswordKey> fromEnvironment();

    const Bytes& bytes() const { return _bytes; }

private:
    Bytes _bytes;
};

}  // namespace qor
