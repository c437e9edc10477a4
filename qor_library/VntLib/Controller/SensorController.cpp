/*
 * Drives one sensor over Ethernet or Bluetooth: it owns both connectors, the protocol, the
 * response handler and the monitoring task, and turns operations into command texts. The exchanges
 * go through _sendAndReceive, which sends, waits, retries and repeats the password step when the
 * sensor answers "33"; an empty status stands for no usable reply. What a reply contains arrives
 * through the notifiers and the handler's public fields, which are read after the exchange. A wait
 * can outlive the controller, so the shared _alive flag, copied before the wait and read after it,
 * tells a resumed method to stop.
 */
#include "VntLib/Controller/SensorController.h"

#include "VntLib/Connection/SteadySleep.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include <QCoroTimer>

#include "Common/IndexOutOfRangeError.h"
#include "VntLib/Controller/AreaCommand/ARParser.h"
#include "VntLib/Controller/DetachedTask.h"
#include "VntLib/Controller/ReplyWaiter.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace qor {

using namespace std::chrono_literals;

namespace {

constexpr const char* kSuccess = "00";
constexpr const char* kUnauthenticated = "33";

std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    if (text.size() < 2) text.insert(text.begin(), 2 - text.size(), '0');
    return text;
}

// Fills with zeros up to the width but does not cut: at width 4, 255 gives "00ff" and 70000 gives
// "11170".
std::string hexPadded(int value, std::size_t width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(value));
    std::string text(buffer);
    if (text.size() < width) text.insert(text.begin(), width - text.size(), '0');
    return text;
}

void report(const SensorController::StatusCallback& callback, const std::string& status) {
    if (callback) callback(status);
}

}  // namespace

SensorController::SensorController() : SensorController(Options{}) {}

// The key source is copied out of the options in the initialiser list, before the body moves them
// on.
SensorController::SensorController(Options options)
    : _informationNotifier(std::make_shared<VntInformation>()), _passwordStep(options.bleKeySource) {
    initialize(std::move(options));
}

SensorController::~SensorController() {
    // Requests still waiting for a reply end with "no reply" when they next
    // wake, without touching this controller or calling back.
    *_alive = false;
    // The monitoring task goes first: it refers to the handler.
    _measurementMonitoringTask.reset();
    _responseHandler.reset();
    _protocol.reset();
}

// Builds the parts in the order of their references: connectors, the protocol over them, the
// handler over the protocol, the monitoring task over the handler. setCommType writes to the
// protocol, so it cannot come earlier.
void SensorController::initialize(Options options) {
    _tcpConnector = std::make_unique<TcpConnector>(_connectingNotifier, options.tcpPort);
    _bleConnector = std::make_unique<BleConnector>(_connectingNotifier, std::move(options.bleClient));
    _protocol = std::make_unique<VntProtocol>(*_tcpConnector, *_bleConnector);
    setCommType(CommType::ethernet);
    _responseHandler =
        std::make_unique<ResponseHandler>(*_protocol, _stateNotifier, _informationNotifier, _measurementNotifier,
                                          _referenceParameterNotifier, _regionParamNotifier, _parameterNotifier);
    _measurementMonitoringTask =
        std::make_unique<MeasurementMonitoringTask>(*_responseHandler, _measurementNotifier, _informationNotifier);
}

// --- links ------------------------------------------------------------------------

void SensorController::setCommType(CommType type) {
    // The two copies must agree: _timing reads this one, while _sendAndReceive chooses its way of
    // sending from the protocol's.
    _commType = type;
    _protocol->setCommType(type);
}

// Selects the link before connecting, so it stays selected even when the connection fails. An
// exception from the TCP connector becomes false; one from the Bluetooth connector goes on to the
// caller.
QCoro::Task<bool> SensorController::connect(std::string address, CommType commType) {
    setCommType(commType);
    if (commType == CommType::ethernet) {
        _tcpConnector->setHostname(QString::fromStdString(address));
        try {
            co_return co_await _tcpConnector->connect();
        } catch (const std::exception&) {
            co_return false;
        }
    }
    _bleConnector->setDeviceId(address);
    co_return co_await _bleConnector->connect();
}

QCoro::Task<> SensorController::disconnect() {
    const auto alive = _alive;
    // The sensor is put back into protection mode while the link is still up, because the command
    // could not be sent after the disconnect.
    if (_connectingNotifier.value() && _stateNotifier.value() == SensorState::noProtectionMode) {
        co_await toProtectionMode();
        if (!*alive) co_return;
    }
    if (_commType == CommType::ethernet) {
        co_await _tcpConnector->disconnect();
    } else {
        co_await _bleConnector->disconnect();
    }
    if (!*alive) co_return;
    // Stopping comes before clearing the list, since a loop still running could put its header
    // back. The same stop flag also ends the handshake loop.
    co_await _measurementMonitoringTask->stop();
    if (!*alive) co_return;
    _responseHandler->clearWaitingHeader();
    _measurementNotifier.clear();
}

// Goes on only when the sensor accepts "#RB"; the link is then closed and, if wanted, opened again
// after waitTime. On Bluetooth the stored password must be proven again, so the result there is
// that of the password step, on Ethernet that of the connect.
QCoro::Task<bool> SensorController::reboot(bool reconnect, std::chrono::milliseconds waitTime) {
    const auto alive = _alive;
    const std::string status = co_await _sendAndReceive("#RB");
    if (!*alive || status != kSuccess) co_return false;
    co_await disconnect();
    if (!*alive) co_return false;
    if (!reconnect) co_return true;
    co_await SteadySleep::sleepFor(waitTime);
    if (!*alive) co_return false;
    if (_commType == CommType::bluetooth) {
        if (!co_await _bleConnector->connect()) co_return false;
        if (!*alive) co_return false;
        co_return co_await authenticateBluetooth(std::nullopt);
    }
    try {
        co_return co_await _tcpConnector->connect();
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<bool> SensorController::isSupportBle() { return _bleConnector->isSupportBluetooth(); }

QCoro::Task<std::vector<BleDevice>> SensorController::scanDevices() { return _bleConnector->scanDevices(); }

QCoro::Task<bool> SensorController::isBluetoothOn() { return _bleConnector->isBluetoothOn(); }

void SensorController::addReceiveErrorStatus(std::function<void()> callback) {
    _measurementMonitoringTask->receiveErrorListeners.push_back(std::move(callback));
}

void SensorController::addMeasurementTimeoutHandler(std::function<void()> callback) {
    _measurementMonitoringTask->timeoutListeners.push_back(std::move(callback));
}

// Never gives null: without held information it gives a default one, so callers use the result
// unchecked. The shared pointer also keeps the object alive across a wait, even if the notifier
// takes a newer one meanwhile.
std::shared_ptr<const VntInformation> SensorController::_info() const {
    auto information = _informationNotifier.value();
    if (!information) return std::make_shared<const VntInformation>();
    return information;
}

// --- exchange ---------------------------------------------------------------------

ReplyTiming SensorController::_timing(const std::string& header, const SendOptions& options) const {
    // Starts from the timing for this link and header; an option that is set replaces just its own
    // field, so a request with only waitTime keeps the usual interval and poll count.
    ReplyTiming timing = replyTiming(_commType, header);
    if (options.waitTime) timing.waitTime = *options.waitTime;
    if (options.checkInterval) timing.checkInterval = *options.checkInterval;
    if (options.maxCheckCount) timing.maxCheckCount = *options.maxCheckCount;
    return timing;
}

// Gives the status code of the reply, or "" when sending failed, the wait was cancelled,
// authentication failed or the attempts ran out. A missing or damaged reply uses up an attempt:
// with maxRetryCount 2 the command goes out up to three times. An error status other than "33" is
// an answer and is returned without a retry.
QCoro::Task<std::string> SensorController::_sendAndReceive(std::string header, SendOptions options) {
    const auto alive = _alive;
    const ReplyTiming timing = _timing(header, options);
    const std::string command = header + options.request;
    int reauthentications = 0;
    // The attempt is counted at the end of the body, not here, so that the repeat after a password
    // step costs none.
    for (int attempt = 0; attempt <= options.maxRetryCount;) {
        // A Bluetooth write is awaited, so that a failed write ends the
        // exchange at once; the entry waits before the write can bring a reply.
        const bool bluetooth = _protocol->commType() == CommType::bluetooth;
        bool sent = false;
        if (bluetooth) {
            _responseHandler->setWaitingHeader(header);
            sent = co_await _bleConnector->sendAndWait(VntProtocol::frameCommand(command));
            if (!*alive) co_return std::string();
            if (!sent) _responseHandler->removeWaitingHeader(header);
        } else {
            // Nothing is awaited between this call and waitForReply, so the header can be
            // registered there and still be in place before a reply is handled.
            sent = _protocol->sendCommand(command);
        }
        if (!sent) {
            std::printf("send error\n");
            std::fflush(stdout);
            co_return std::string();
        }
        const auto [state, status] = co_await ReplyWaiter::waitForReply(*_responseHandler, *_protocol, header, timing,
                                                                        bluetooth, options.cancelled, alive);
        if (!*alive) co_return std::string();
        // A stop ends the request without another attempt, but a reply that did arrive is still
        // used.
        if (options.cancelled && options.cancelled() && state == ReceiveStatusType::unreceived) {
            co_return std::string();
        }
        if (state == ReceiveStatusType::received) {
            if (status != kUnauthenticated) {
                _protocol->clearBuffer();
                co_return status;
            }
            // loadStatus can send "#sIN" as the first command of the password step. Answering its
            // "33" with another step would nest them, also when the step was called directly and
            // _isReauthenticating is not set.
            if (header == "#PS" || header == "#sIN") co_return std::string();
            // No nested password step, and only a few per request.
            if (_isReauthenticating || reauthentications >= kMaxReauthentications) co_return std::string();
            ++reauthentications;
            // While this is set, _pauseHandshake does nothing, and a "33" to the step's own
            // commands ends them instead of starting another step.
            _isReauthenticating = true;
            bool authenticated = false;
            for (int i = 0; i < kPasswordStepAttempts && !authenticated; ++i) {
                authenticated = co_await authenticateBluetooth(std::nullopt);
                if (!*alive) co_return std::string();
            }
            _isReauthenticating = false;
            if (!authenticated) co_return std::string();
            continue;  // the same attempt again
        }
        if (state == ReceiveStatusType::crcError) _protocol->clearBuffer();
        ++attempt;
    }
    co_return std::string();
}

QCoro::Task<bool> SensorController::_sendAndReceiveThenInvokeCallback(std::string header, StatusCallback callback,
                                                                      SendOptions options) {
    const auto alive = _alive;
    const std::string status = co_await _sendAndReceive(std::move(header), std::move(options));
    if (!*alive) co_return false;
    report(callback, status);
    co_return _checkResponseStatus(status);
}

QCoro::Task<bool> SensorController::_simpleCommand(std::string header, std::string request, StatusCallback callback) {
    SendOptions options;
    options.request = std::move(request);
    co_return co_await _sendAndReceiveThenInvokeCallback(std::move(header), std::move(callback), std::move(options));
}

// --- status and information --------------------------------------------------------

QCoro::Task<bool> SensorController::_pauseHandshake() {
    // A password step run from inside a request (a "33" reply, possibly to the
    // loop's own single shot) must not wait for the loop to end: the loop may
    // be the one waiting for it.
    if (_isReauthenticating) co_return false;
    // Pauses only a loop that has not been told to stop: one already ending must not be started
    // again by the caller, which would undo that stop. True obliges the caller to call
    // _resumeHandshake.
    if (!_isHandshakeRunning || _measurementMonitoringTask->isStopRequested) co_return false;
    co_await stopAcquisition();
    co_return true;
}

QCoro::Task<> SensorController::_resumeHandshake(bool paused) {
    if (paused) co_await startHandshakeAcquisition(_handshakeType, _handshakeGrouping, _handshakeLayerId);
}

// Pauses a running handshake loop so that its shots and this read do not overlap, and starts it
// again whether or not the read succeeded. The held information decides between the two status
// commands.
QCoro::Task<bool> SensorController::loadStatus(StatusCallback callback) {
    const auto alive = _alive;
    const bool paused = co_await _pauseHandshake();
    if (!*alive) co_return false;
    const std::string header = _info()->supportsBluetooth() ? "#sIN" : "#IN";
    const bool result = co_await _simpleCommand(header, {}, std::move(callback));
    if (!*alive) co_return false;
    co_await _resumeHandshake(paused);
    co_return result;
}

QCoro::Task<bool> SensorController::loadInformation() {
    const auto alive = _alive;
    const bool paused = co_await _pauseHandshake();
    if (!*alive) co_return false;
    const bool result = co_await _simpleCommand("#IN", {}, {});
    if (!*alive) co_return false;
    co_await _resumeHandshake(paused);
    co_return result;
}

QCoro::Task<bool> SensorController::toProtectionMode() { return _simpleCommand("#PE", {}, {}); }

QCoro::Task<bool> SensorController::toNoProtectionMode() { return _simpleCommand("#PD", {}, {}); }

// Builds a flag and two decimal digits for the input, a flag and four hexadecimal digits for the
// output, and a fault digit. Input 5 and output 255 without fault give "105" + "100ff" + "0"; an
// absent value is all zeros. An input above 99 or an output above 65535 would lengthen its field
// and shift the rest.
QCoro::Task<bool> SensorController::simulation(std::optional<int> inputValue, std::optional<int> outputValue,
                                               bool toFaultState) {
    std::string request = inputValue ? "1" + twoDigits(*inputValue) : "000";
    request += outputValue ? "1" + hexPadded(*outputValue, 4) : "00000";
    request += toFaultState ? "1" : "0";
    return _simpleCommand("#SM", std::move(request), {});
}

// --- sensor parameters -------------------------------------------------------------

QCoro::Task<bool> SensorController::loadParameterList(StatusCallback callback) {
    return _simpleCommand("#CL", {}, std::move(callback));
}

// Reads one parameter per step, so the caller sets the pace by asking for the next. An error
// status is passed on and the reading continues; a missing reply ends it with a time-out result
// and no yield.
QCoro::AsyncGenerator<bool> SensorController::readParameters(std::vector<std::string> names,
                                                             Sink<CRResult> resultSink) {
    const auto alive = _alive;
    for (const auto& name : names) {
        SendOptions options;
        options.request = name;
        const std::string status = co_await _sendAndReceive("#CR", std::move(options));
        if (!*alive) co_return;
        if (status.empty()) {
            if (resultSink) resultSink(CRResult{name, true, false});
            co_return;
        }
        if (resultSink) resultSink(CRResult{name, false, status != kSuccess});
        co_yield status == kSuccess;
    }
}

QCoro::Task<bool> SensorController::writeParameter(ParameterDetail detail, StatusCallback callback) {
    return _simpleCommand("#CW", detail.getStr(), std::move(callback));
}

// --- reference area ----------------------------------------------------------------

QCoro::Task<bool> SensorController::loadReferenceParameterList(StatusCallback callback) {
    return _simpleCommand("#ZL", {}, std::move(callback));
}

QCoro::Task<bool> SensorController::readReferenceParameter(std::string name, StatusCallback callback) {
    return _simpleCommand("#ZR", "," + name, std::move(callback));
}

QCoro::Task<bool> SensorController::writeReferenceParameter(ParameterDetail detail, StatusCallback callback) {
    return _simpleCommand("#ZW", "," + detail.getStr(), std::move(callback));
}

QCoro::Task<bool> SensorController::generateReferenceArea(StatusCallback callback) {
    return _simpleCommand("#YS", {}, std::move(callback));
}

ReferenceLayerRecord SensorController::_defaultReferenceLayer(int layerId) const {
    const auto information = _info();
    return ReferenceLayerRecord::empty(layerId, information->areaLastStep() - information->areaFirstStep() + 1);
}

// Completes a partial read to one record per layer id, in order. An id takes the record just
// received, else the one the notifier holds, else an empty default: with three layers and only
// layer 1 received, 0 and 2 keep what was held. Received records with other ids are dropped.
std::vector<ReferenceLayerRecord> SensorController::_referenceLayers(
    const std::vector<ReferenceLayerRecord>& received) const {
    const int layerCount = _info()->numberOfLayers();
    std::vector<ReferenceLayerRecord> layers;
    for (int id = 0; id < layerCount; ++id) {
        const auto it = std::find_if(received.begin(), received.end(),
                                     [id](const ReferenceLayerRecord& layer) { return layer.id() == id; });
        if (it != received.end()) {
            layers.push_back(*it);
            continue;
        }
        const auto& current = _referenceAreaNotifier.area().layers;
        const auto held = std::find_if(current.begin(), current.end(),
                                       [id](const ReferenceLayerRecord& layer) { return layer.id() == id; });
        layers.push_back(held != current.end() ? *held : _defaultReferenceLayer(id));
    }
    return layers;
}

// Collects the layers and publishes them once, after the last yield. A missing reply, or a caller
// that stops asking before the end, therefore leaves the notifier as it was.
QCoro::AsyncGenerator<bool> SensorController::readReferenceAreas(std::vector<int> layerIds,
                                                                 std::function<void(int, bool)> resultCallback,
                                                                 std::function<void()> timeoutCallback) {
    const auto alive = _alive;
    std::vector<ReferenceLayerRecord> received;
    for (const int layerId : layerIds) {
        SendOptions options;
        options.request = std::to_string(layerId);
        options.waitTime = 10ms;
        const std::string status = co_await _sendAndReceive("#YR", std::move(options));
        if (!*alive) co_return;
        if (status.empty()) {
            if (timeoutCallback) timeoutCallback();
            co_return;
        }
        // Taken out and reset, so that this layer is not counted again if the next reply brings
        // none.
        if (_responseHandler->referenceLayerRecord) {
            received.push_back(std::move(*_responseHandler->referenceLayerRecord));
            _responseHandler->referenceLayerRecord.reset();
        }
        if (resultCallback) resultCallback(layerId, status != kSuccess);
        co_yield status == kSuccess;
    }
    _referenceAreaNotifier.update(_referenceLayers(received));
}

// Publishes the one layer at once, together with what is held for the others, but only on "00";
// with another status the notifier is not updated.
QCoro::Task<bool> SensorController::readSingleReferenceArea(int layerId, StatusCallback callback) {
    const auto alive = _alive;
    SendOptions options;
    options.request = std::to_string(layerId);
    options.waitTime = 10ms;
    const std::string status = co_await _sendAndReceive("#YR", std::move(options));
    if (!*alive) co_return false;
    report(callback, status);
    if (status != kSuccess) co_return false;
    std::vector<ReferenceLayerRecord> received;
    if (_responseHandler->referenceLayerRecord) {
        // The parsed layer stands for the requested one.
        received.emplace_back(layerId, _responseHandler->referenceLayerRecord->ranges());
    }
    _referenceAreaNotifier.update(_referenceLayers(received));
    _responseHandler->referenceLayerRecord.reset();
    co_return true;
}

QCoro::Task<bool> SensorController::writeReferenceArea(ReferenceLayerRecord layer, StatusCallback callback) {
    return _simpleCommand("#YW", layer.toCommand(), std::move(callback));
}

// --- region parameters ---------------------------------------------------------------

QCoro::Task<bool> SensorController::loadRegionParameterList(StatusCallback callback) {
    return _simpleCommand("#cHL", {}, std::move(callback));
}

QCoro::Task<bool> SensorController::readRegionParameter(RegionParameterRecord record, StatusCallback callback) {
    // Area 3, region 1 and the names A and B give "031,A,B": the area is padded to two digits, the
    // region is not.
    std::string request = twoDigits(record.areaIndex) + std::to_string(record.regionIndex);
    for (const auto& name : record.parameters.keys()) {
        request += ',';
        request += name;
    }
    return _simpleCommand("#cHR", std::move(request), std::move(callback));
}

QCoro::Task<bool> SensorController::writeRegionParameter(RegionParameterRecord record, StatusCallback callback) {
    std::string request = twoDigits(record.areaIndex) + std::to_string(record.regionIndex);
    for (const auto& detail : record.parameters.values()) {
        request += ',';
        request += detail.getStr();
    }
    return _simpleCommand("#cHW", std::move(request), std::move(callback));
}

// --- Bluetooth password ------------------------------------------------------------------

QCoro::Task<bool> SensorController::authenticateBluetooth(std::optional<std::string> password,
                                                          StatusCallback callback) {
    BluetoothPasswordStep::Sensor sensor;
    sensor.loadStatus = [this](BluetoothPasswordStep::StatusCallback cb) { return loadStatus(std::move(cb)); };
    sensor.information = [this] { return *_info(); };
    // This lambda is itself a coroutine and reads its captures through the closure, so the closure
    // must outlive it. The step keeps its Sensor by value in its own frame, which ensures that.
    sensor.sendAndReceive = [this](std::string command, ReplyTiming timing,
                                   BluetoothPasswordStep::StatusCallback cb) -> QCoro::Task<std::string> {
        const auto alive = _alive;
        const std::string header = "#PA";
        SendOptions options;
        // _sendAndReceive puts the header in front again, so it is cut off here; otherwise "#PA"
        // would go out twice.
        options.request = command.rfind(header, 0) == 0 ? command.substr(header.size()) : command;
        options.waitTime = timing.waitTime;
        options.checkInterval = timing.checkInterval;
        options.maxCheckCount = timing.maxCheckCount;
        const std::string status = co_await _sendAndReceive(header, std::move(options));
        if (!*alive) co_return std::string();
        if (cb) cb(status);
        co_return status;
    };
    co_return co_await _passwordStep.authenticateBluetooth(std::move(sensor), std::move(password), std::move(callback));
}

// --- areas ------------------------------------------------------------------------------------

QCoro::AsyncGenerator<bool> SensorController::readAreas(Sink<ARResult> resultSink) {
    const auto alive = _alive;
    const auto information = _info();
    const bool multi = information->supportsMultiLayer();
    const int offArea = information->hasLaserOffArea() ? 1 : 0;
    const int maxAreas = information->maxAreas();
    const int layerCount = information->numberOfLayers();
    const int regionCount = information->maxRegions();
    const std::string header = multi ? "#cAR" : "#AR";
    auto& texts = _responseHandler->areaReadTexts;
    // Texts left by an earlier read that ended early must not join this one.
    texts.clear();

    // A layer count of 0 or less makes this 0, so the divisions by layerCount below are not
    // reached.
    const long long slotCount = static_cast<long long>(std::max(layerCount, 0)) * std::max(maxAreas - offArea, 0);
    for (long long slot = 0; slot < slotCount; ++slot) {
        // Layers change fastest: with offArea 1 and 3 layers, slot 4 is area 1 + 4 / 3 = 2 and
        // layer 4 % 3 = 1.
        const int area = offArea + static_cast<int>(slot / layerCount);
        const int layer = multi ? static_cast<int>(slot % layerCount) : 0;
        std::set<int> failed;
        for (int region = 0; region < regionCount; ++region) {
            SendOptions options;
            options.request = ARParser::readAddress(area, multi ? std::optional<int>(layer) : std::nullopt, region);
            const std::string status = co_await _sendAndReceive(header, std::move(options));
            if (!*alive) co_return;
            if (status.empty()) {
                texts.clear();
                ARResult result;
                result.isTimeout = true;
                result.layer = LayerRecord(layer, std::vector<RegionPtr>{});
                result.areaNumber = area;
                if (resultSink) resultSink(result);
                co_return;
            }
            if (status != kSuccess) failed.insert(region);
            co_yield status == kSuccess;
        }

        std::optional<LayerRecord> slotLayer;
        if (!texts.empty()) {
            const auto groups = ARParser::layersParse(texts, *information, layer);
            if (groups.front().result) {
                slotLayer = groups.front().record;
            } else {
                // The layer is dropped whole, so every one of its regions failed.
                for (const auto& region : groups.front().record.readOnlyRegions()) failed.insert(region->id());
                for (int k = 0; k < regionCount; ++k) failed.insert(k);
            }
            texts.clear();
        }
        std::vector<RegionPtr> regions = slotLayer ? slotLayer->readOnlyRegions() : std::vector<RegionPtr>{};
        const int layerId = slotLayer ? slotLayer->id() : layer;
        // Fills gaps with empty regions so that the layer has an entry for each id. With 0 and 2
        // present out of 4, 1 goes in at position 1 and 3 at the end; the minimum keeps the
        // position inside the list.
        if (static_cast<int>(regions.size()) != regionCount) {
            for (int k = 0; k < regionCount; ++k) {
                const bool present = std::any_of(regions.begin(), regions.end(),
                                                 [k](const RegionPtr& r) { return r->id() == k; });
                if (present) continue;
                const auto at = std::min<std::size_t>(static_cast<std::size_t>(k), regions.size());
                regions.insert(regions.begin() + static_cast<std::ptrdiff_t>(at), RegionPolygonRecord::empty(k));
            }
        }
        ARResult result;
        result.failedRegions = std::move(failed);
        result.layer = LayerRecord(layerId, regions);
        result.areaNumber = area;
        if (resultSink) resultSink(result);
    }
}

// Not a coroutine itself: the texts are built and checked during the call, and only the returned
// generator sends. A layer that is too short is thus refused at the call, not at the generator's
// first step.
QCoro::AsyncGenerator<bool> SensorController::writeAreas(std::vector<std::pair<int, LayerRecord>> layers,
                                                         Sink<AWResult> resultSink) {
    const auto information = _info();
    const bool multi = information->supportsMultiLayer();
    const int resolution = information->rangeResolution();
    const int regionCount = information->maxRegions();
    // Every text is built before anything goes out: a layer that is too short
    // is refused here, and a region that cannot be written stops the whole
    // write, so no partial set reaches the sensor.
    std::vector<std::vector<std::optional<std::string>>> commands;
    commands.reserve(layers.size());
    for (const auto& [area, layer] : layers) {
        commands.push_back(ARParser::layerMerge(area, layer, resolution, multi));
        for (int j = 0; j < regionCount; ++j) IndexOutOfRangeError::check(j, commands.back().size());
    }
    // Information beyond its limits is held for display, but areas written
    // with held values (a resolution, a region count) would not be the areas
    // drawn: nothing is written then.
    const auto outOfLimits = information->keysOutOfLimits();
    if (!outOfLimits.empty()) {
        std::printf("sensor information out of limits, areas not written:");
        for (const auto& key : outOfLimits) std::printf(" %s", key.c_str());
        std::printf("\n");
        std::fflush(stdout);
        // Emptying the texts sends _writeAreas down its refusal path, which reports the regions as
        // failed and sends nothing.
        for (auto& texts : commands) {
            for (auto& text : texts) text.reset();
        }
    }
    return _writeAreas(std::move(layers), std::move(commands), regionCount, multi ? "#cAW" : "#AW",
                       std::move(resultSink));
}

// commands[i][j] is the text of region j of layers[i], so both vectors need the same length and
// each inner one at least regionCount entries. The parameters are taken by value because the
// generator runs on after writeAreas has returned.
QCoro::AsyncGenerator<bool> SensorController::_writeAreas(std::vector<std::pair<int, LayerRecord>> layers,
                                                          std::vector<std::vector<std::optional<std::string>>> commands,
                                                          int regionCount, std::string header,
                                                          Sink<AWResult> resultSink) {
    const auto alive = _alive;
    bool refused = false;
    for (const auto& texts : commands) {
        for (int j = 0; j < regionCount; ++j) {
            if (!texts[static_cast<std::size_t>(j)]) refused = true;
        }
    }
    // One region without a text refuses the whole set. The caller still gets one false per region
    // and one result per layer, but failedRegions names only the regions whose text is missing.
    if (refused) {
        for (std::size_t i = 0; i < layers.size(); ++i) {
            AWResult result;
            result.areaNumber = layers[i].first;
            result.layerId = layers[i].second.id();
            for (int j = 0; j < regionCount; ++j) {
                if (!commands[i][static_cast<std::size_t>(j)]) result.failedRegions.insert(j);
            }
            for (int j = 0; j < regionCount; ++j) co_yield false;
            if (resultSink) resultSink(result);
        }
        co_return;
    }

    for (std::size_t i = 0; i < layers.size(); ++i) {
        const int area = layers[i].first;
        const int layerId = layers[i].second.id();
        std::set<int> failed;
        for (int j = 0; j < regionCount; ++j) {
            SendOptions options;
            options.request = *commands[i][static_cast<std::size_t>(j)];
            const std::string status = co_await _sendAndReceive(header, std::move(options));
            if (!*alive) co_return;
            // A missing reply ends the write: the remaining texts are not sent, and this layer's
            // result says time-out instead of listing failed regions.
            if (status.empty()) {
                AWResult result;
                result.isTimeout = true;
                result.areaNumber = area;
                result.layerId = layerId;
                if (resultSink) resultSink(result);
                co_return;
            }
            if (status != kSuccess) failed.insert(j);
            co_yield status == kSuccess;
        }
        AWResult result;
        result.failedRegions = std::move(failed);
        result.areaNumber = area;
        result.layerId = layerId;
        if (resultSink) resultSink(result);
    }
}

QCoro::Task<std::optional<bool>> SensorController::commitArea() {
    const std::string status = co_await _sendAndReceive("#AC");
    if (status.empty()) co_return std::nullopt;
    co_return status == kSuccess;
}

QCoro::Task<std::optional<std::set<FailedArea>>> SensorController::checkFailureArea() {
    co_return (co_await checkFailureAreaReply()).areas;
}

// Gives a default reply when the sensor is silent, a reply without areas when the flags do not fit
// the expected count, and otherwise the set of failed area and layer pairs. An error status puts
// each pair into the set.
QCoro::Task<SensorController::FailureAreaReply> SensorController::checkFailureAreaReply() {
    const auto information = _info();
    const bool multi = information->supportsMultiLayer();
    const std::string status = co_await _sendAndReceive(multi ? "#cAF" : "#AF");
    if (status.empty()) co_return FailureAreaReply{};

    const int offArea = information->hasLaserOffArea() ? 1 : 0;
    const int maxAreas = information->maxAreas();
    const int layerCount = information->numberOfLayers();
    const int regionCount = information->maxRegions();
    const long long a = std::max(maxAreas - offArea, 0);
    const long long b = multi ? std::max(layerCount, 0) : 1;

    std::set<FailedArea> failed;
    if (status != kSuccess) {
        for (int area = offArea; area < maxAreas; ++area) {
            for (int layer = 0; layer < b; ++layer) failed.insert({area, layer});
        }
        co_return FailureAreaReply{true, std::move(failed)};
    }
    // No alive check is needed before using the handler: a controller gone during the wait gives
    // "", which has already returned above, and nothing is awaited after that.
    const auto& flags = _responseHandler->regionOkFlags;
    // With 8 areas, one of them the off area, 3 layers and 4 regions, 7 * 3 * 4 = 84 flags are
    // needed. Another size would shift the groups, so no area is named then.
    if (regionCount <= 0 || static_cast<long long>(flags.size()) != a * b * regionCount) {
        co_return FailureAreaReply{true, std::nullopt};
    }
    for (long long group = 0; group < a * b; ++group) {
        const auto begin = flags.begin() + static_cast<std::ptrdiff_t>(group * regionCount);
        // A group holds the flags of one layer and fails when one of them is false. With 3 layers,
        // group 5 is layer 2 of the second area counted.
        if (std::find(begin, begin + regionCount, false) == begin + regionCount) continue;
        // Groups follow the sensor's layer count, as the reply lays them out.
        const int area = offArea + static_cast<int>(group / std::max(layerCount, 1));
        const int layer = static_cast<int>(group % std::max(layerCount, 1));
        failed.insert({area, layer});
    }
    co_return FailureAreaReply{true, std::move(failed)};
}

// --- measurement ----------------------------------------------------------------------------

int SensorController::scanPeriodMs(int motorSpeed) {
    // Keeps the division below from meeting zero; 25 ms is also what a speed of 2400 gives. Speeds
    // above 60000 divide to 0, which the maximum lifts to 1.
    if (motorSpeed < 1) return 25;
    return std::max(1, 60000 / motorSpeed);
}

std::string SensorController::measurementHeader(MeasurementType type, bool isMultiLayer) {
    switch (type) {
        case MeasurementType::distanceIntensity: return isMultiLayer ? "#cGT" : "#GT";
        case MeasurementType::distance: return isMultiLayer ? "#cGR" : "#GR";
        case MeasurementType::unknown: break;
    }
    return "#GR";
}

// Turns the longest accepted silence into polls of 10 ms: the time of the skipped scans plus a
// margin that is larger on Bluetooth. A speed of 2400 and a skip count of 1 on Ethernet give (1 *
// 25 + 5000) / 10 = 502. The wide type and the clamp keep a large skip count from overflowing the
// int, and at least one poll remains.
int SensorController::_calcMeasurementMaxCount() const {
    const auto information = _info();
    const long long period = scanPeriodMs(information->motorSpeed());
    const long long margin = _commType == CommType::ethernet ? 5000 : 10000;
    const long long count = (static_cast<long long>(information->scanSkipCount()) * period + margin) / 10;
    return static_cast<int>(std::clamp<long long>(count, 1, std::numeric_limits<int>::max()));
}

// With checkFirstScan the command gets a single attempt of 100 polls, about a second, and a
// missing or refused first reply gives false. Without it, true says only that the command was
// handed to the link. Either way the monitoring loop then watches the same header on its own.
QCoro::Task<bool> SensorController::startAcquisition(MeasurementType type, bool checkFirstScan) {
    const auto alive = _alive;
    const bool multi = _info()->supportsMultiLayer();
    const std::string header = measurementHeader(type, multi);
    const std::string request = multi ? "1100" : "1";
    if (checkFirstScan) {
        SendOptions options;
        options.request = request;
        options.maxCheckCount = 100;
        options.maxRetryCount = 0;
        options.waitTime = 10ms;
        options.checkInterval = 10ms;
        const std::string status = co_await _sendAndReceive(header, std::move(options));
        if (!*alive || status != kSuccess) co_return false;
    } else if (!_protocol->sendCommand(header + request)) {
        co_return false;
    }
    // Runs on its own; it reports through its listeners.
    DetachedTask::start(_measurementMonitoringTask->run(header, _calcMeasurementMaxCount()));
    co_return true;
}

// The handshake loop asks for each shot itself, so the stop flag is enough to end it. A stream
// goes on sending by itself and must be told with "#ST", whose status decides the result.
QCoro::Task<bool> SensorController::stopAcquisition() {
    const auto alive = _alive;
    if (_isHandshakeRunning) {
        _measurementMonitoringTask->isStopRequested = true;
        // There is no time limit here: the flag cancels the pending shot at its next poll, and the
        // loop then clears _isHandshakeRunning.
        while (_isHandshakeRunning) {
            co_await SteadySleep::sleepFor(10ms);
            if (!*alive) co_return false;
        }
        co_return true;
    }
    // The task runs up to its first wait before start returns, so the stop flag is already set
    // when "#ST" goes out; the watch for the loop's end continues alongside.
    DetachedTask::start(_measurementMonitoringTask->stop());
    _responseHandler->clearWaitingHeader();
    SendOptions options;
    options.maxCheckCount = 10;
    options.waitTime = 10ms;
    options.checkInterval = 10ms;
    const std::string status = co_await _sendAndReceive("#ST", std::move(options));
    if (!*alive || status != kSuccess) co_return false;
    // Two scan periods, 50 ms at a speed of 2400, give scans still under way time to arrive.
    co_await SteadySleep::sleepFor(std::chrono::milliseconds(2 * scanPeriodMs(_info()->motorSpeed())));
    co_return *alive;
}

QCoro::Task<bool> SensorController::startHandshakeAcquisition(MeasurementType type, int grouping, int layerId) {
    // Cleared before the loop starts, because the loop tests it first; a flag left from an earlier
    // stop would end it without a shot.
    _measurementMonitoringTask->isStopRequested = false;
    _handshakeType = type;
    _handshakeGrouping = grouping;
    _handshakeLayerId = layerId;
    DetachedTask::start(_handshakeLoop(type, grouping, layerId));
    co_return true;
}

// Asks for one shot after another until a stop, a time-out or an error status. The running flag
// drops only after the last shot is over, which is what stopAcquisition waits for.
QCoro::Task<> SensorController::_handshakeLoop(MeasurementType type, int grouping, int layerId) {
    // A second start ends here, and the running loop keeps the type, grouping and layer it was
    // started with.
    if (_isHandshakeRunning) co_return;
    const auto alive = _alive;
    _isHandshakeRunning = true;
    while (!_measurementMonitoringTask->isStopRequested) {
        const bool ok = co_await singleShotAcquisition(type, grouping, layerId, _calcMeasurementMaxCount());
        if (!*alive) co_return;
        if (!ok) break;
    }
    _isHandshakeRunning = false;
}

// False has three causes: a stop, a time-out or an error status. Only the time-out calls the
// listeners, and it sets the stop flag first, so they find the measurement already told to end.
QCoro::Task<bool> SensorController::singleShotAcquisition(MeasurementType type, int grouping, int layerId,
                                                          int maxCount) {
    const auto alive = _alive;
    SendOptions options;
    options.request = "0" + std::to_string(grouping) + "0" + std::to_string(layerId);
    options.maxCheckCount = maxCount;
    options.waitTime = 10ms;
    options.checkInterval = 10ms;
    // A stop ends the wait for the shot at the next poll.
    MeasurementMonitoringTask* task = _measurementMonitoringTask.get();
    // The alive flag is tested first because task is a plain pointer that is invalid once the
    // controller is gone. Both are captured by value, so the function does not reach through the
    // controller.
    options.cancelled = [alive, task] { return !*alive || task->isStopRequested; };
    const std::string status =
        co_await _sendAndReceive(measurementHeader(type, _info()->supportsMultiLayer()), std::move(options));
    if (!*alive) co_return false;
    if (status.empty() && _measurementMonitoringTask->isStopRequested) co_return false;  // stopped, not timed out
    if (status.empty()) {
        _measurementMonitoringTask->isStopRequested = true;
        _measurementMonitoringTask->notifyTimeout();
        co_return false;
    }
    co_return status == kSuccess;
}

}  // namespace qor
