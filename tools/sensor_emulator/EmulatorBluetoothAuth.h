#pragma once

#include <string>
#include <vector>

#include "EmulatorAes128.h"
#include "SensorEmulator.h"

namespace emulator {

// Teaches an emulator the Bluetooth password command "#PA": the request is
// decrypted with the given test key and must carry the sensor's current
// uptime (12 upper-case hexadecimal digits), its serial number ("Not set"
// when it has none) and the password. Answers "00" on a match, "31" on a
// mismatch, "12" for a request that is not hexadecimal text of at least one
// counter block. The emulator must outlive this object.
class EmulatorBluetoothAuth {
public:
    EmulatorBluetoothAuth(SensorEmulator& emulator, const EmulatorAes128::Block& key, std::string password);

    // Until a "#PA" succeeds, the given headers are answered with status "33"
    // (through the emulator's fault table, which the handlers still run under).
    void requireAuthentication(std::vector<std::string> headers);
    // Forgets a successful authentication; gated headers answer "33" again.
    void reset();

    bool authenticated() const { return _authenticated; }
    int attempts() const { return _attempts; }

private:
    EmulatorReply _handle(const std::string& body);
    void _gate();
    std::string _expectedPlainText() const;

    SensorEmulator& _emulator;
    EmulatorAes128 _cipher;
    std::string _password;
    std::vector<std::string> _gatedHeaders;
    bool _authenticated = false;
    int _attempts = 0;
};

}  // namespace emulator
