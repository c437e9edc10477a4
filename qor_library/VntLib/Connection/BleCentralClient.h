#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <QByteArray>
#include <QCoroTask>

#include "VntLib/Connection/BleAdapterState.h"
#include "VntLib/Connection/BleDevice.h"
#include "VntLib/Protocol/ConnectorError.h"

namespace qor {

// The Bluetooth LE central operations the sensor link needs, independent of the
// platform library. Device ids, service and characteristic ids are texts (UUIDs
// in their usual 8-4-4-4-12 form; compare them without regard to case).
// Operations that can fail give the error, or none on success. Callbacks arrive
// on the event loop of the thread that made the client. Arguments passed by
// reference must live until the operation is done (callers await it).
class BleCentralClient {
public:
    using ScanResultCallback = std::function<void(const BleDevice& device)>;
    using ValueChangedCallback = std::function<void(const std::string& deviceId, const std::string& characteristicId,
                                                    const QByteArray& value)>;
    using ConnectionChangedCallback = std::function<void(const std::string& deviceId, bool connected,
                                                         const std::optional<ConnectorError>& error)>;

    struct MtuResult {
        int mtu = 0;                          // the granted MTU
        std::optional<ConnectorError> error;  // set when the request failed
    };

    virtual ~BleCentralClient() = default;

    // Time-out of queued commands (connect and the operations that wait on the device).
    virtual void setCommandTimeout(std::chrono::milliseconds timeout) = 0;

    virtual QCoro::Task<BleAdapterState> adapterState() = 0;

    // Connects to the device; fails on a time-out or when the device cannot be reached.
    virtual QCoro::Task<std::optional<ConnectorError>> connect(const std::string& deviceId) = 0;
    virtual QCoro::Task<bool> isConnected(const std::string& deviceId) = 0;
    // Whether the system holds a pairing with the device; none when it gives no answer.
    virtual QCoro::Task<std::optional<bool>> isPaired(const std::string& deviceId) = 0;

    virtual QCoro::Task<std::optional<ConnectorError>> setNotify(const std::string& deviceId,
                                                                 const std::string& serviceId,
                                                                 const std::string& characteristicId, bool enable) = 0;
    virtual QCoro::Task<MtuResult> requestMtu(const std::string& deviceId, int mtu) = 0;
    virtual QCoro::Task<std::optional<ConnectorError>> writeWithoutResponse(const std::string& deviceId,
                                                                            const std::string& serviceId,
                                                                            const std::string& characteristicId,
                                                                            const QByteArray& value) = 0;
    virtual QCoro::Task<std::optional<ConnectorError>> disconnect(const std::string& deviceId) = 0;

    // Starts a scan for devices that advertise the service; results go to the
    // scan-result callback until stopScan().
    virtual std::optional<ConnectorError> startScan(const std::string& serviceId) = 0;
    virtual void stopScan() = 0;

    // An empty function removes the callback.
    virtual void setScanResultCallback(ScanResultCallback callback) = 0;
    virtual void setValueChangedCallback(ValueChangedCallback callback) = 0;
    virtual void setConnectionChangedCallback(ConnectionChangedCallback callback) = 0;
};

}  // namespace qor
