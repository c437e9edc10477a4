/*
 * Carries a teaching run from the settings dialog to its end. startTeaching waits for the dialog,
 * reads the stored preferences and hands both to setTeachingSettings, which loads the shared
 * AreaTeachingNotifier through AreaTeaching and then raises isTeaching on the page state.
 * finishTeaching and cancelTeaching lower the page flags and let _commitRun turn the run into a
 * single history step before they repaint. Without bound services these steps do nothing.
 */
#include "Page/Main/ContentView/EditorMode/AreaTeachingOperation.h"

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaTeachingNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/Dialog/TeachingSettingsDialog.h"
#include "Page/Main/Dialog/TeachingSettingsNotifier.h"
#include "Page/Preference/LocalDatabaseProvider.h"

#include <QPointer>
#include <QWidget>

namespace app {

QCoro::Task<bool> AreaTeachingOperation::startTeaching(QWidget* context, LayerDrawRecordNotifier& model,
                                                       AreaTeachingNotifier& state,
                                                       std::shared_ptr<TeachingSettingsNotifier> settingsState,
                                                       LocalDatabaseProvider& preferences, bool bluetooth) {
    // The widget can be destroyed while either co_await is suspended. The QPointer then reads
    // null, and the checks after both waits end the coroutine before model and state are used
    // again.
    QPointer<QWidget> guard(context);
    IAreaEditorServices* services = model.services();
    if (!services) co_return false;
    TeachingSettingsDialog dialog(preferences, services->information()->areaMaxRange());
    const bool start = co_await dialog.show(context, std::move(settingsState));
    if (!guard) co_return false;
    // Read only after the dialog has closed, so that the values it stored are the ones applied.
    const AreaTeaching::Settings settings = co_await readSettings(preferences, bluetooth);
    if (!guard) co_return false;
    co_return setTeachingSettings(model, state, start, settings);
}

QCoro::Task<AreaTeaching::Settings> AreaTeachingOperation::readSettings(LocalDatabaseProvider& preferences,
                                                                         bool bluetooth) {
    AreaTeaching::Settings settings;
    settings.methodName = (co_await preferences.teachingMethodName().getValue()).toStdString();
    settings.methodValue = static_cast<double>(co_await preferences.teachingMethodValue().getValue());
    settings.mergeName = (co_await preferences.teachingMergeName().getValue()).toStdString();
    settings.doSimplify = co_await preferences.doSimplify().getValue();
    // Without Bluetooth the stored number is not read: a stored 4 gives 4 on a Bluetooth link and
    // 1 otherwise.
    settings.grouping = bluetooth ? static_cast<int>(co_await preferences.grouping().getValue()) : 1;
    co_return settings;
}

bool AreaTeachingOperation::setTeachingSettings(LayerDrawRecordNotifier& model, AreaTeachingNotifier& state,
                                                bool start, const AreaTeaching::Settings& settings) {
    IAreaEditorServices* services = model.services();
    if (!services) return false;
    EditorModePageNotifier& page = services->pageState();
    page.setIsInTeachingSetting(false);
    bool started = false;
    if (start) {
        AreaTeaching teaching(state, model);
        started = teaching.setTeachingSettings(settings);
        // Raised only after the load succeeded, so listeners never see isTeaching for a region
        // that could not be loaded.
        if (started) page.setIsTeaching(true);
    }
    services->repaintArea(true);
    return started;
}

void AreaTeachingOperation::_commitRun(LayerDrawRecordNotifier& model, AreaTeachingNotifier& state) {
    // An empty layerBeforeTeaching means no run is open. It is cleared below before the commit, so
    // a second finish or cancel adds no further undo step.
    if (!state.layerBeforeTeaching) return;
    const qor::LayerRecord before = *state.layerBeforeTeaching;
    state.layerBeforeTeaching.reset();
    // The taught layer has to be copied before the model is set back to the earlier one, or the
    // result would be lost.
    const qor::LayerRecord taught = model.editData(state.area, state.layer).clone();
    if (taught.equals(before)) return;
    // Back to the layer as it was before the run without history, then forward to the taught
    // layer with it: the run is one step.
    model._updateEditLayer(state.area, state.layer, before, false);
    model._updateEditLayer(state.area, state.layer, taught, true);
}

void AreaTeachingOperation::finishTeaching(LayerDrawRecordNotifier& model, AreaTeachingNotifier& state) {
    IAreaEditorServices* services = model.services();
    if (!services) return;
    services->pageState().setIsTeaching(false);
    _commitRun(model, state);
    state.reset();
    services->repaintArea(true);
    services->repaintMeasurement(true);
    services->repaintAllPreviews();
}

// Lowers both flags because it can end corner placing as well as a run. The state is not reset
// here, unlike in finishTeaching.
void AreaTeachingOperation::cancelTeaching(LayerDrawRecordNotifier& model, AreaTeachingNotifier& state) {
    IAreaEditorServices* services = model.services();
    if (!services) return;
    services->pageState().setIsInTeachingSetting(false);
    services->pageState().setIsTeaching(false);
    _commitRun(model, state);
    services->repaintArea(true);
}

}  // namespace app
