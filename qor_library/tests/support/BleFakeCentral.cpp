/*
 * Answers link operations from scripted fields and a small link state, the id of the connected
 * device. connect() sets that id and stamps the time from which pairing is counted; writes are
 * accepted only for that device, and disconnect() or loseLink() clears it. Connection callbacks
 * run inside the call that causes them, so a handler runs before connect() or disconnect()
 * completes. Scan reports and packet delays wait on the virtual clock and come through only as it
 * is advanced.
 */
#include "support/BleFakeCentral.h"

#include "VntLib/Connection/BleWrapper.h"

namespace qor {

namespace {
// co_return of a named member would move from it (QCoro's return_value takes a
// forwarding reference), so results are handed out as copies.
std::optional<ConnectorError> copy(const std::optional<ConnectorError>& error) { return error; }
}  // namespace

// Delivers the value whatever the link state and whether or not setNotify() was called.
void BleFakeCentral::notify(const std::string& deviceId, const std::string& characteristicId,
                            const QByteArray& value) {
    if (_onValueChanged) _onValueChanged(deviceId, characteristicId, value);
}

void BleFakeCentral::loseLink(const std::string& deviceId) {
    // The id is cleared before the callback, so a handler that asks isConnected() already gets
    // false.
    if (_connected == deviceId) _connected.reset();
    if (_onConnectionChanged) _onConnectionChanged(deviceId, false, ConnectorError{8, "link lost"});
}

void BleFakeCentral::reportScanResult(const BleDevice& device) {
    if (scanning && _onScanResult) _onScanResult(device);
}

void BleFakeCentral::setCommandTimeout(std::chrono::milliseconds timeout) {
    calls.push_back("timeout");
    commandTimeout = timeout;
}

QCoro::Task<BleAdapterState> BleFakeCentral::adapterState() {
    calls.push_back("adapter");
    co_return adapter;
}

QCoro::Task<std::optional<ConnectorError>> BleFakeCentral::connect(const std::string& deviceId) {
    calls.push_back("connect " + deviceId);
    // A scripted error leaves the link state and the pairing time as they were and reports no
    // change.
    if (connectError) co_return copy(connectError);
    // With connectedAfterConnect off, the call still succeeds, but isConnected() stays false for a
    // new device and no event is sent.
    if (connectedAfterConnect) _connected = deviceId;
    _connectedAt = _clock.now();
    if (_onConnectionChanged && connectedAfterConnect) _onConnectionChanged(deviceId, true, std::nullopt);
    co_return std::nullopt;
}

QCoro::Task<bool> BleFakeCentral::isConnected(const std::string& deviceId) {
    calls.push_back("connected?");
    co_return _connected == deviceId;
}

QCoro::Task<std::optional<bool>> BleFakeCentral::isPaired(const std::string&) {
    ++pairingQuestions;
    if (!pairingAnswers) co_return std::nullopt;
    // If pairedAfter is 500 ms and connect() ran at 1000 ms, the answer is false up to 1499 ms and
    // true from 1500 ms.
    co_return pairedAfter && _clock.now() - _connectedAt >= *pairedAfter;
}

QCoro::Task<std::optional<ConnectorError>> BleFakeCentral::setNotify(const std::string& deviceId,
                                                                     const std::string& serviceId,
                                                                     const std::string& characteristicId,
                                                                     bool enable) {
    calls.push_back(std::string(enable ? "notify on " : "notify off ") + deviceId + " " + serviceId + " " +
                    characteristicId);
    co_return copy(enable ? notifyOnError : notifyOffError);
}

QCoro::Task<BleCentralClient::MtuResult> BleFakeCentral::requestMtu(const std::string&, int mtu) {
    calls.push_back("mtu");
    requestedMtu = mtu;
    if (mtuError) co_return MtuResult{0, copy(mtuError)};
    co_return MtuResult{grantedMtu, std::nullopt};
}

QCoro::Task<std::optional<ConnectorError>> BleFakeCentral::writeWithoutResponse(const std::string& deviceId,
                                                                                const std::string& serviceId,
                                                                                const std::string& characteristicId,
                                                                                const QByteArray& value) {
    // A run of packets leaves a single "write" entry, so the call log does not depend on how many
    // packets a message is split into.
    if (calls.empty() || calls.back() != "write") calls.push_back("write");
    const int index = static_cast<int>(packets.size());
    if (packetTime.count() > 0) co_await _clock.sleep(packetTime);
    // A refused packet is not stored, so the index stays put: with failingPacket = 2, two packets
    // pass and every later write fails.
    if (failingPacket == index) co_return ConnectorError{3, "write refused"};
    // Checked after the delay, so a link lost while the packet is under way fails the write.
    if (_connected != deviceId || serviceId != BleWrapper::kServiceId || characteristicId != BleWrapper::kWriteCharacteristicId) {
        co_return ConnectorError{4, "no such characteristic"};
    }
    packets.push_back(value);
    co_return std::nullopt;
}

QCoro::Task<std::optional<ConnectorError>> BleFakeCentral::disconnect(const std::string& deviceId) {
    calls.push_back("disconnect " + deviceId);
    // On a scripted error the link stays up and no close is reported.
    if (disconnectError) co_return copy(disconnectError);
    if (_connected == deviceId) {
        _connected.reset();
        // The platform reports the close of the link like any other.
        if (_onConnectionChanged) _onConnectionChanged(deviceId, false, std::nullopt);
    }
    co_return std::nullopt;
}

std::optional<ConnectorError> BleFakeCentral::startScan(const std::string& serviceId) {
    calls.push_back("scan start");
    scanFilters.push_back(serviceId);
    scanning = true;
    // Queued reports cannot be withdrawn from the clock, so each remembers its run. If a scan is
    // restarted at 300 ms, a report the first run queued for 500 ms finds a newer number and is
    // dropped. After a plain stop, the scanning flag drops it.
    const int run = ++_scanRun;
    for (const auto& report : scanReports) {
        _clock.at(_clock.now() + report.after, [this, run, device = report.device] {
            if (_scanRun == run) reportScanResult(device);
        });
    }
    return std::nullopt;
}

void BleFakeCentral::stopScan() {
    calls.push_back("scan stop");
    scanning = false;
}

}  // namespace qor
