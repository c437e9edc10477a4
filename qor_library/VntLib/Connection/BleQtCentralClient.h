/*
 * Carries out the central client's operations on Qt Bluetooth objects and hands events back
 * through callbacks. Links are kept by device id: connect() creates one, and the other device
 * operations look it up, so it has to come first. A scan needs no link.
 */
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QBluetoothUuid>
#include <QPointer>

#include "VntLib/Connection/BleCentralClient.h"

// Forward declarations are enough for the QPointer members; creating and deleting the objects
// needs the full Qt headers.
class QBluetoothDeviceDiscoveryAgent;
class QLowEnergyController;
class QLowEnergyService;

namespace qor {

// The central client on Qt Bluetooth (BlueZ on Linux): one QLowEnergyController
// per device, the sensor service discovered on first use, scans with a
// QBluetoothDeviceDiscoveryAgent. Without a Bluetooth adapter every operation
// fails with "no Bluetooth LE" and the adapter reads as unsupported.
class BleQtCentralClient final : public BleCentralClient {
public:
    // Also returned by operations that find the client destroyed after a wait.
    static constexpr const char* kNoBluetoothMessage = "no Bluetooth LE";

    BleQtCentralClient();
    ~BleQtCentralClient() override;

    // Applies to each wait, not to a whole operation: setNotify() can wait three times, so 60 s
    // may add up to 180 s. A wait already running keeps its old limit.
    void setCommandTimeout(std::chrono::milliseconds timeout) override { _timeout = timeout; }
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

    // Whether the system has a usable Bluetooth adapter.
    static bool hasAdapter();

private:
    // The pointers turn null when Qt's objects are destroyed, but they don't own them; _dropLink()
    // or the destructor frees the objects.
    struct Link {
        QPointer<QLowEnergyController> controller;
        QPointer<QLowEnergyService> service;
    };

    QCoro::Task<std::optional<ConnectorError>> _ensureService(const std::string& deviceId, const QBluetoothUuid& serviceId);
    void _dropLink(const std::string& deviceId);

    std::chrono::milliseconds _timeout{60000};
    // Keyed by the id exactly as given, so the same address in different letter case makes a
    // second entry.
    std::map<std::string, Link> _links;
    QPointer<QBluetoothDeviceDiscoveryAgent> _agent;
    // Set by startScan() before the agent starts and read for each reported device.
    QBluetoothUuid _scanFilter;
    ScanResultCallback _onScanResult;
    ValueChangedCallback _onValueChanged;
    ConnectionChangedCallback _onConnectionChanged;
    // Coroutines hold copies of this pointer, so the flag can still be read after the client is
    // gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace qor
