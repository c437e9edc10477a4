/*
 * Checks the password request and holds chosen commands back until it succeeds. A request carries
 * a counter block and cipher text; the decrypted text must equal one built from the model's uptime
 * and serial number and the password. The gate consists of faults set on the emulator, which a
 * match clears and reset() puts back.
 */
#include "EmulatorBluetoothAuth.h"

#include <charconv>
#include <cstdint>

namespace emulator {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Upper case digits end up here too, so a request written with them is malformed.
    return -1;
}

bool fromLowerHex(const std::string& text, std::string& bytes) {
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

}  // namespace

EmulatorBluetoothAuth::EmulatorBluetoothAuth(SensorEmulator& emulator, const EmulatorAes128::Block& key,
                                             std::string password)
    : _emulator(emulator), _cipher(key), _password(std::move(password)) {
    _emulator.setHandler("PA", [this](const std::string& body) { return _handle(body); });
}

void EmulatorBluetoothAuth::requireAuthentication(std::vector<std::string> headers) {
    _gatedHeaders = std::move(headers);
    // After a successful check the headers are only remembered, and take effect at the next
    // reset().
    if (!_authenticated) _gate();
}

void EmulatorBluetoothAuth::reset() {
    _authenticated = false;
    _gate();
}

void EmulatorBluetoothAuth::_gate() {
    for (const auto& header : _gatedHeaders) {
        Fault fault;
        fault.status = "33";
        _emulator.setFault(header, fault);
    }
}

// The uptime becomes at least 12 upper case hexadecimal digits: 1A2B gives "000000001A2B", then
// serial number and password follow without separators.
std::string EmulatorBluetoothAuth::_expectedPlainText() const {
    std::uint64_t uptime = 0;
    for (const auto& item : _emulator.model().information) {
        if (item.key != "uptime") continue;
        // Type codes "2" and "4" are hexadecimal, the others decimal.
        const int base = item.type == "2" || item.type == "4" ? 16 : 10;
        std::from_chars(item.value.data(), item.value.data() + item.value.size(), uptime, base);
    }
    // A 64-bit value has at most 16 hexadecimal digits, so the conversion cannot run out of room.
    char digits[17] = {};
    const auto [end, ec] = std::to_chars(digits, digits + 16, uptime, 16);
    std::string hex(digits, end);
    for (auto& c : hex) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    if (hex.size() < 12) hex.insert(0, 12 - hex.size(), '0');
    const std::string serial = _emulator.model().informationValue("serial_number").value_or("Not set");
    return hex + serial + _password;
}

EmulatorReply EmulatorBluetoothAuth::_handle(const std::string& body) {
    ++_attempts;
    std::string bytes;
    // 32 digits are the 16 bytes of the counter block; what follows them is the cipher text.
    if (body.size() < 32 || !fromLowerHex(body, bytes)) return EmulatorReply{"12", std::nullopt, false, false};
    EmulatorAes128::Block counter{};
    for (std::size_t i = 0; i < counter.size(); ++i) counter[i] = static_cast<std::uint8_t>(bytes[i]);
    const std::string plain = _cipher.ctr(bytes.substr(16), counter);
    // A mismatch leaves an earlier success in force; only reset() withdraws it.
    if (plain != _expectedPlainText()) return EmulatorReply{"31", std::nullopt, false, false};
    _authenticated = true;
    for (const auto& header : _gatedHeaders) _emulator.clearFault(header);
    return EmulatorReply{};
}

}  // namespace emulator
