/*
 * Runs the link to one sensor on top of a central client. connect() checks the adapter, links,
 * waits for pairing, registers the callbacks, switches notifications on and derives the packet
 * size, in that order; write() then cuts text into packets of that size, and disconnect() takes
 * the link down. _connectedDeviceId, _isOpen and _isDisconnecting are shared with the client
 * callbacks and decide whether an event is passed on.
 */
#include "VntLib/Connection/BleWrapper.h"

#include <algorithm>
#include <cstdio>

#include <QString>

#include "VntLib/Connection/SocketWrapper.h"

namespace qor {

namespace {

void printDiagnostic(const char* line) { std::printf("%s\n", line); std::fflush(stdout); }

// Ids may come back from the client in another letter case than the one they were given in.
bool sameId(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::size_t nameLength(const BleDevice& device) { return device.name ? device.name->size() : 0; }

}  // namespace

BleWrapper::BleWrapper(BleCentralClient& client, BleClock& clock) : _client(client), _clock(clock) {}

// The client is held by reference and must outlive the wrapper. Its callbacks capture this
// wrapper, so they are emptied here.
BleWrapper::~BleWrapper() {
    *_alive = false;
    _client.setValueChangedCallback({});
    _client.setConnectionChangedCallback({});
    _client.setScanResultCallback({});
}

QByteArray BleWrapper::toWireBytes(const std::string& text) {
    const QString utf16 = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QByteArray bytes;
    bytes.reserve(utf16.size());
    // For example, é (U+00E9) is sent as the single byte E9, while € (U+20AC) loses its high byte
    // and becomes AC. A character outside the 16-bit range gives two bytes.
    for (const QChar unit : utf16) bytes.append(static_cast<char>(unit.unicode() & 0xFF));
    return bytes;
}

// An MTU of 247 gives 244 and one of 23 gives 20. An MTU of 3 or less gives 0 or a negative size,
// which write() refuses.
int BleWrapper::packetSizeFor(int mtu) { return std::min(mtu - 3, kMaxPacketSize); }

std::vector<BleDevice> BleWrapper::mergeScanResults(const std::vector<BleDevice>& reported) {
    std::vector<BleDevice> devices;
    for (const auto& device : reported) {
        auto it = std::find_if(devices.begin(), devices.end(), [&](const BleDevice& d) { return d.id == device.id; });
        // A replacement takes over the whole record, signal strength included: an unnamed device
        // at -40 dBm reported again with a name at -70 dBm is listed at -70.
        if (it == devices.end()) {
            devices.push_back(device);
        } else if (nameLength(device) > nameLength(*it)) {
            *it = device;
        }
    }
    // The stable sort keeps devices of equal strength in the order they were first reported.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const BleDevice& a, const BleDevice& b) { return a.rssi > b.rssi; });
    return devices;
}

QCoro::Task<bool> BleWrapper::isSupportBluetooth() {
    co_return co_await _client.adapterState() != BleAdapterState::unsupported;
}

QCoro::Task<bool> BleWrapper::isBluetoothOn() {
    co_return co_await _client.adapterState() == BleAdapterState::poweredOn;
}

QCoro::Task<bool> BleWrapper::_isPaired(const std::string& deviceId) {
    const std::optional<bool> paired = co_await _client.isPaired(deviceId);
    co_return paired.value_or(false);
}

void BleWrapper::_registerClientCallbacks() {
    // Only the held device's notify characteristic feeds the protocol, and only
    // a lost connection of that device closes the link.
    _client.setValueChangedCallback(
        [this](const std::string& deviceId, const std::string& characteristicId, const QByteArray& value) {
            if (!_connectedDeviceId || !sameId(deviceId, *_connectedDeviceId)) return;
            if (!sameId(characteristicId, kNotifyCharacteristicId)) return;
            onReceived(SocketWrapper::latin1ToUtf8(value));
        });
    _client.setConnectionChangedCallback(
        [this](const std::string& deviceId, bool connected, const std::optional<ConnectorError>&) {
            // A loss during connect() or disconnect() is not passed on here, because those methods
            // deal with it themselves.
            if (connected || !_isOpen || _isDisconnecting) return;
            if (!_connectedDeviceId || !sameId(deviceId, *_connectedDeviceId)) return;
            onDisconnected();
        });
}

QCoro::Task<std::optional<ConnectorError>> BleWrapper::connect(std::optional<std::string> deviceId) {
    if (!deviceId) co_return std::nullopt;
    const auto alive = _alive;
    const std::string id = *deviceId;
    _isOpen = false;

    _client.setCommandTimeout(kCommandTimeout);
    if (co_await _client.adapterState() != BleAdapterState::poweredOn) {
        co_return ConnectorError{0, kBluetoothOffMessage};
    }
    if (!*alive) co_return std::nullopt;

    bool failed = false;
    int mtu = 0;
    if (co_await _client.connect(id)) {
        failed = true;
    } else {
        // The link may drop again right after it was set up, so the connection is checked only
        // after this pause.
        co_await _clock.sleep(kConnectSettleTime);
        if (!*alive) co_return std::nullopt;
        if (!co_await _client.isConnected(id)) co_return std::nullopt;
        if (!*alive) co_return std::nullopt;
        // From here on the device is held, which disconnect() needs in order to do anything.
        _connectedDeviceId = id;

        const auto start = _clock.now();
        // Allows about 300 polls, 30 s at 100 ms each; slow answers from the client use up the
        // same time.
        while (_clock.now() - start < kPairingTimeout) {
            if (co_await _isPaired(id)) break;
            if (!*alive) co_return std::nullopt;
            co_await _clock.sleep(kPairingPollInterval);
            if (!*alive) co_return std::nullopt;
        }
        // Asked once more after the loop, so a pairing completed during the last sleep still
        // counts.
        if (!co_await _isPaired(id)) {
            if (!*alive) co_return std::nullopt;
            co_await disconnect();
            co_return std::nullopt;
        }
        if (!*alive) co_return std::nullopt;

        // Registered before notifications are switched on, so that the first reply finds its
        // handler.
        _registerClientCallbacks();
        if (co_await _client.setNotify(id, kServiceId, kNotifyCharacteristicId, true)) {
            failed = true;
        } else {
            // Set before the MTU request, so that a failure there makes disconnect() switch
            // notifications off again.
            _isNotifying = true;
            const auto granted = co_await _client.requestMtu(id, kRequestedMtu);
            if (granted.error) {
                failed = true;
            } else {
                mtu = granted.mtu;
            }
        }
    }
    if (!*alive) co_return std::nullopt;

    if (failed) {
        co_await disconnect();
        // The text depends on how the clean-up went: a completed disconnect() has cleared the held
        // id, which gives the pairing message, while a failed one keeps it and gives the
        // lost-connection message.
        co_return ConnectorError{0, _connectedDeviceId ? kLostConnectionMessage : kNoPairingMessage};
    }
    _packetSize = packetSizeFor(mtu);
    _isOpen = true;
    co_return std::nullopt;
}

QCoro::Task<std::optional<ConnectorError>> BleWrapper::write(std::string text) {
    if (!_connectedDeviceId) {
        printDiagnostic("sensor not connected");
        co_return std::nullopt;
    }
    if (_packetSize <= 0) {
        printDiagnostic("mtu value is invalid");
        co_return std::nullopt;
    }
    const auto alive = _alive;
    const std::string id = *_connectedDeviceId;
    const int packetSize = _packetSize;
    const QByteArray bytes = toWireBytes(text);
    // With a packet size of 244, 500 bytes go out as 244, 244 and 12. An empty text sends nothing
    // and counts as written.
    for (qsizetype offset = 0; offset < bytes.size(); offset += packetSize) {
        const auto error =
            co_await _client.writeWithoutResponse(id, kServiceId, kWriteCharacteristicId, bytes.mid(offset, packetSize));
        if (!*alive) co_return std::nullopt;
        // A link closed between two packets ends the line as a failed write.
        if (error || !_connectedDeviceId || *_connectedDeviceId != id) {
            printDiagnostic("write error");
            co_return ConnectorError{error ? error->code : 0, kLostConnectionMessage};
        }
    }
    co_return std::nullopt;
}

QCoro::Task<> BleWrapper::disconnect() {
    // A second call during a running disconnect returns at once and does not wait for the first to
    // finish.
    if (!_connectedDeviceId || _isDisconnecting) co_return;
    const auto alive = _alive;
    const std::string id = *_connectedDeviceId;
    // Both flags change before the first wait, so the connection event caused by this disconnect
    // does not reach onDisconnected.
    _isDisconnecting = true;
    _isOpen = false;

    bool failed = false;
    if (_isNotifying) {
        if (co_await _client.setNotify(id, kServiceId, kNotifyCharacteristicId, false)) {
            failed = true;
        } else {
            _isNotifying = false;
        }
        if (!*alive) co_return;
    }
    // Skipped when notifications could not be switched off; the id and _isNotifying then stay set,
    // and a later call tries both steps again.
    if (!failed && co_await _client.disconnect(id)) failed = true;
    if (!*alive) co_return;

    _isDisconnecting = false;
    if (failed) {
        printDiagnostic("disconnection error");
        co_return;
    }
    _connectedDeviceId.reset();
}

QCoro::Task<std::vector<BleDevice>> BleWrapper::scanDevices() {
    const auto alive = _alive;
    _connectedDeviceId.reset();
    _isOpen = false;

    for (int poll = 0; _isScanning && poll < kScanBusyPolls; ++poll) {
        co_await _clock.sleep(kScanPollInterval);
        if (!*alive) co_return {};
    }
    if (_isScanning) co_return {};

    // Shared with the callback, which the client may still hold when this coroutine ends early.
    auto reported = std::make_shared<std::vector<BleDevice>>();
    _client.setScanResultCallback([reported](const BleDevice& device) {
        // Repeats that differ only in signal strength are dropped, so the strength kept is that of
        // the first report with this id and name.
        const bool known = std::any_of(reported->begin(), reported->end(), [&](const BleDevice& d) {
            return d.id == device.id && d.name == device.name;
        });
        if (!known) reported->push_back(device);
    });
    _isScanning = true;
    // No error means that the scan is running. The longest scan takes 3 s plus 70 times 100 ms, 10
    // s in all; after a failed start the waits are skipped and the list stays empty.
    if (!_client.startScan(kServiceId)) {
        co_await _clock.sleep(kScanTime);
        if (!*alive) co_return {};
        for (int poll = 0; reported->empty() && poll < kScanExtraPolls; ++poll) {
            co_await _clock.sleep(kScanPollInterval);
            if (!*alive) co_return {};
        }
    }
    _client.stopScan();
    _isScanning = false;
    _client.setScanResultCallback({});

    if (reported->empty()) {
        printDiagnostic("No connectable device found.");
        co_return {};
    }
    co_return mergeScanResults(*reported);
}

}  // namespace qor
