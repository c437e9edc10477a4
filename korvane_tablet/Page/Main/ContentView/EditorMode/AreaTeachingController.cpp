/*
 * Ties the user's teaching commands and the live scans to the teaching code. A run goes through
 * setTeachingArea and startTeaching; from then on onScan passes scans along while the page state
 * reports teaching, until finishTeaching or cancelTeaching. These steps share one teaching state
 * owned here. Code that resumes after a wait or runs from a stored callback first checks a weak
 * reference to _alive, since the controller may be gone by then.
 */
#include "Page/Main/ContentView/EditorMode/AreaTeachingController.h"

#include <QPointer>
#include <QWidget>

#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaTeaching.h"
#include "Page/Main/ContentView/EditorMode/AreaTeachingOperation.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/Dialog/TeachingSettingsNotifier.h"
#include "Page/Main/UnhandledError.h"

namespace app {

AreaTeachingController::AreaTeachingController(LayerDrawRecordNotifier& model, SensorServiceProvider& service,
                                               LocalDatabaseProvider& preferences, Hooks hooks)
    : _model(model), _service(service), _preferences(preferences), _hooks(std::move(hooks)),
      _settings(std::make_shared<TeachingSettingsNotifier>()) {
    // The listener captures this; the subscription is the last member declared and therefore the
    // first destroyed, while the others still exist.
    _scanListener = _service.measurementNotifier().listen([this] { onScan(); });
}

AreaTeachingController::~AreaTeachingController() { *_alive = false; }

void AreaTeachingController::onScan() {
    IAreaEditorServices* services = _model.services();
    if (!services || !services->pageState().isTeaching()) return;
    AreaTeaching(_state, _model).teach(_service.measurementNotifier().value());
}

QCoro::Task<bool> AreaTeachingController::setTeachingArea() {
    std::weak_ptr<bool> alive = _alive;
    // An unset hook counts as not paused.
    if (_hooks.isPausing && _hooks.isPausing()) {
        const bool started = co_await _service.startAcquisition();
        // Checked before _hooks is touched again. The paused flag is cleared only once acquisition
        // has really started.
        if (alive.expired() || !started) co_return false;
        if (_hooks.setIsPausing) _hooks.setIsPausing(false);
    }
    if (_hooks.showsRange && !_hooks.showsRange() && _hooks.showRange) {
        co_await _hooks.showRange();
        if (alive.expired()) co_return false;
    }
    // Fetched after the waits, so that a pointer from before them is not used.
    IAreaEditorServices* services = _model.services();
    if (!services) co_return false;
    services->pageState().setIsInTeachingSetting(true);
    services->repaintArea(true);
    co_return true;
}

QCoro::Task<bool> AreaTeachingController::startTeaching(QWidget* context) {
    // Without the hook the link counts as not Bluetooth.
    const bool bluetooth = _hooks.isBluetooth && _hooks.isBluetooth();
    const bool started =
        co_await AreaTeachingOperation::startTeaching(context, _model, _state, _settings, _preferences, bluetooth);
    co_return started;
}

void AreaTeachingController::finishTeaching() { AreaTeachingOperation::finishTeaching(_model, _state); }

void AreaTeachingController::cancelTeaching() { AreaTeachingOperation::cancelTeaching(_model, _state); }

void AreaTeachingController::onConnectionLost() {
    IAreaEditorServices* services = _model.services();
    if (!services) return;
    EditorModePageNotifier& page = services->pageState();
    if (!page.isTeachingInProgress()) return;
    // Cleared before finishing, so the corner placing ends even if no scan was taught yet.
    page.setIsInTeachingSetting(false);
    finishTeaching();
}

// The action bar may keep these callbacks longer than the controller or the widget lives, so each
// one checks before acting.
ActionBarActions AreaTeachingController::actions(QWidget* context) {
    ActionBarActions result;
    QPointer<QWidget> screen(context);
    std::weak_ptr<bool> alive = _alive;
    result.cancelTeaching = [this, alive] {
        if (!alive.expired()) cancelTeaching();
    };
    result.finishTeaching = [this, alive] {
        if (!alive.expired()) finishTeaching();
    };
    result.startTeaching = [this, alive, screen] {
        if (alive.expired() || !screen) return;
        // The lambda captures nothing and takes its values as parameters: a coroutine copies its
        // parameters into its frame, whereas captures would stay in the temporary lambda, which is
        // gone once the coroutine first suspends.
        UnhandledError::over(screen).start([](AreaTeachingController* self, QPointer<QWidget> over) -> QCoro::Task<> {
            co_await self->startTeaching(over);
        }(this, screen));
    };
    return result;
}

}  // namespace app
