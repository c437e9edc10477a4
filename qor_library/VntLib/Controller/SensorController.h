#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QCoroAsyncGenerator>
#include <QCoroTask>

#include "VntLib/Connection/BleConnector.h"
#include "VntLib/Connection/TcpConnector.h"
#include "VntLib/Controller/AreaCommand/ARResult.h"
#include "VntLib/Controller/AreaCommand/AWResult.h"
#include "VntLib/Controller/AreaCommand/FailedArea.h"
#include "VntLib/Controller/BluetoothPasswordStep.h"
#include "VntLib/Controller/MeasurementMonitoringTask.h"
#include "VntLib/Data/Notifier/AreaDataNotifier.h"
#include "VntLib/Data/Notifier/MeasurementDataNotifier.h"
#include "VntLib/Data/Notifier/ReferenceAreaNotifier.h"
#include "VntLib/Data/Notifier/ReferenceParameterNotifier.h"
#include "VntLib/Data/Notifier/RegionParameterNotifier.h"
#include "VntLib/Data/Notifier/SensorInformationNotifier.h"
#include "VntLib/Data/Notifier/SensorParameterNotifier.h"
#include "VntLib/Data/Parameter/ParameterDetail.h"
#include "VntLib/Data/RegionParameter/RegionParameterRecord.h"
#include "VntLib/Protocol/CRResult.h"
#include "VntLib/Protocol/CommType.h"
#include "VntLib/Protocol/ResponseHandler.h"
#include "VntLib/Protocol/VntProtocol.h"
#include "VntLib/State/ConnectingNotifier.h"
#include "VntLib/State/SensorStateNotifier.h"

namespace qor {

// The command interface to one sensor. Owns both links, the line protocol, the
// reply handler with its waiting list, the measurement monitoring task and the
// observable holders that the sensor's replies fill. Every exchange goes
// through _sendAndReceive: frame and send, wait for the reply with the link
// type's timing, retry, and run the Bluetooth password step again when the
// sensor says the link is not authenticated ("33").
//
// Operations that talk to the sensor never throw to the event loop (except
// where noted) and give the reply's status code ("" without a reply) to their
// optional callback before they return.
class SensorController {
public:
    using StatusCallback = std::function<void(const std::string& status)>;
    template <class T>
    using Sink = std::function<void(const T&)>;

    struct Options {
        quint16 tcpPort = TcpConnector::kDefaultPort;    // other values serve loopback test peers only
        std::unique_ptr<BleCentralClient> bleClient{};   // none: the platform's client
        BluetoothPasswordStep::KeySource bleKeySource = &BluetoothPasswordKey::fromEnvironment;
    };

    // Overrides of one request's reply timing; what is not given comes from the
    // link type and header (CommType).
    struct SendOptions {
        std::string request{};
        std::optional<std::chrono::milliseconds> waitTime{};
        std::optional<std::chrono::milliseconds> checkInterval{};
        std::optional<int> maxCheckCount{};
        int maxRetryCount = 2;
    };

    // Successful password steps that one request may trigger with "33" replies
    // before it gives up; keeps a sensor that accepts the password but keeps
    // answering "33" from holding a request for ever.
    static constexpr int kMaxReauthentications = 3;
    static constexpr int kPasswordStepAttempts = 3;

    SensorController();
    explicit SensorController(Options options);
    ~SensorController();
    SensorController(const SensorController&) = delete;
    SensorController& operator=(const SensorController&) = delete;

    // --- holders and parts ---------------------------------------------------
    TcpConnector& tcpConnector() { return *_tcpConnector; }
    BleConnector& bleConnector() { return *_bleConnector; }
    ConnectingNotifier& connectingNotifier() { return _connectingNotifier; }
    SensorStateNotifier& stateNotifier() { return _stateNotifier; }
    SensorInformationNotifier& informationNotifier() { return _informationNotifier; }
    MeasurementDataNotifier& measurementNotifier() { return _measurementNotifier; }
    AreaDataNotifier& areaNotifier() { return _areaNotifier; }
    ReferenceAreaNotifier& referenceAreaNotifier() { return _referenceAreaNotifier; }
    ReferenceParameterNotifier& referenceParameterNotifier() { return _referenceParameterNotifier; }
    RegionParameterNotifier& regionParamNotifier() { return _regionParamNotifier; }
    SensorParameterNotifier& parameterNotifier() { return _parameterNotifier; }
    VntProtocol& protocol() { return *_protocol; }
    ResponseHandler& responseHandler() { return *_responseHandler; }
    MeasurementMonitoringTask& measurementMonitoringTask() { return *_measurementMonitoringTask; }
    BluetoothPasswordStep& passwordStep() { return _passwordStep; }

    // --- links ----------------------------------------------------------------
    CommType commType() const { return _commType; }
    void setCommType(CommType type);

    QCoro::Task<bool> connect(std::string address, CommType commType);
    QCoro::Task<> disconnect();
    QCoro::Task<bool> reboot(bool reconnect, std::chrono::milliseconds waitTime = std::chrono::seconds(10));
    QCoro::Task<bool> isSupportBle();
    QCoro::Task<std::vector<BleDevice>> scanDevices();
    QCoro::Task<bool> isBluetoothOn();

    void addReceiveErrorStatus(std::function<void()> callback);
    void addMeasurementTimeoutHandler(std::function<void()> callback);

    // The current sensor information (never null).
    std::shared_ptr<const VntInformation> _info() const;

    // --- exchange -------------------------------------------------------------
    // The reply's status code, or "" when no usable reply came.
    QCoro::Task<std::string> _sendAndReceive(std::string header, SendOptions options);
    QCoro::Task<std::string> _sendAndReceive(std::string header) { return _sendAndReceive(std::move(header), SendOptions()); }
    QCoro::Task<bool> _sendAndReceiveThenInvokeCallback(std::string header, StatusCallback callback,
                                                         SendOptions options);
    static bool _checkResponseStatus(const std::string& status) { return status == "00"; }

    // --- commands ---------------------------------------------------------------
    QCoro::Task<bool> loadStatus(StatusCallback callback = {});
    QCoro::Task<bool> loadInformation();
    QCoro::Task<bool> toProtectionMode();
    QCoro::Task<bool> toNoProtectionMode();
    QCoro::Task<bool> simulation(std::optional<int> inputValue, std::optional<int> outputValue, bool toFaultState);

    QCoro::Task<bool> loadParameterList(StatusCallback callback = {});
    // One "#CR" per name; a time-out ends the sequence after its result.
    QCoro::AsyncGenerator<bool> readParameters(std::vector<std::string> names, Sink<CRResult> resultSink);
    QCoro::Task<bool> writeParameter(ParameterDetail detail, StatusCallback callback = {});

    QCoro::Task<bool> loadReferenceParameterList(StatusCallback callback = {});
    QCoro::Task<bool> readReferenceParameter(std::string name, StatusCallback callback = {});
    QCoro::Task<bool> writeReferenceParameter(ParameterDetail detail, StatusCallback callback = {});
    QCoro::Task<bool> generateReferenceArea(StatusCallback callback = {});
    QCoro::AsyncGenerator<bool> readReferenceAreas(std::vector<int> layerIds,
                                                   std::function<void(int layerId, bool failed)> resultCallback = {},
                                                   std::function<void()> timeoutCallback = {});
    QCoro::Task<bool> readSingleReferenceArea(int layerId, StatusCallback callback = {});
    QCoro::Task<bool> writeReferenceArea(ReferenceLayerRecord layer, StatusCallback callback = {});

    QCoro::Task<bool> loadRegionParameterList(StatusCallback callback = {});
    QCoro::Task<bool> readRegionParameter(RegionParameterRecord record, StatusCallback callback = {});
    QCoro::Task<bool> writeRegionParameter(RegionParameterRecord record, StatusCallback callback = {});

    // The Bluetooth password step (BluetoothPasswordStep); none reuses the
    // password given last.
    QCoro::Task<bool> authenticateBluetooth(std::optional<std::string> password, StatusCallback callback = {});

    // --- areas ------------------------------------------------------------------
    // Every region of every area and layer; one element per region request.
    QCoro::AsyncGenerator<bool> readAreas(Sink<ARResult> resultSink);
    // Every region of the given (area number, layer) pairs; one element per
    // region. When a value of any region does not fit its field, nothing at all
    // is sent: every element is false and each layer's result names the
    // regions that could not be written. Throws IndexOutOfRangeError at once
    // (before anything is sent) when a layer holds fewer than "max_regions"
    // regions.
    QCoro::AsyncGenerator<bool> writeAreas(std::vector<std::pair<int, LayerRecord>> layers, Sink<AWResult> resultSink);
    // None without a reply, else whether the sensor took the commit.
    QCoro::Task<std::optional<bool>> commitArea();
    // The area layers the sensor did not take; none without a reply or when
    // the reply does not match the sensor's geometry.
    QCoro::Task<std::optional<std::set<FailedArea>>> checkFailureArea();
    // The failed-area query with its reply told apart: `replied` is false only
    // when the sensor did not answer; `areas` is none also when the reply does
    // not match the sensor's geometry.
    struct FailureAreaReply {
        bool replied = false;
        std::optional<std::set<FailedArea>> areas;
    };
    QCoro::Task<FailureAreaReply> checkFailureAreaReply();

    // --- measurement ------------------------------------------------------------
    QCoro::Task<bool> startAcquisition(MeasurementType type, bool checkFirstScan);
    QCoro::Task<bool> stopAcquisition();
    QCoro::Task<bool> startHandshakeAcquisition(MeasurementType type, int grouping, int layerId);
    QCoro::Task<bool> singleShotAcquisition(MeasurementType type, int grouping, int layerId, int maxCount);
    int _calcMeasurementMaxCount() const;

    // The scan period in milliseconds: 60000 / "motor_speed", 25 for a speed
    // below 1, and never below 1 ms.
    static int scanPeriodMs(int motorSpeed);
    // The scan command header of a measurement type.
    static std::string measurementHeader(MeasurementType type, bool isMultiLayer);

    bool isHandshakeRunning() const { return _isHandshakeRunning; }
    MeasurementType handshakeType() const { return _handshakeType; }
    int handshakeGrouping() const { return _handshakeGrouping; }
    int handshakeLayerId() const { return _handshakeLayerId; }

private:
    void initialize(Options options);
    ReplyTiming _timing(const std::string& header, const SendOptions& options) const;
    QCoro::Task<bool> _simpleCommand(std::string header, std::string request, StatusCallback callback);
    QCoro::Task<> _handshakeLoop(MeasurementType type, int grouping, int layerId);
    QCoro::AsyncGenerator<bool> _writeAreas(std::vector<std::pair<int, LayerRecord>> layers,
                                            std::vector<std::vector<std::optional<std::string>>> commands,
                                            int regionCount, std::string header, Sink<AWResult> resultSink);
    // Stops a running single-shot loop; true when it did (and should be resumed).
    QCoro::Task<bool> _pauseHandshake();
    QCoro::Task<> _resumeHandshake(bool paused);
    std::vector<ReferenceLayerRecord> _referenceLayers(const std::vector<ReferenceLayerRecord>& received) const;
    ReferenceLayerRecord _defaultReferenceLayer(int layerId) const;

    ConnectingNotifier _connectingNotifier;
    SensorStateNotifier _stateNotifier;
    SensorInformationNotifier _informationNotifier;
    MeasurementDataNotifier _measurementNotifier;
    AreaDataNotifier _areaNotifier;
    ReferenceAreaNotifier _referenceAreaNotifier;
    ReferenceParameterNotifier _referenceParameterNotifier;
    RegionParameterNotifier _regionParamNotifier;
    SensorParameterNotifier _parameterNotifier;

    std::unique_ptr<TcpConnector> _tcpConnector;
    std::unique_ptr<BleConnector> _bleConnector;
    CommType _commType = CommType::ethernet;
    std::unique_ptr<VntProtocol> _protocol;
    std::unique_ptr<ResponseHandler> _responseHandler;
    std::unique_ptr<MeasurementMonitoringTask> _measurementMonitoringTask;
    BluetoothPasswordStep _passwordStep;

    MeasurementType _handshakeType = MeasurementType::distanceIntensity;
    int _handshakeLayerId = 0;
    int _handshakeGrouping = 0;
    bool _isHandshakeRunning = false;
    bool _isReauthenticating = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace qor
