#include "Page/Main/RootContentViewServices.h"

#include "Page/Main/RootPage.h"

namespace app {

qor::SensorState RootContentViewServices::sensorState() const {
    return _root.sensorState().sensorStateNotifier().value();
}

bool RootContentViewServices::isConnected() const {
    return _root.sensorState().connectingNotifier().value();
}

int RootContentViewServices::layerMode() const {
    return _root.sensorState().sensorInformationNotifier().value()->layerMode();
}

void RootContentViewServices::setCurrentAcquisitionLayerId(bool isBluetooth, int layerId) {
    _root.sensorState().sensorService().setCurrentAcquisitionLayerId(isBluetooth, layerId);
}

QCoro::Task<bool> RootContentViewServices::endSimulation(bool restart) {
    co_return co_await _root.sensorState().sensorService().requestSimulation(restart);
}

QCoro::Task<> RootContentViewServices::disconnect() {
    co_await _root.sensorState().sensorService().disconnect();
}

QCoro::Task<bool> RootContentViewServices::startAcquisition() {
    co_return co_await _root.sensorState().sensorService().startAcquisition();
}

QCoro::Task<bool> RootContentViewServices::changeProtectionMode(bool protection) {
    co_return co_await _root.sensorState().sensorService().changeProtectionMode(protection);
}

QCoro::Task<> RootContentViewServices::stopLogging() {
    co_return;
}

QCoro::Task<bool> RootContentViewServices::saveAs() {
    co_return false;
}

}  // namespace app
