/*
 * Polls the response handler for the replies of a running scan stream and turns what it sees into
 * listener calls and the area-state flag. The loop in run ends when stop sets the stop flag or
 * when replies fail to come, and stop watches isRunning to learn that it has ended. The object may
 * be destroyed during a wait, so the coroutines hold their own copy of the shared alive flag and
 * touch no member once it reads false.
 */
#include "VntLib/Controller/MeasurementMonitoringTask.h"

#include "VntLib/Connection/SteadySleep.h"

#include <stdexcept>

#include <QCoroTimer>

namespace qor {

using namespace std::chrono_literals;

MeasurementMonitoringTask::MeasurementMonitoringTask(ResponseHandler& responseHandler,
                                                     MeasurementDataNotifier& measurementNotifier,
                                                     SensorInformationNotifier& informationNotifier)
    : _responseHandler(responseHandler),
      _measurementNotifier(measurementNotifier),
      _informationNotifier(informationNotifier) {}

MeasurementMonitoringTask::~MeasurementMonitoringTask() {
    *_alive = false;
    // A loop waiting for its next poll ends now, while its frame can still be freed; the event
    // loop that would have woken it may already have stopped.
    _pause.wake();
}

QCoro::Task<> MeasurementMonitoringTask::run(std::string header, int maxCount) {
    if (isRunning) throw std::logic_error("Multiple execution of tasks is prohibited.");
    const auto alive = _alive;
    isRunning = true;
    isStopRequested = false;
    _responseHandler.setWaitingHeader(header);
    _lastTimestamp = 0;
    _repeatCount = 0;
    int missedPolls = 0;
    bool firstReply = true;

    while (!isStopRequested) {
        co_await _pause.wait(10ms);
        if (!*alive) co_return;
        const auto [state, status] = _responseHandler.checkReceived(header);
        if (state == ReceiveStatusType::received) {
            // The first reply is exempt: if the first two replies both carry an error status, the
            // listeners are called once, for the second.
            if (status != "00" && !firstReply) {
                for (const auto& listener : receiveErrorListeners) listener();
                if (!*alive) co_return;
            }
            _responseHandler.setWaitingHeader(header);
            _updateAreaState();
            firstReply = false;
            missedPolls = 0;
        } else if (state == ReceiveStatusType::unreceived) {
            // Only polls missed in a row count, as a reply resets the number. With maxCount 500
            // the loop ends after about 5 seconds of silence.
            if (++missedPolls >= maxCount) {
                _endByTimeout(header);
                co_return;
            }
        } else {
            _endByTimeout(header);
            co_return;
        }
    }
    _responseHandler.removeWaitingHeader(header);
    isRunning = false;
}

QCoro::Task<bool> MeasurementMonitoringTask::stop() {
    const auto alive = _alive;
    isStopRequested = true;
    for (int check = 0; check < kStopCheckCount; ++check) {
        co_await SteadySleep::sleepFor(10ms);
        if (!*alive) co_return true;
        if (!isRunning) co_return true;
    }
    co_return false;
}

void MeasurementMonitoringTask::notifyTimeout() {
    for (const auto& listener : timeoutListeners) listener();
}

void MeasurementMonitoringTask::_endByTimeout(const std::string& header) {
    _responseHandler.removeWaitingHeader(header);
    const auto alive = _alive;
    notifyTimeout();
    // Dropped only after the listeners return, so during their calls the loop still counts as
    // running.
    if (*alive) isRunning = false;
}

void MeasurementMonitoringTask::_updateAreaState() {
    const auto information = _informationNotifier.value();
    const MeasurementData& scan = _measurementNotifier.value();
    auto& flag = _measurementNotifier.areaStateUnknown();
    if (information && information->maxInputs() >= 1 && scan.areaNumber == 0) {
        flag.set(true);
        return;
    }
    if (scan.timestamp != _lastTimestamp) {
        flag.set(false);
        _lastTimestamp = scan.timestamp;
        // The count is tested before it grows: six repeats raise it to 6, and the seventh finds 6
        // > 5 and sets the flag.
        _repeatCount = 0;
    } else if (_repeatCount > kMaxTimestampRepeats) {
        flag.set(true);
    } else {
        ++_repeatCount;
    }
}

}  // namespace qor
