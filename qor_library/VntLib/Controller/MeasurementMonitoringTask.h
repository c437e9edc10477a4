#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoroTask>

#include "VntLib/Connection/SteadySleep.h"
#include "VntLib/Data/Notifier/MeasurementDataNotifier.h"
#include "VntLib/Data/Notifier/SensorInformationNotifier.h"
#include "VntLib/Protocol/ResponseHandler.h"

namespace qor {

// Watches a running scan stream: polls every 10 ms for the next scan reply,
// tells its listeners when scans stop coming or come with an error status, and
// keeps the measurement holder's areaStateUnknown flag. Its stop flag is also
// the stop signal of the single-shot loop. Destroyed while the loop waits for
// its next poll, the loop is woken and ends there: nothing of it is left
// suspended once the event loop has stopped.
class MeasurementMonitoringTask {
public:
    static constexpr int kStopCheckCount = 500;
    // A timestamp repeated more often than this in a row marks the area state unknown.
    static constexpr int kMaxTimestampRepeats = 5;

    MeasurementMonitoringTask(ResponseHandler& responseHandler, MeasurementDataNotifier& measurementNotifier,
                              SensorInformationNotifier& informationNotifier);
    ~MeasurementMonitoringTask();
    MeasurementMonitoringTask(const MeasurementMonitoringTask&) = delete;
    MeasurementMonitoringTask& operator=(const MeasurementMonitoringTask&) = delete;

    // The poll loop over the stream's header. Throws std::logic_error
    // ("Multiple execution of tasks is prohibited.") when a loop already runs,
    // and then changes nothing. Started without being awaited.
    QCoro::Task<> run(std::string header, int maxCount);

    // Sets the stop flag, then checks every 10 ms, at most 500 times, whether
    // the loop has ended; false when it still runs after that.
    QCoro::Task<bool> stop();

    // Calls every time-out listener in order.
    void notifyTimeout();

    std::vector<std::function<void()>> timeoutListeners;
    std::vector<std::function<void()>> receiveErrorListeners;
    bool isStopRequested = false;
    bool isRunning = false;

private:
    void _updateAreaState();
    void _endByTimeout(const std::string& header);

    ResponseHandler& _responseHandler;
    MeasurementDataNotifier& _measurementNotifier;
    SensorInformationNotifier& _informationNotifier;
    std::int64_t _lastTimestamp = 0;
    int _repeatCount = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // The wait between two polls, ended early when the task is destroyed.
    SteadySleep::Interruptible _pause;
};

}  // namespace qor
