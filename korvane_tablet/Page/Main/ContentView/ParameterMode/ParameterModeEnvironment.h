#pragma once

#include <functional>
#include <utility>

#include "Common/Subscription.h"

namespace app {

class IParameterSensorService;
class SensorModelBase;

// What the parameter pages (sensor parameters, region parameters) read and
// drive outside themselves. The root page fills it from its state objects;
// tests fill it with their own. An operation left empty reads as false / none
// and changes nothing.
struct ParameterModeEnvironment {
    // The sensor service; required for every sensor operation.
    IParameterSensorService* service = nullptr;

    // RootPageNotifier.sensorModel: the selected model plug-in, none without one.
    std::function<const SensorModelBase*()> sensorModel;
    std::function<qor::Subscription(std::function<void()>)> listenSensorModel;
    // RootPageNotifier.isWritingToSensor: set while every page is written.
    std::function<bool()> isWritingToSensor;
    // RootPageNotifier.isReadingFromSensor := value (listeners notified).
    std::function<void(bool)> setReadingFromSensor;
    // The project state's import flag (a project file being imported).
    std::function<bool()> isImporting;

    const SensorModelBase* model() const { return sensorModel ? sensorModel() : nullptr; }
    [[nodiscard]] qor::Subscription subscribeSensorModel(std::function<void()> listener) const {
        return listenSensorModel ? listenSensorModel(std::move(listener)) : qor::Subscription();
    }
    bool writingToSensor() const { return isWritingToSensor && isWritingToSensor(); }
    bool importing() const { return isImporting && isImporting(); }
    void readingFromSensor(bool value) const {
        if (setReadingFromSensor) setReadingFromSensor(value);
    }
};

}  // namespace app
