/*
 * Connects the area editor's service interface to the objects that hang off the root page: sensor
 * state, shared page flags, editor page, area model, preview list and canvas controller. No value
 * is copied or cached here, so a query returns what its owner holds at that moment and two calls
 * in a row may differ. The plain methods finish before they return, while the preference store and
 * the rotation dialog are coroutines whose result exists only once they have been awaited.
 */
#include "Page/Main/RootAreaEditorServices.h"

#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordLogic.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/Dialog/AreaRotationDialog.h"
#include "Page/Main/RootPage.h"
#include "Page/Preference/LocalDatabaseProvider.h"

namespace app {

// The pointer can be null while no sensor information is held; RootBars tests the same value
// before it reads from it, and callers here need the same test.
std::shared_ptr<const qor::VntInformation> RootAreaEditorServices::information() const {
    return _root.sensorState().sensorInformationNotifier().value();
}

// Reads the same notifier as the connected flags of the bars, so the editor and the bars judge the
// link by one value.
bool RootAreaEditorServices::isConnected() const {
    return _root.sensorState().connectingNotifier().value();
}

// The address of a reference, so it is not null even without a link: test isConnected(), not this
// pointer. The service still belongs to the sensor state.
SensorServiceProvider* RootAreaEditorServices::sensorService() {
    return &_root.sensorState().sensorService();
}

qor::AreaDataNotifier& RootAreaEditorServices::areaDataNotifier() {
    return _root.sensorState().areaDataNotifier();
}

// This and the next two queries compare one view mode with different values, so at most one of
// them is true at a time.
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

// Sets only the writing flag; the reading flag is separate. Nothing in this class resets either,
// so a caller that sets one has to clear it on its failure paths too.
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

// The count comes from the area model, while selection and repaint go to the preview list, so both
// must number the slots alike.
int RootAreaEditorServices::previewSlotCount() const {
    return _root.editState().areaModel().slotCount();
}

bool RootAreaEditorServices::isPreviewSelected(int slot) const {
    return _root.editState().previews().isSelected(slot);
}

void RootAreaEditorServices::selectSinglePreview(int slot) {
    _root.editState().previews().selectSinglePreview(slot);
}

// Takes an area number, not a slot number as selectSinglePreview() does.
void RootAreaEditorServices::selectSingleArea(int area) {
    _root.editState().previews().selectSingleArea(area);
}

void RootAreaEditorServices::selectAllPreviews() {
    _root.editState().previews().selectAll();
}

void RootAreaEditorServices::repaintPreview(int slot) {
    _root.editState().previews().repaint(slot);
}

void RootAreaEditorServices::repaintAllPreviews() {
    _root.editState().previews().repaintAll();
}

// The controller pointer is null until the canvases exist. A request made before that is dropped,
// not queued, as nothing here remembers it.
void RootAreaEditorServices::repaintArea(bool force) {
    if (auto* canvases = _root.canvasControllerIfMade()) canvases->repaintArea(force);
}

void RootAreaEditorServices::repaintMeasurement(bool force) {
    if (auto* canvases = _root.canvasControllerIfMade()) canvases->repaintMeasurement(force);
}

void RootAreaEditorServices::repaintBackground() {
    if (auto* canvases = _root.canvasControllerIfMade()) canvases->repaintBackground();
}

// Passes true whatever the caller wants, where repaintArea() and repaintMeasurement() hand on the
// caller's own force.
void RootAreaEditorServices::repaintAllCanvases() {
    if (auto* canvases = _root.canvasControllerIfMade()) canvases->repaintAll(true);
}

// Without canvases on the page nothing limits what can be written.
bool RootAreaEditorServices::hasDetectableArea() const {
    return true;
}

bool RootAreaEditorServices::areRegionParamsSameValue() {
    return _root.editState().areRegionParamsSameValue();
}

// Ends only when the preference's setValue() has ended, so a caller that relies on the stored
// value must await the task.
QCoro::Task<> RootAreaEditorServices::storeSetDelayForEachArea(bool value) {
    co_await _root.preferences().isSetDelayForEachArea().setValue(value);
}

// The area rotation dialog over the window; the confirmed angle goes to `apply`.
QCoro::Task<bool> RootAreaEditorServices::showAreaRotationDialog(QWidget* context, std::function<void(double)> apply,
                                                                 bool hasRectangle, bool hasFree) {
    // Without a window the answer is false, the same as for a refused dialog, so the caller cannot
    // tell the two apart.
    if (!context) co_return false;
    // The dialog expects a coroutine but the caller gives a plain function, so this wraps a copy
    // of it. An empty function is skipped, because calling one would throw. For an angle of 30 it
    // calls apply(30) and completes without suspending.
    AreaRotationDialog::Apply run = [apply](double degrees) -> QCoro::Task<> {
        if (apply) apply(degrees);
        co_return;
    };
    // The dialog is a local of the coroutine, so it lives in the coroutine's frame for as long as
    // show() is awaited.
    AreaRotationDialog dialog(context, std::move(run), hasRectangle, hasFree);
    const std::optional<bool> answer = co_await dialog.show();
    // A dialog that ends without an answer gives an empty optional, which counts as false.
    co_return answer.value_or(false);
}

}  // namespace app
