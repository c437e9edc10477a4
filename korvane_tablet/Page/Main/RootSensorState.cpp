/*
 * Owns the sensor controller and the service that drives it. The constructor makes the controller
 * first, then builds the service over it with callbacks that read the root page's notifier at the
 * moment they are called. The shared state must therefore outlive this object.
 */
#include "Page/Main/RootSensorState.h"

#include "Page/Main/RootSharedState.h"

namespace app {

RootSensorState::RootSensorState(QWidget* context, RootSharedState& shared, LocalDatabaseProvider& preferences,
                                 ControllerFactory makeController, SensorServiceTiming timing)
    : _controller(makeController ? makeController() : std::make_unique<qor::SensorController>()) {
    RootPageNotifier& root = shared.rootPageNotifier();
    SensorServiceRootState rootState;
    rootState.commType = [&root] { return root.commType(); };
    // Only monitor and editor give a definite answer; option yields nullopt, which leaves the
    // question open instead of reading as false.
    rootState.workProtection = [&root]() -> std::optional<bool> {
        switch (root.operationMode()) {
            case OperationMode::monitor:
                return true;
            case OperationMode::editor:
                return false;
            case OperationMode::option:
                break;
        }
        return std::nullopt;
    };
    _service = std::make_unique<SensorServiceProvider>(context, *_controller, preferences, rootState, timing);
}

RootSensorState::~RootSensorState() {
    // The service goes before the controller it drives.
    _service.reset();
}

void RootSensorState::setInformationInitializer(std::function<void()> initializer) {
    _informationInitializer = _controller->informationNotifier().listen(std::move(initializer));
}

}  // namespace app
