/*
 * Turns Qt Bluetooth's signal-driven objects into awaitable operations: a request is started on a
 * Qt object, then pollUntil() watches that object's state until it settles, fails or times out.
 * connect() stores a controller in _links; setNotify() and writeWithoutResponse() go through
 * _ensureService(), which discovers the service and keeps it in the link; _dropLink() takes the
 * link apart. The client may be destroyed or the link dropped during a wait, so operations copy
 * _alive beforehand, test it before touching members again and look the link up anew. Scans run
 * beside this with an agent of their own.
 */
#include "VntLib/Connection/BleQtCentralClient.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QLowEnergyController>
#include <QLowEnergyService>

namespace qor {

namespace {

constexpr std::chrono::milliseconds kPollInterval{10};
constexpr int kMinimumMtu = 23;

// Code 0 marks a failure found by this client itself; errors reported by Qt carry the numeric
// value of Qt's error enum instead.
ConnectorError failure(const char* message) { return ConnectorError{0, message}; }

QBluetoothUuid uuidOf(const std::string& id) { return QBluetoothUuid(QString::fromStdString(id)); }

// Gives the upper-case form without braces, the same form as the id constants in BleWrapper.
std::string idOf(const QBluetoothUuid& uuid) { return uuid.toString(QUuid::WithoutBraces).toUpper().toStdString(); }

// Polls until the condition holds; false when the time-out passes first or the
// owner is gone.
QCoro::Task<bool> pollUntil(std::function<bool()> condition, std::chrono::milliseconds timeout,
                            std::shared_ptr<bool> alive) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the time limit, so one that already holds succeeds without a
    // wait, and one that becomes true during the last sleep still counts. The alive flag comes
    // first because the condition need not be evaluated once the owner is gone.
    while (*alive && !condition()) {
        if (clock.elapsed() >= timeout.count()) co_return false;
        co_await QCoro::sleepFor(kPollInterval);
    }
    // The loop also ends when the owner is destroyed, which must not look like success; callers
    // test their own copy of the flag to tell this from a time-out.
    co_return *alive;
}

}  // namespace

BleQtCentralClient::BleQtCentralClient() = default;

// Clears the flag first, so that coroutines resumed later see it and leave the members alone.
// Services go before their controller, and the controller's signals are cut before it disconnects,
// so no connection callback runs from here.
BleQtCentralClient::~BleQtCentralClient() {
    *_alive = false;
    stopScan();
    for (auto& [id, link] : _links) {
        if (link.service) delete link.service.data();
        if (link.controller) {
            QObject::disconnect(link.controller, nullptr, nullptr, nullptr);
            link.controller->disconnectFromDevice();
            delete link.controller.data();
        }
    }
}

bool BleQtCentralClient::hasAdapter() {
    if (QBluetoothLocalDevice::allDevices().isEmpty()) return false;
    const QBluetoothLocalDevice local;
    return local.isValid();
}

// Tests for an adapter first, since the host mode says something only about an existing one. Host
// modes other than powered off, such as connectable or discoverable, count as powered on.
QCoro::Task<BleAdapterState> BleQtCentralClient::adapterState() {
    if (!hasAdapter()) co_return BleAdapterState::unsupported;
    const QBluetoothLocalDevice local;
    if (local.hostMode() == QBluetoothLocalDevice::HostPoweredOff) co_return BleAdapterState::poweredOff;
    co_return BleAdapterState::poweredOn;
}

void BleQtCentralClient::_dropLink(const std::string& deviceId) {
    const auto it = _links.find(deviceId);
    if (it == _links.end()) return;
    // Works on a copy and erases the entry first, so a lookup made while the objects are being
    // taken down finds no link. Copying a Link copies pointers, not the Qt objects.
    Link link = it->second;
    _links.erase(it);
    if (link.service) link.service->deleteLater();
    if (link.controller) {
        // Cutting the signals before disconnecting keeps a deliberate drop from being reported as
        // a lost connection. The objects are freed with deleteLater() because they may still be in
        // the middle of delivering a signal.
        QObject::disconnect(link.controller, nullptr, nullptr, nullptr);
        link.controller->disconnectFromDevice();
        link.controller->deleteLater();
    }
}

QCoro::Task<std::optional<ConnectorError>> BleQtCentralClient::connect(const std::string& deviceId) {
    const auto alive = _alive;
    if (!hasAdapter()) co_return failure(kNoBluetoothMessage);
    const QBluetoothAddress address(QString::fromStdString(deviceId));
    if (address.isNull()) co_return failure("invalid device id");
    // A leftover link of the same device is dropped first; overwriting its map entry would lose
    // the pointers through which its objects are freed.
    _dropLink(deviceId);

    QBluetoothDeviceInfo info(address, QString(), 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    QLowEnergyController* controller = QLowEnergyController::createCentral(info);
    if (!controller) co_return failure(kNoBluetoothMessage);
    // Stored before the connection is up, so that disconnect() or another connect() for the same
    // id can find and drop this attempt while it is still waiting.
    _links[deviceId] = Link{controller, nullptr};

    // The controller is also the context object of both handlers, so they vanish together with it.
    QObject::connect(controller, &QLowEnergyController::connected, controller, [this, deviceId] {
        if (_onConnectionChanged) _onConnectionChanged(deviceId, true, std::nullopt);
    });
    QObject::connect(controller, &QLowEnergyController::disconnected, controller, [this, deviceId, controller] {
        if (_onConnectionChanged) {
            std::optional<ConnectorError> error;
            // A requested disconnect leaves the controller without an error and is passed on with
            // none; otherwise Qt's code and text go along.
            if (controller->error() != QLowEnergyController::NoError) {
                error = ConnectorError{static_cast<int>(controller->error()), controller->errorString().toStdString()};
            }
            _onConnectionChanged(deviceId, false, error);
        }
    });

    const QPointer<QLowEnergyController> guard(controller);
    controller->connectToDevice();
    // Falling back to the unconnected state or reporting an error also ends the wait, so a refused
    // connection is returned at once instead of after the full time-out.
    const bool settled = co_await pollUntil(
        [guard] {
            return !guard || guard->state() == QLowEnergyController::ConnectedState ||
                   guard->state() == QLowEnergyController::UnconnectedState ||
                   guard->error() != QLowEnergyController::NoError;
        },
        _timeout, alive);
    if (!*alive) co_return failure(kNoBluetoothMessage);
    // The controller disappears when the link was dropped during the wait. Returning here without
    // _dropLink() leaves alone a newer link that may be stored under the same id.
    if (!guard) co_return failure("connection cancelled");
    if (!settled || guard->state() != QLowEnergyController::ConnectedState) {
        // Built before the link is dropped because it reads the controller. On a time-out Qt may
        // have no error yet, so the text is set here and the code can be 0.
        const ConnectorError error{static_cast<int>(guard->error()),
                                   settled ? guard->errorString().toStdString() : std::string("connection timed out")};
        _dropLink(deviceId);
        co_return error;
    }
    co_return std::nullopt;
}

QCoro::Task<bool> BleQtCentralClient::isConnected(const std::string& deviceId) {
    const auto it = _links.find(deviceId);
    if (it == _links.end() || !it->second.controller) co_return false;
    const auto state = it->second.controller->state();
    // Service discovery moves a connected controller on to the discovering and discovered states.
    // Testing for ConnectedState alone would report the device as gone after the first
    // _ensureService().
    co_return state == QLowEnergyController::ConnectedState || state == QLowEnergyController::DiscoveringState ||
        state == QLowEnergyController::DiscoveredState;
}

// Gives none when there is no adapter to ask, which BleWrapper counts as not paired. Both of Qt's
// paired states, with and without authorization, give true.
QCoro::Task<std::optional<bool>> BleQtCentralClient::isPaired(const std::string& deviceId) {
    if (!hasAdapter()) co_return std::nullopt;
    const QBluetoothLocalDevice local;
    co_return local.pairingStatus(QBluetoothAddress(QString::fromStdString(deviceId))) !=
        QBluetoothLocalDevice::Unpaired;
}

// Makes sure the link holds a service object whose details are discovered, as characteristics
// can't be looked up before that. A matching object from an earlier call is reused without
// waiting; otherwise there are up to two waits, one for the service list and one for the details,
// each with the full time-out.
QCoro::Task<std::optional<ConnectorError>> BleQtCentralClient::_ensureService(const std::string& deviceId,
                                                                              const QBluetoothUuid& serviceId) {
    const auto alive = _alive;
    const auto it = _links.find(deviceId);
    if (it == _links.end() || !it->second.controller) co_return failure("sensor not connected");
    if (it->second.service && it->second.service->serviceUuid() == serviceId) co_return std::nullopt;

    const QPointer<QLowEnergyController> controller = it->second.controller;
    // Discovery is skipped when the controller has already finished it, for example for another
    // service id on the same link.
    if (controller->state() != QLowEnergyController::DiscoveredState) {
        controller->discoverServices();
        const bool done = co_await pollUntil(
            [controller] {
                return !controller || controller->state() == QLowEnergyController::DiscoveredState ||
                       controller->state() == QLowEnergyController::UnconnectedState;
            },
            _timeout, alive);
        // The order matters: the flag and the guarded pointer are tested before the controller's
        // state is read.
        if (!*alive || !controller || !done || controller->state() != QLowEnergyController::DiscoveredState) {
            co_return failure("service discovery failed");
        }
    }
    QLowEnergyService* service = controller->createServiceObject(serviceId);
    if (!service) co_return failure("sensor service not found");
    const QPointer<QLowEnergyService> serviceGuard(service);
    service->discoverDetails();
    const bool discovered = co_await pollUntil(
        [serviceGuard] {
            return !serviceGuard || serviceGuard->state() == QLowEnergyService::RemoteServiceDiscovered ||
                   serviceGuard->error() != QLowEnergyService::NoError;
        },
        _timeout, alive);
    if (!*alive) co_return failure(kNoBluetoothMessage);
    if (!serviceGuard || !discovered || serviceGuard->state() != QLowEnergyService::RemoteServiceDiscovered) {
        // The new object is not in the link yet, so _dropLink() would not free it; it has to be
        // released here.
        if (serviceGuard) serviceGuard->deleteLater();
        co_return failure("service discovery failed");
    }
    // Connected once per service object, before it is stored; reusing the stored object therefore
    // does not deliver a notification twice. The callback is looked up at each event, so a
    // replaced or emptied one takes effect at once.
    QObject::connect(service, &QLowEnergyService::characteristicChanged, service,
                     [this, deviceId](const QLowEnergyCharacteristic& characteristic, const QByteArray& value) {
                         if (_onValueChanged) _onValueChanged(deviceId, idOf(characteristic.uuid()), value);
                     });
    // Looked up again because the link may have been erased during the waits, which would leave
    // the earlier iterator dangling.
    const auto link = _links.find(deviceId);
    if (link == _links.end()) {
        service->deleteLater();
        co_return failure("sensor not connected");
    }
    // A link holds one service object, so asking for a different service id replaces the former
    // one.
    if (link->second.service) link->second.service->deleteLater();
    link->second.service = service;
    co_return std::nullopt;
}

QCoro::Task<std::optional<ConnectorError>> BleQtCentralClient::setNotify(const std::string& deviceId,
                                                                         const std::string& serviceId,
                                                                         const std::string& characteristicId,
                                                                         bool enable) {
    const auto alive = _alive;
    const auto it = _links.find(deviceId);
    // Notifications of a link that is already gone are off.
    if (!enable && (it == _links.end() || !it->second.service)) co_return std::nullopt;
    if (const auto error = co_await _ensureService(deviceId, uuidOf(serviceId))) co_return error;
    if (!*alive) co_return failure(kNoBluetoothMessage);

    // Read again after the wait. If the link is gone, the map lookup yields an empty Link, whose
    // null service is caught by the next check.
    const QPointer<QLowEnergyService> service = _links[deviceId].service;
    if (!service) co_return failure("sensor not connected");
    const QLowEnergyCharacteristic characteristic = service->characteristic(uuidOf(characteristicId));
    if (!characteristic.isValid()) co_return failure("characteristic not found");
    const QLowEnergyDescriptor descriptor = characteristic.clientCharacteristicConfiguration();
    if (!descriptor.isValid()) co_return failure("characteristic does not notify");

    // Shared between the handler and this coroutine. The handler is connected before the write
    // starts so that the confirmation can't be missed, and it compares descriptors because the
    // signal fires for any descriptor of the service.
    auto written = std::make_shared<bool>(false);
    const QMetaObject::Connection watch = QObject::connect(
        service, &QLowEnergyService::descriptorWritten, service,
        [written, descriptor](const QLowEnergyDescriptor& d, const QByteArray&) {
            if (d == descriptor) *written = true;
        });
    service->writeDescriptor(descriptor, enable ? QLowEnergyCharacteristic::CCCDEnableNotification
                                                : QLowEnergyCharacteristic::CCCDDisable);
    const bool done = co_await pollUntil(
        [written, service] { return *written || !service || service->error() != QLowEnergyService::NoError; },
        _timeout, alive);
    // Without this, each call would leave another handler on the service object, which lives on
    // for later calls.
    QObject::disconnect(watch);
    if (!*alive) co_return failure(kNoBluetoothMessage);
    if (!service) co_return failure("sensor not connected");
    if (!done || !*written) co_return ConnectorError{static_cast<int>(service->error()), "descriptor write failed"};
    co_return std::nullopt;
}

QCoro::Task<BleCentralClient::MtuResult> BleQtCentralClient::requestMtu(const std::string& deviceId, int) {
    // The stack negotiates the MTU itself; what it granted is read back.
    const auto it = _links.find(deviceId);
    if (it == _links.end() || !it->second.controller) co_return MtuResult{0, failure("sensor not connected")};
    // The requested size is ignored. If Qt knows no MTU yet it gives a value below 1, and the
    // minimum of 23 is used; BleWrapper turns that into packets of 20 bytes.
    const int mtu = it->second.controller->mtu();
    co_return MtuResult{mtu > 0 ? mtu : kMinimumMtu, std::nullopt};
}

QCoro::Task<std::optional<ConnectorError>> BleQtCentralClient::writeWithoutResponse(const std::string& deviceId,
                                                                                    const std::string& serviceId,
                                                                                    const std::string& characteristicId,
                                                                                    const QByteArray& value) {
    const auto alive = _alive;
    if (const auto error = co_await _ensureService(deviceId, uuidOf(serviceId))) co_return error;
    if (!*alive) co_return failure(kNoBluetoothMessage);
    QLowEnergyService* service = _links[deviceId].service;
    if (!service) co_return failure("sensor not connected");
    const QLowEnergyCharacteristic characteristic = service->characteristic(uuidOf(characteristicId));
    if (!characteristic.isValid()) co_return failure("characteristic not found");
    // This kind of write gets no answer from the device, so success means that the value was
    // handed to Qt, not that it arrived. Only an error already set when the call returns is seen.
    service->writeCharacteristic(characteristic, value, QLowEnergyService::WriteWithoutResponse);
    if (service->error() != QLowEnergyService::NoError) {
        co_return ConnectorError{static_cast<int>(service->error()), "characteristic write failed"};
    }
    co_return std::nullopt;
}

// Waits for the controller to report the end of the connection, then drops the link even if that
// report did not come in time. An unknown device counts as disconnected, so this returns no error
// on any path.
QCoro::Task<std::optional<ConnectorError>> BleQtCentralClient::disconnect(const std::string& deviceId) {
    const auto alive = _alive;
    const auto it = _links.find(deviceId);
    if (it == _links.end()) co_return std::nullopt;
    const QPointer<QLowEnergyController> controller = it->second.controller;
    if (controller && controller->state() != QLowEnergyController::UnconnectedState) {
        controller->disconnectFromDevice();
        // The signals are still connected during this wait, so the connection callback does report
        // this disconnect; BleWrapper ignores it by its own flags.
        co_await pollUntil(
            [controller] { return !controller || controller->state() == QLowEnergyController::UnconnectedState; },
            _timeout, alive);
        if (!*alive) co_return std::nullopt;
    }
    _dropLink(deviceId);
    co_return std::nullopt;
}

std::optional<ConnectorError> BleQtCentralClient::startScan(const std::string& serviceId) {
    stopScan();
    if (!hasAdapter()) return failure(kNoBluetoothMessage);
    _scanFilter = uuidOf(serviceId);
    auto* agent = new QBluetoothDeviceDiscoveryAgent();
    _agent = agent;
    // A time-out of 0 lets the search run until stopScan() ends it; BleWrapper decides how long
    // that is.
    agent->setLowEnergyDiscoveryTimeout(0);
    const auto report = [this](const QBluetoothDeviceInfo& info) {
        // Devices that don't advertise the wanted service are dropped here, since the agent itself
        // reports whatever it finds nearby.
        if (!info.serviceUuids().contains(_scanFilter) || !_onScanResult) return;
        BleDevice device;
        // Some platforms hide the address and give a device UUID instead, which then serves as the
        // id.
        device.id = info.address().isNull() ? idOf(info.deviceUuid()) : info.address().toString().toStdString();
        if (!info.name().isEmpty()) device.name = info.name().toStdString();
        device.rssi = info.rssi();
        _onScanResult(device);
    };
    QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, agent, report);
    // Updates are reported too, because a name or service list may arrive after the first
    // sighting. The same device can therefore be reported many times.
    QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, agent,
                     [report](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) { report(info); });
    agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    if (agent->error() != QBluetoothDeviceDiscoveryAgent::NoError) {
        const ConnectorError error{static_cast<int>(agent->error()), agent->errorString().toStdString()};
        // A failed start must not leave an idle agent behind in _agent.
        stopScan();
        return error;
    }
    return std::nullopt;
}

// May be called without a running scan. The pointer is cleared and the signals are cut before the
// agent stops, so no late result reaches the callback.
void BleQtCentralClient::stopScan() {
    if (!_agent) return;
    QBluetoothDeviceDiscoveryAgent* agent = _agent.data();
    _agent = nullptr;
    QObject::disconnect(agent, nullptr, nullptr, nullptr);
    if (agent->isActive()) agent->stop();
    agent->deleteLater();
}

}  // namespace qor
