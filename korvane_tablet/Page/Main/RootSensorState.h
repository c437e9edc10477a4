#pragma once

#include <memory>

#include <QWidget>

#include "Page/Communication/SensorServiceProvider.h"
#include "VntLib/Controller/SensorController.h"

namespace app {

class LocalDatabaseProvider;
class RootSharedState;

// Level 2 of the root page's shared state: the sensor controller with its observable
// sensor data, and the sensor service over it. Made once, beneath level 1.
class RootSensorState {
public:
    using ControllerFactory = std::function<std::unique_ptr<qor::SensorController>()>;

    // `makeController` gives the controller (none: the standard one); the service's
    // dialogs open on `context`.
    RootSensorState(QWidget* context, RootSharedState& shared, LocalDatabaseProvider& preferences,
                    ControllerFactory makeController, SensorServiceTiming timing = {});
    ~RootSensorState();
    RootSensorState(const RootSensorState&) = delete;
    RootSensorState& operator=(const RootSensorState&) = delete;

    qor::SensorController& sensorController() { return *_controller; }
    SensorServiceProvider& sensorService() { return *_service; }

    // The controller's observables, handed out as they are.
    qor::ConnectingNotifier& connectingNotifier() { return _controller->connectingNotifier(); }
    qor::SensorStateNotifier& sensorStateNotifier() { return _controller->stateNotifier(); }
    qor::SensorInformationNotifier& sensorInformationNotifier() { return _controller->informationNotifier(); }
    qor::SensorParameterNotifier& sensorParameterNotifier() { return _controller->parameterNotifier(); }
    qor::ReferenceParameterNotifier& referenceParameterNotifier() {
        return _controller->referenceParameterNotifier();
    }
    qor::MeasurementDataNotifier& measurementDataNotifier() { return _controller->measurementNotifier(); }
    qor::AreaDataNotifier& areaDataNotifier() { return _controller->areaNotifier(); }
    qor::RegionParameterNotifier& regionParameterNotifier() { return _controller->regionParamNotifier(); }
    qor::ReferenceAreaNotifier& referenceAreaNotifier() { return _controller->referenceAreaNotifier(); }

    // The sensor-information initialiser, the first listener of the sensor information.
    void setInformationInitializer(std::function<void()> initializer);

private:
    std::unique_ptr<qor::SensorController> _controller;
    std::unique_ptr<SensorServiceProvider> _service;
    qor::Subscription _informationInitializer;
};

}  // namespace app
