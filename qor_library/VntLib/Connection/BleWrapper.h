#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QCoroTask>

#include "VntLib/Connection/BleCentralClient.h"
#include "VntLib/Connection/BleClock.h"
#include "VntLib/Connection/BleDevice.h"
#include "VntLib/Protocol/ConnectorError.h"

namespace qor {

// Holds the Bluetooth LE link to one sensor on top of a central client: the
// connect sequence with its pairing wait, notifications of the notify
// characteristic, the packet size from the granted MTU, packet-wise writes and
// the device scan. Every wait goes through the given clock.
class BleWrapper {
public:
    static constexpr const char* kServiceId = "442F1570-8A00-9A28-CBE1-E1D4212D53EB";
    static constexpr const char* kNotifyCharacteristicId = "442F1571-8A00-9A28-CBE1-E1D4212D53EB";
    static constexpr const char* kWriteCharacteristicId = "442F1572-8A00-9A28-CBE1-E1D4212D53EB";

    static constexpr std::chrono::milliseconds kCommandTimeout{60000};
    static constexpr std::chrono::milliseconds kConnectSettleTime{1000};
    static constexpr std::chrono::milliseconds kPairingPollInterval{100};
    static constexpr std::chrono::milliseconds kPairingTimeout{30000};
    static constexpr std::chrono::milliseconds kScanTime{3000};
    static constexpr std::chrono::milliseconds kScanPollInterval{100};
    static constexpr int kScanExtraPolls = 70;
    static constexpr int kScanBusyPolls = 100;
    static constexpr int kRequestedMtu = 247;
    static constexpr int kMaxPacketSize = 244;

    static constexpr const char* kBluetoothOffMessage = "Bluetooth is turned off or unavailable for this device.";
    static constexpr const char* kLostConnectionMessage = "Lost connection to sensor.";
    static constexpr const char* kNoPairingMessage = "No pairing info on the sensor side.";

    BleWrapper(BleCentralClient& client, BleClock& clock);
    ~BleWrapper();
    BleWrapper(const BleWrapper&) = delete;
    BleWrapper& operator=(const BleWrapper&) = delete;

    // Opens the link to the device. Gives none when the link is open, when no
    // device id is given, when the device is not connected after the settle
    // time or not paired in time (then no device is held); gives the error
    // to show the user otherwise.
    QCoro::Task<std::optional<ConnectorError>> connect(std::optional<std::string> deviceId);

    // Writes the text to the write characteristic in packets of at most the
    // packet size, each awaited before the next. Gives "Lost connection to
    // sensor." when a packet fails; without an open device or packet size it
    // prints a diagnostic line and sends nothing.
    QCoro::Task<std::optional<ConnectorError>> write(std::string text);

    // Switches notifications off and disconnects the held device; on failure
    // prints "disconnection error" and keeps the device.
    QCoro::Task<> disconnect();

    QCoro::Task<bool> isSupportBluetooth();
    QCoro::Task<bool> isBluetoothOn();

    // Scans for sensors for 3 s, and while nothing was found 100 ms longer up
    // to 70 times; waits up to 10 s for a scan already running (else gives an
    // empty list). Forgets the held device.
    QCoro::Task<std::vector<BleDevice>> scanDevices();

    const std::optional<std::string>& connectedDeviceId() const { return _connectedDeviceId; }
    bool isNotifying() const { return _isNotifying; }
    int packetSize() const { return _packetSize; }
    bool isScanning() const { return _isScanning; }

    // Set by the connector; looked up at each event.
    std::function<void(const std::string&)> onReceived = [](const std::string&) {};
    std::function<void()> onDisconnected = [] {};

    // The bytes sent for a text held as UTF-8: the low 8 bits of each UTF-16
    // code unit.
    static QByteArray toWireBytes(const std::string& text);

    // The packet size for a granted MTU: MTU - 3, at most kMaxPacketSize.
    static int packetSizeFor(int mtu);

    // One entry per id (a longer name replaces, on equal length the first
    // stays), ordered by signal strength, strongest first.
    static std::vector<BleDevice> mergeScanResults(const std::vector<BleDevice>& reported);

private:
    QCoro::Task<bool> _isPaired(const std::string& deviceId);
    void _registerClientCallbacks();

    BleCentralClient& _client;
    BleClock& _clock;
    std::optional<std::string> _connectedDeviceId;
    bool _isNotifying = false;
    int _packetSize = 0;
    bool _isScanning = false;
    // The link is fully set up (notifications on, packet size known); only then
    // does a lost connection of the held device close the connector.
    bool _isOpen = false;
    bool _isDisconnecting = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace qor
