/*
 * Answers the content view's questions and carries out its requests by forwarding each call to the
 * object that holds the matter: the root page's sensor state, recording state or edit state. The
 * functions here keep no copies, so an answer is the value at the moment of the call and may
 * differ at the next one. Awaited requests end only when the forwarded task ends, and a bool
 * result is handed back unchanged. Only a reference to the root page is held, so the page must
 * outlive this object.
 */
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

bool RootContentViewServices::isLogging() const {
    return _root.recordingState().notifier().isRecording();
}

QCoro::Task<> RootContentViewServices::stopLogging() {
    // A QPointer becomes null if the page is destroyed while the task is suspended, so code that
    // resumes later can test it instead of using a dangling pointer.
    const QPointer<QWidget> context(&_root);
    co_await _root.editState().fileActions().stopLogging(context);
}

QCoro::Task<> RootContentViewServices::leaveLogging() {
    const QPointer<QWidget> context(&_root);
    co_await _root.recordingState().recorder().leave(context);
}

int RootContentViewServices::editorAreaId() const {
    return static_cast<int>(_root.editState().editorPage().currentAreaId());
}

int RootContentViewServices::editorLayerId() const {
    return _root.editState().editorPage().currentLayerId();
}

bool RootContentViewServices::isTeaching() const {
    return _root.editState().editorPage().isTeaching();
}

// The four edit checks ask four different models, so a caller that wants to know of any pending
// edit has to ask them all.
bool RootContentViewServices::isAreaEdited() const {
    return _root.editState().areaModel().isEdited();
}

bool RootContentViewServices::isReferenceAreaEdited() const {
    return _root.editState().referencePage().isEdited();
}

bool RootContentViewServices::isRegionParameterEdited() const {
    return _root.editState().regionPage().isEdited();
}

bool RootContentViewServices::isSensorParameterEdited() const {
    return _root.editState().parameterPage().isEdited();
}

QCoro::Task<bool> RootContentViewServices::saveAs() {
    const QPointer<QWidget> context(&_root);
    co_return co_await _root.editState().fileActions().saveAs(context);
}

QString RootContentViewServices::projectFileName() const {
    return _root.editState().plomNotifier().plomFileName();
}

// The listener gets no argument and has to call projectFileName() for the new name; the returned
// subscription belongs to the caller.
qor::Subscription RootContentViewServices::listenProjectFileName(std::function<void()> listener) {
    return _root.editState().plomNotifier().listen(std::move(listener));
}

}  // namespace app
