#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <QCoroTask>

#include "VntLib/Controller/BluetoothPasswordKey.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Protocol/CommType.h"

namespace qor {

// Proves to a sensor on the Bluetooth link that the program knows its
// password: reads the sensor's status, then sends "#PA" with the uptime, the
// serial number and the password encrypted under the shared key. Keeps the
// last password given so that the step can run again when the sensor asks
// for it (status "33"). The password is never printed.
class BluetoothPasswordStep {
public:
    using StatusCallback = std::function<void(const std::string& status)>;
    using KeySource = std::function<std::optional<BluetoothPasswordKey>()>;

    // What the step uses of the sensor controller.
    struct Sensor {
        // Reads the sensor's status and refreshes its information; true on success.
        std::function<QCoro::Task<bool>(StatusCallback)> loadStatus;
        // The sensor information after the status read.
        std::function<VntInformation()> information;
        // Sends the command with the given reply timing (up to three attempts),
        // passes the status to the callback and gives it ("" without reply).
        std::function<QCoro::Task<std::string>(std::string command, ReplyTiming timing, StatusCallback)> sendAndReceive;
    };

    // The reply timing of "#PA" on both links.
    static constexpr ReplyTiming kReplyTiming{std::chrono::milliseconds(10), std::chrono::milliseconds(10), 1000};

    static constexpr const char* kNoKeyMessage =
        "The Bluetooth key is not configured: set KORVANE_BLE_KEY to the sensor key, written as 32 hexadecimal "
        "digits or as its 16 characters.";
    static constexpr const char* kCipherFailureMessage = "The Bluetooth password could not be encrypted.";

    explicit BluetoothPasswordStep(KeySource keySource = &BluetoothPasswordKey::fromEnvironment);

    // Runs the step with the given password (stored for later runs) or, with
    // none, with the stored one. True when the sensor answers "00". Without a
    // configured key nothing is sent, the callback gets "" (no reply) and
    // lastError() says why.
    QCoro::Task<bool> authenticateBluetooth(Sensor sensor, std::optional<std::string> password,
                                            StatusCallback callback = {});

    bool hasPassword() const { return !_password.empty(); }

    // Why the last run failed before anything was sent to the sensor; none otherwise.
    const std::optional<std::string>& lastError() const { return _lastError; }

private:
    KeySource _keySource;
    std::string _password;
    std::optional<std::string> _lastError;
};

}  // namespace qor
