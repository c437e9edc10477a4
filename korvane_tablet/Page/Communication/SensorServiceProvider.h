#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "Dialog/MessageDialog.h"
#include "Page/Communication/FutureDelay.h"
#include "Page/Communication/SensorServiceRootState.h"
#include "Page/Communication/SensorServiceTiming.h"
#include "Page/Keys/ReceptionDialogKey.h"
#include "Page/Main/ContentView/FeatureChannels/SensorInformationHost.h"
#include "VntLib/Controller/AreaCommand/WriteAreaResultList.h"
#include "VntLib/Controller/SensorController.h"
#include "VntLib/Protocol/ComStatus.h"

namespace app {

class LocalDatabaseProvider;

// The one service through which every screen reaches the sensor. It sits on
// the sensor controller, which owns the links, the command set and the
// observable sensor data, and adds what a screen needs around a command: the
// link address from the preferences, progress dialogs while it waits, error
// dialogs with translated texts, the connection retry loop, the wait for a
// sensor that is still starting up, the protection mode of each kind of work,
// the merge of read areas into a complete area list, the commit and failure
// check of an area write, and the two measurement watchdogs.
//
// Every operation is awaited by its caller and gives its outcome as a value;
// none raises to the caller. Every wait is bounded, and after every wait on a
// dialog the service checks that its screen still exists: when it is gone the
// operation ends quietly with a failed result.
//
// It is also the host of the sensor-information channel: each client handed to
// connectClient reads the controller's current information through it.
class SensorServiceProvider : public SensorInformationHost<> {
public:
    using ReadAreaSink = std::function<void(const qor::ARResult&)>;
    using FailedAreasCallback = std::function<void(const std::set<qor::FailedArea>&)>;
    using LayerResultCallback = std::function<void(int layerId, bool failed)>;
    using NameResultCallback = std::function<void(const std::string& name, bool failed)>;
    using RegionResultCallback = std::function<void(const qor::RegionParameterRecord& record, bool failed)>;
    using ParameterSink = std::function<void(const qor::CRResult&)>;

    SensorServiceProvider(QWidget* context, qor::SensorController& controller, LocalDatabaseProvider& preferences,
                          SensorServiceRootState rootState, SensorServiceTiming timing = {});
    ~SensorServiceProvider() override;
    SensorServiceProvider(const SensorServiceProvider&) = delete;
    SensorServiceProvider& operator=(const SensorServiceProvider&) = delete;

    // --- the controller's holders ---------------------------------------------
    qor::SensorState state() const { return _controller.stateNotifier().value(); }
    qor::SensorStateNotifier& stateNotifier() { return _controller.stateNotifier(); }
    bool isConnecting() const { return _controller.connectingNotifier().value(); }
    qor::ConnectingNotifier& connectingNotifier() { return _controller.connectingNotifier(); }
    qor::SensorInformationNotifier& informationNotifier() { return _controller.informationNotifier(); }
    qor::MeasurementDataNotifier& measurementNotifier() { return _controller.measurementNotifier(); }
    qor::AreaDataNotifier& areaNotifier() { return _controller.areaNotifier(); }
    qor::SensorParameterNotifier& parameterNotifier() { return _controller.parameterNotifier(); }
    qor::ReferenceAreaNotifier& referenceAreaNotifier() { return _controller.referenceAreaNotifier(); }
    qor::ReferenceParameterNotifier& referenceParameterNotifier() { return _controller.referenceParameterNotifier(); }
    qor::RegionParameterNotifier& regionParamNotifier() { return _controller.regionParamNotifier(); }

    // The controller's current sensor information (never null): what the
    // sensor-information host hands each of its clients.
    std::shared_ptr<const qor::VntInformation> currentInformation() const { return _controller._info(); }
    std::shared_ptr<const qor::VntInformation> currentSensorInformation() const override { return currentInformation(); }

    qor::SensorController& controller() { return _controller; }
    const SensorServiceTiming& timing() const { return _timing; }

    // --- hooks ------------------------------------------------------------------
    // Run at the start of every stopAcquisition (the root page clears the
    // latest scan there unless measurement is paused).
    void setStopAcquisitionHook(std::function<void()> hook) { _stopAcquisitionHook = std::move(hook); }
    // Awaited around every transfer of areas, parameters and reference data:
    // `before` ahead of the first command (typically stopping measurement),
    // `after` once the transfer has ended, whatever its outcome (typically
    // starting measurement again). None by default.
    void setTransferHooks(std::function<QCoro::Task<>()> before, std::function<QCoro::Task<>()> after);
    // Run once a scan time-out's reconnection has the link up again, in place of reading the
    // information and starting the measurement: the root page reads the pages from the sensor
    // again as a connection does, since the sensor that answers may no longer hold what they
    // were read from. True when the measurement runs. None by default.
    void setReconnectedHook(std::function<QCoro::Task<bool>()> hook) { _reconnectedHook = std::move(hook); }

    // --- connection -------------------------------------------------------------
    QCoro::Task<bool> connect();
    QCoro::Task<> disconnect();
    QCoro::Task<bool> reconnect(std::chrono::milliseconds pause);
    QCoro::Task<bool> isSupportBle();
    QCoro::Task<bool> isBluetoothOn();
    QCoro::Task<std::vector<qor::BleDevice>> scanBle();
    QCoro::Task<qor::ComStatus> authenticateBluetooth(std::optional<std::string> password);
    QCoro::Task<bool> loadInformation();
    QCoro::Task<bool> keepLoadingInformation();
    QCoro::Task<bool> loadStatus();
    QCoro::Task<bool> requestReboot(bool autoReconnect = false,
                                    std::optional<std::chrono::milliseconds> waitTime = std::nullopt);

    // --- single requests ----------------------------------------------------------
    QCoro::Task<qor::ComStatus> readReferenceArea(int layerId);
    QCoro::Task<qor::ComStatus> writeReferenceArea(qor::ReferenceLayerRecord layer);
    QCoro::Task<qor::ComStatus> generateReferenceArea();
    QCoro::Task<qor::ComStatus> readReferenceParameter(std::string name);
    QCoro::Task<qor::ComStatus> writeReferenceParameter(qor::ParameterDetail detail);
    QCoro::Task<qor::ComStatus> writeParameter(qor::ParameterDetail detail);
    QCoro::Task<qor::ComStatus> readRegionParameter(qor::RegionParameterRecord record);
    QCoro::Task<qor::ComStatus> writeRegionParameter(qor::RegionParameterRecord record);

    // --- transfers ------------------------------------------------------------------
    QCoro::Task<qor::ComStatus> readAreas(ReadAreaSink sink);
    QCoro::Task<qor::WriteAreaResultList> writeAreas(std::vector<int> areaNumbers, std::vector<qor::LayerRecord> layers,
                                                     FailedAreasCallback onFailedAreas = {});
    QCoro::Task<qor::ComStatus> loadParameterList();
    QCoro::Task<qor::ComStatus> loadReferenceParameterList();
    QCoro::Task<qor::ComStatus> readRegionParameterList();
    QCoro::Task<bool> readParameters(ParameterSink sink);
    QCoro::Task<qor::ComStatus> readAllReferenceParameters(NameResultCallback callback);
    QCoro::Task<qor::ComStatus> readReferenceAreas(LayerResultCallback callback);
    QCoro::Task<qor::ComStatus> readRegionParametersWithProgress(std::vector<qor::RegionParameterRecord> records,
                                                                 RegionResultCallback callback);

    // --- measurement control --------------------------------------------------------
    // One at a time: a start asked while another runs waits for that start to end. When the
    // start it waited for succeeded with what it asks (the same protection, and the first
    // scan checked when it asks for that), it answers that outcome; otherwise it runs its
    // own start with its own settings.
    QCoro::Task<bool> startAcquisition(std::optional<bool> protection = std::nullopt, bool checkFirstScan = false);
    QCoro::Task<bool> stopAcquisition();
    QCoro::Task<bool> changeProtectionMode(bool protection);
    void setCurrentAcquisitionLayerId(bool isBluetooth, int layerIndex);
    int currentAcquisitionLayerId() const { return _currentAcquisitionLayerId; }
    QCoro::Task<bool> requestSimulation(bool stopAndRestart, std::optional<int> inputValue = std::nullopt,
                                        std::optional<int> outputValue = std::nullopt, bool toFaultState = false);
    QCoro::Task<> onMeasurementTimeout();
    QCoro::Task<> onMeasurementReceiveError();
    QCoro::Task<bool> waitForMeasurementSuccess();

    // The merged area list of a read (exposed for its own tests): the current
    // areas completed to the sensor's geometry, with every delivered layer put
    // in place.
    static std::vector<qor::AreaRecord> _replaceByReadData(const std::vector<qor::AreaRecord>& current,
                                                           const std::map<int, std::vector<qor::LayerRecord>>& read,
                                                           const qor::VntInformation& information);

private:
    struct ConnectAttempt;
    struct RunningStart;
    using StatusOperation = std::function<QCoro::Task<bool>(qor::SensorController::StatusCallback)>;

    void _initialize();
    // Static, so that asking it once the service is gone calls nothing on the destroyed object.
    static bool _gone(const std::shared_ptr<bool>& alive, const SensorServiceProvider* self) {
        return !*alive || !self->_context;
    }
    QCoro::Task<std::string> _linkAddress(qor::CommType type);
    QCoro::Task<bool> _connectLoop(std::shared_ptr<ConnectAttempt> attempt);
    QCoro::Task<bool> _waitUntilReadyState(int polls, std::chrono::milliseconds period);
    QCoro::Task<bool> _showCircular(QCoro::Task<bool> operation, QString title, std::optional<QString> key);
    QCoro::Task<> _showError(QStringList lines, std::optional<QString> key = std::nullopt);
    QCoro::Task<> _showStatusError();
    QCoro::Task<qor::ComStatus> _sendAndReceiveThenCheckStatus(StatusOperation operation);
    QCoro::Task<qor::ComStatus> _loadParameterListThenCheckStatus(StatusOperation operation, QString title);
    QCoro::Task<qor::ComStatus> _sendSpecifiedParametersHelper(
        std::vector<std::function<QCoro::Task<qor::ComStatus>()>> items, std::function<void(std::size_t, bool)> report,
        QString title);
    QCoro::Task<bool> _stopControllerAcquisition();
    QCoro::Task<bool> _startMeasurement(qor::MeasurementType type, int grouping, bool checkFirstScan);
    QCoro::Task<bool> _startAcquisitionOnce(std::shared_ptr<RunningStart> running, std::optional<bool> protection,
                                            bool checkFirstScan);
    QCoro::Task<qor::MeasurementType> _measurementType();
    QCoro::Task<int> _grouping();
    QCoro::Task<> _beforeTransfer();
    QCoro::Task<> _afterTransfer();
    void _restoreParameters(const std::vector<qor::ParameterDetail>& sensor,
                            const std::vector<qor::ParameterDetail>& reference);

    QPointer<QWidget> _context;
    qor::SensorController& _controller;
    LocalDatabaseProvider& _preferences;
    SensorServiceRootState _rootState;
    std::unique_ptr<inputs::MessageDialog> _dialog;
    ReceptionDialogKey _keys;
    FutureDelay _delay;
    // The start of the measurement under way (none when no start runs), and how many starts
    // have begun: a start that waited can tell whether another one began after it.
    std::shared_ptr<RunningStart> _runningStart;
    unsigned long long _startsBegun = 0;
    int _currentAcquisitionLayerId = 0;
    std::function<void()> _stopAcquisitionHook;
    std::function<QCoro::Task<>()> _beforeTransferHook;
    std::function<QCoro::Task<>()> _afterTransferHook;
    std::function<QCoro::Task<bool>()> _reconnectedHook;
    SensorServiceTiming _timing;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace app
