#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoroTask>

#include "VntLib/Connection/BleCentralClient.h"
#include "VntLib/Connection/BleClock.h"
#include "VntLib/Connection/BleDevice.h"
#include "VntLib/Connection/BleWrapper.h"
#include "VntLib/Connection/IAsyncConnector.h"

namespace qor {

// The Bluetooth LE link to one sensor. Lines are written without response to
// the sensor's write characteristic; replies arrive as notifications and go to
// the received listeners piece by piece. Also offers the adapter checks and
// the device scan of the connection dialog.
class BleConnector : public IAsyncConnector {
public:
    // Without a client the platform's Bluetooth LE client is used; without a
    // clock the real one.
    explicit BleConnector(ConnectingNotifier& connectingNotifier, std::unique_ptr<BleCentralClient> client = nullptr,
                          BleClock& clock = BleClock::system());
    ~BleConnector() override;

    // Opens the link to deviceId(). False without an error when the device is
    // not connected or not paired in time; false with connectError() set when
    // the adapter is off or the link could not be set up.
    QCoro::Task<bool> connect() override;
    QCoro::Task<> disconnect() override;

    // Hands the line to the link: false without an open device, with the
    // connection flag down or with no usable packet size. Lines are written in
    // the order given, each one packet by packet; the sent listeners get a
    // line once it is written, the error listeners a failed write.
    bool send(const std::string& line) override;

    // Writes the line and gives whether it was written (after the lines
    // handed over before it).
    QCoro::Task<bool> sendAndWait(const std::string& line);

    QCoro::Task<bool> isSupportBluetooth() { return _wrapper.isSupportBluetooth(); }
    QCoro::Task<bool> isBluetoothOn() { return _wrapper.isBluetoothOn(); }
    QCoro::Task<std::vector<BleDevice>> scanDevices() { return _wrapper.scanDevices(); }

    const std::optional<std::string>& deviceId() const { return _deviceId; }
    void setDeviceId(std::optional<std::string> deviceId) { _deviceId = std::move(deviceId); }

    // The error of the last connect(), when it failed with one: the text to
    // show the user.
    const std::optional<ConnectorError>& connectError() const { return _connectError; }

    const BleWrapper& wrapper() const { return _wrapper; }

private:
    struct PendingLine {
        std::string line;
        std::shared_ptr<std::optional<bool>> outcome;
    };

    bool _canSend();
    void _startDrain();
    QCoro::Task<> _drain();

    std::unique_ptr<BleCentralClient> _client;
    BleClock& _clock;
    BleWrapper _wrapper;
    std::optional<std::string> _deviceId;
    std::optional<ConnectorError> _connectError;
    std::deque<PendingLine> _outbox;
    bool _writing = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace qor
