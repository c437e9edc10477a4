/*
 * Runs the Bluetooth password exchange against a sensor reached only through the three functions
 * it is given. The key is fetched first, then the status read refreshes the uptime and serial
 * number that go into the encrypted text, and only then is the command sent. A missing key or a
 * failed encryption ends the run with a printed message in lastError and an empty status for the
 * callback.
 */
#include "VntLib/Controller/BluetoothPasswordStep.h"

#include <cstdio>

#include <openssl/crypto.h>

#include "VntLib/Controller/BluetoothPasswordCipher.h"

namespace qor {

namespace {

// Wipes a text that held the password.
void wipe(std::string& text) {
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

}  // namespace

BluetoothPasswordStep::BluetoothPasswordStep(KeySource keySource) : _keySource(std::move(keySource)) {}

QCoro::Task<bool> BluetoothPasswordStep::authenticateBluetooth(Sensor sensor,
                                                               std::optional<std::string> password,
                                                               StatusCallback callback) {
    _lastError.reset();
    if (password) {
        // Wiped before the assignment, which may move to a new buffer and free the old one with
        // its text.
        wipe(_password);
        _password = *password;
        wipe(*password);
    }
    const StatusCallback report = callback ? callback : [](const std::string&) {};
    const std::optional<BluetoothPasswordKey> key = _keySource ? _keySource() : std::nullopt;
    if (!key) {
        _lastError = kNoKeyMessage;
        std::printf("%s\n", kNoKeyMessage);
        std::fflush(stdout);
        report(std::string());
        co_return false;
    }

    // A failed status read leaves lastError empty, unlike the other early ends.
    if (!co_await sensor.loadStatus(report)) co_return false;

    const VntInformation information = sensor.information();
    std::string plain = BluetoothPasswordCipher::plainText(information.uptime(), information.serialNumber(), _password);
    const auto counterBlock = BluetoothPasswordCipher::newCounterBlock();
    std::optional<std::string> command;
    if (counterBlock) command = BluetoothPasswordCipher::command(plain, *counterBlock, *key);
    wipe(plain);
    if (!command) {
        _lastError = kCipherFailureMessage;
        std::printf("%s\n", kCipherFailureMessage);
        std::fflush(stdout);
        report(std::string());
        co_return false;
    }

    const std::string status = co_await sensor.sendAndReceive(*command, kReplyTiming, report);
    co_return status == "00";
}

}  // namespace qor
