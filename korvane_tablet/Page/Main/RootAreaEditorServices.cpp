#include "Page/Main/RootAreaEditorServices.h"

#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordLogic.h"
#include "Page/Main/RootPage.h"
#include "Page/Preference/LocalDatabaseProvider.h"

namespace app {

std::shared_ptr<const qor::VntInformation> RootAreaEditorServices::information() const {
    return _root.sensorState().sensorInformationNotifier().value();
}

bool RootAreaEditorServices::isConnected() const {
    return _root.sensorState().connectingNotifier().value();
}

SensorServiceProvider* RootAreaEditorServices::sensorService() {
    return &_root.sensorState().sensorService();
}

qor::AreaDataNotifier& RootAreaEditorServices::areaDataNotifier() {
    return _root.sensorState().areaDataNotifier();
}

bool RootAreaEditorServices::isAreaEditorMode() const {
    return _root.sharedState().rootPageNotifier().viewMode() == ViewMode::areaEditor;
}

bool RootAreaEditorServices::isRegionParameterMode() const {
    return _root.sharedState().rootPageNotifier().viewMode() == ViewMode::regionParameter;
}

bool RootAreaEditorServices::isRefAreaEditorMode() const {
    return _root.sharedState().rootPageNotifier().viewMode() == ViewMode::refAreaEditor;
}

bool RootAreaEditorServices::editDiscardFlag() const {
    return _root.sharedState().rootPageNotifier().editDiscardFlag();
}

void RootAreaEditorServices::setEditDiscardFlag(bool value) {
    _root.sharedState().rootPageNotifier().setEditDiscardFlag(value);
}

bool RootAreaEditorServices::isWritingToSensor() const {
    return _root.sharedState().rootPageNotifier().isWritingToSensor();
}

void RootAreaEditorServices::setIsWritingToSensor(bool value) {
    _root.sharedState().rootPageNotifier().setIsWritingToSensor(value);
}

bool RootAreaEditorServices::isReadingFromSensor() const {
    return _root.sharedState().rootPageNotifier().isReadingFromSensor();
}

void RootAreaEditorServices::setIsReadingFromSensor(bool value) {
    _root.sharedState().rootPageNotifier().setIsReadingFromSensor(value);
}

bool RootAreaEditorServices::isImportingProject() const {
    return _root.editState().plomNotifier().isImport();
}

EditorModePageNotifier& RootAreaEditorServices::pageState() {
    return _root.editState().editorPage();
}

int RootAreaEditorServices::previewSlotCount() const {
    return _root.editState().areaModel().slotCount();
}

// Without canvases on the page nothing limits what can be written.
bool RootAreaEditorServices::hasDetectableArea() const {
    return true;
}

bool RootAreaEditorServices::areRegionParamsSameValue() {
    return _root.editState().areRegionParamsSameValue();
}

QCoro::Task<> RootAreaEditorServices::storeSetDelayForEachArea(bool value) {
    co_await _root.preferences().isSetDelayForEachArea().setValue(value);
}

// The rotation dialog belongs to the area editor's screen, which is not in place yet.
QCoro::Task<bool> RootAreaEditorServices::showAreaRotationDialog(QWidget* /*context*/,
                                                                 std::function<void(double)> /*apply*/,
                                                                 bool /*hasRectangle*/, bool /*hasFree*/) {
    co_return false;
}

}  // namespace app
