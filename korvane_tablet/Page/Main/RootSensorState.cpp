#include "Page/Main/RootSensorState.h"

namespace app {

RootSensorState::RootSensorState(RootSharedState& /*shared*/, LocalDatabaseProvider& /*preferences*/,
                                 ControllerFactory makeController)
    : _controller(makeController ? makeController() : std::make_unique<qor::SensorController>()) {}

RootSensorState::~RootSensorState() = default;

void RootSensorState::setInformationInitializer(std::function<void()> initializer) {
    _informationInitializer = _controller->informationNotifier().listen(std::move(initializer));
}

}  // namespace app
