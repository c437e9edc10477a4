#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "VntLib/Connection/BleCentralClient.h"
#include "support/BleFakeClock.h"

namespace qor {

// A scripted Bluetooth LE central for the link tests. Its behaviour is set
// through the public fields before the operation; it records every call in
// `calls` and every written packet in `packets`. Time-dependent behaviour
// (pairing, scan results, packet writes) follows the given virtual clock.
class BleFakeCentral final : public BleCentralClient {
public:
    explicit BleFakeCentral(BleFakeClock& clock) : _clock(clock) {}

    // Behaviour.
    BleAdapterState adapter = BleAdapterState::poweredOn;
    std::optional<ConnectorError> connectError;
    bool connectedAfterConnect = true;
    // The device counts as paired this long after connect(); none: never.
    std::optional<std::chrono::milliseconds> pairedAfter = std::chrono::milliseconds(0);
    bool pairingAnswers = true;
    std::optional<ConnectorError> notifyOnError;
    std::optional<ConnectorError> notifyOffError;
    std::optional<ConnectorError> mtuError;
    std::optional<ConnectorError> disconnectError;
    int grantedMtu = 247;
    // The packet with this index (counted over all writes) fails.
    std::optional<int> failingPacket;
    // Each packet write takes this long.
    std::chrono::milliseconds packetTime{0};
    struct ScanReport {
        std::chrono::milliseconds after;  // after the scan start
        BleDevice device;
    };
    std::vector<ScanReport> scanReports;

    // Records.
    std::vector<std::string> calls;
    std::vector<QByteArray> packets;
    std::chrono::milliseconds commandTimeout{0};
    int pairingQuestions = 0;
    int requestedMtu = 0;
    bool scanning = false;
    std::vector<std::string> scanFilters;

    // Events from the device side.
    void notify(const std::string& deviceId, const std::string& characteristicId, const QByteArray& value);
    void loseLink(const std::string& deviceId);
    void reportScanResult(const BleDevice& device);

    void setCommandTimeout(std::chrono::milliseconds timeout) override;
    QCoro::Task<BleAdapterState> adapterState() override;
    QCoro::Task<std::optional<ConnectorError>> connect(const std::string& deviceId) override;
    QCoro::Task<bool> isConnected(const std::string& deviceId) override;
    QCoro::Task<std::optional<bool>> isPaired(const std::string& deviceId) override;
    QCoro::Task<std::optional<ConnectorError>> setNotify(const std::string& deviceId, const std::string& serviceId,
                                                         const std::string& characteristicId, bool enable) override;
    QCoro::Task<MtuResult> requestMtu(const std::string& deviceId, int mtu) override;
    QCoro::Task<std::optional<ConnectorError>> writeWithoutResponse(const std::string& deviceId,
                                                                    const std::string& serviceId,
                                                                    const std::string& characteristicId,
                                                                    const QByteArray& value) override;
    QCoro::Task<std::optional<ConnectorError>> disconnect(const std::string& deviceId) override;
    std::optional<ConnectorError> startScan(const std::string& serviceId) override;
    void stopScan() override;
    void setScanResultCallback(ScanResultCallback callback) override { _onScanResult = std::move(callback); }
    void setValueChangedCallback(ValueChangedCallback callback) override { _onValueChanged = std::move(callback); }
    void setConnectionChangedCallback(ConnectionChangedCallback callback) override {
        _onConnectionChanged = std::move(callback);
    }

private:
    BleFakeClock& _clock;
    std::optional<std::string> _connected;
    std::chrono::milliseconds _connectedAt{0};
    int _scanRun = 0;
    ScanResultCallback _onScanResult;
    ValueChangedCallback _onValueChanged;
    ConnectionChangedCallback _onConnectionChanged;
};

}  // namespace qor
