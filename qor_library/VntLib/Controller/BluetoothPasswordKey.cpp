/*
 * Turns a 16-byte AES key written as text into its bytes, choosing the notation by length alone
 * and refusing the whole text at the first character that does not fit.
 */
#include "VntLib/Controller/BluetoothPasswordKey.h"

#include <cstdlib>

namespace qor {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<BluetoothPasswordKey> BluetoothPasswordKey::parse(std::string_view text) {
    Bytes bytes{};
    if (text.size() == 2 * bytes.size()) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const int high = hexValue(text[2 * i]);
            const int low = hexValue(text[2 * i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            // The first digit is the high half: "a5" gives 10 * 16 + 5 = 165.
            bytes[i] = static_cast<unsigned char>(high * 16 + low);
        }
        return BluetoothPasswordKey(bytes);
    }
    if (text.size() == bytes.size()) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            // Only 0x21 to 0x7E pass, so a space or a control character refuses the key.
            if (c < 0x21 || c > 0x7E) return std::nullopt;
            bytes[i] = c;
        }
        return BluetoothPasswordKey(bytes);
    }
    return std::nullopt;
}

std::optional<BluetoothPasswordKey> BluetoothPasswordKey::fromEnvironment() {
    const char* value = std::getenv(kEnvironmentVariable);
    if (!value) return std::nullopt;
    return parse(value);
}

}  // namespace qor
