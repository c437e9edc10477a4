/*
 * Moves the content view from one view mode to another and decides whether its window may close. A
 * switch awaits the sensor work first, then prepares the canvas for the resulting mode, and
 * publishes that mode through the notifier last, so listeners are called after the canvas work.
 * Both jobs are coroutines that suspend on dialogs and service replies, so the widget is held by a
 * QPointer, and the switch also keeps a shared flag that tells whether this object still exists.
 */
#include "Page/Main/ContentView/ContentViewLogic.h"

#include "Dialog/MessageDialog.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/ContentView/ContentViewNotifier.h"
#include "Page/Main/ContentView/IContentViewServices.h"
#include "Page/Main/RootPageNotifier.h"
#include "Page/Main/ViewModeExtension.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "i18n/LocaleSettings.h"

namespace app {

ContentViewLogic::ContentViewLogic(RootPageNotifier& root, ContentViewNotifier& contentView,
                                   IContentViewServices& services, LocalDatabaseProvider& preferences)
    : _root(root), _contentView(contentView), _services(services), _preferences(preferences) {}

QCoro::Task<> ContentViewLogic::updateView(QPointer<QWidget> context, ViewMode shown, ViewMode requested) {
    // The coroutine frame holds its own reference to the flag, so the flag can still be read after
    // this object is destroyed. Reading the member after an await would go through a dangling
    // this.
    const std::shared_ptr<bool> alive = _alive;
    // The sensor state and the pause setting are read before the first await, so the tests in this
    // method go by how the switch began. switchProtectionMode reads both afresh.
    const qor::SensorState state = _services.sensorState();
    const bool restart = !_root.isPausing();
    _updating.set(true);

    const bool isBluetooth = _root.commType() == qor::CommType::bluetooth;
    const int layerId = ViewModeExtension::operation(requested) == OperationMode::editor
                            ? _services.editorLayerId()
                            : _services.displayedCanvasIndex();
    _services.setCurrentAcquisitionLayerId(isBluetooth, layerId);

    // Differs from the requested mode only after a failed end of simulation. The canvas settings
    // and the notifier both take this value, so the canvas and the published mode agree.
    ViewMode recorded = requested;
    // A sensor that was in error at the start gets neither the end of simulation nor the
    // protection step; the canvas settings and the recording of the mode still follow.
    if (state != qor::SensorState::error) {
        if (shown == ViewMode::ioSimulation && _services.isConnected()) {
            const bool ended = co_await _services.endSimulation(restart);
            if (!*alive) co_return;
            if (!ended && context) {
                co_await inputs::MessageDialog(context).showError(
                    LocaleSettings::instance().currentTranslations().message().simulation().stopError());
                co_await _services.disconnect();
                recorded = ViewMode::monitor;
            }
        }
        if (context) co_await switchProtectionMode(shown);
        // The window may have closed while the sensor answered; then nothing of it is left.
        if (!*alive) co_return;
    }
    if (context) co_await applyCanvasSettings(recorded);
    if (!*alive) co_return;

    _contentView.setCurrentViewMode(recorded);
    _updating.set(false);
}

QCoro::Task<> ContentViewLogic::switchProtectionMode(ViewMode shown) {
    if (!_services.isConnected()) co_return;
    const auto expected = ViewModeExtension::expectedState(_root.operationMode());
    // A mode without an expected state counts as in step. This also guarantees that the branches
    // below dereference the expected state only when it has a value.
    const bool inStep = !expected || _services.sensorState() == *expected;
    if (inStep) {
        // The mode being left matters here, not the requested one: leaving the options page over
        // Bluetooth while not pausing starts acquisition even though the sensor state already
        // matches.
        if (shown == ViewMode::options && _root.commType() == qor::CommType::bluetooth && !_root.isPausing()) {
            co_await _services.startAcquisition();
        }
    } else if (_root.isPausing()) {
        // While pausing, the sensor is moved into or out of protection mode without starting
        // acquisition; the flag is true when protection mode is the expected state.
        co_await _services.changeProtectionMode(*expected == qor::SensorState::protectionMode);
    } else {
        co_await _services.startAcquisition();
    }
}

QCoro::Task<> ContentViewLogic::applyCanvasSettings(ViewMode mode) {
    switch (mode) {
        case ViewMode::areaEditor:
        case ViewMode::refAreaEditor:
            _services.setVisibleSubPlot(false);
            _services.setCanvasCurrentAreaId(_services.editorAreaId());
            _services.setCanvasCurrentLayerId(_services.editorLayerId());
            _services.repaintAllPreviews();
            break;
        case ViewMode::monitor:
        case ViewMode::ioSimulation: {
            const int layerMode = _services.layerMode();
            // Layer mode 2 displays canvas index 1. Zero or a negative mode leaves the displayed
            // index alone, and the next line then uses the index as it was.
            if (layerMode > 0) _services.setDisplayedCanvasIndex(layerMode - 1);
            _services.setCanvasCurrentLayerId(_services.displayedCanvasIndex());
            const bool useGR = co_await _preferences.useGR().getValue();
            if (useGR != _services.isDistanceOnly()) _services.setDistanceOnly(useGR);
            if (_services.sensorState() == qor::SensorState::error) _services.clearAllMeasurement();
            break;
        }
        case ViewMode::regionParameter:
            _services.repaintAllPreviews();
            break;
        case ViewMode::sensorParameter:
        case ViewMode::options:
            break;
    }
}

QString ContentViewLogic::appHeader(const QString& fileName, ViewMode mode) {
    const auto& menu = LocaleSettings::instance().currentTranslations().common().sideMenu();
    QString title = AppInfo::productName() + QStringLiteral(" - ") + ViewModeExtension::name(mode) + menu.mode() +
                    QLatin1Char(' ');
    // With a file called plan the title ends in "(plan)"; with an empty name it ends in the space
    // added above.
    if (!fileName.isEmpty()) title += QLatin1Char('(') + fileName + QLatin1Char(')');
    return title;
}

QStringList ContentViewLogic::editedPageNames() const {
    const auto& settings = LocaleSettings::instance().currentTranslations().message().settings();
    QStringList names;
    if (_services.isAreaEdited()) names << settings.area();
    if (_services.isReferenceAreaEdited()) names << settings.referenceArea();
    if (_services.isRegionParameterEdited()) names << settings.regionParameter();
    if (_services.isSensorParameterEdited()) names << settings.sensorParameter();
    return names;
}

QCoro::Task<bool> ContentViewLogic::confirmClose(QPointer<QWidget> context) {
    const auto& tryClose = LocaleSettings::instance().currentTranslations().message().tryClose();

    // A recording is asked about first, then the edited pages; nothing stops before both
    // are answered, so No or Cancel on either leaves everything running.
    if (_services.isLogging()) {
        if (!co_await inputs::MessageDialog(context).showConfirm(QStringList(tryClose.logging()))) co_return false;
    } else if (_services.isTeaching()) {
        const bool yes = co_await inputs::MessageDialog(context).showConfirm(QStringList(tryClose.teaching()));
        if (yes) co_await _services.leaveLogging();
        // The teaching answer is final: the edited pages are not asked about on this path.
        co_return yes;
    }
    if (!co_await confirmEdits(context)) co_return false;
    // The recording ends with the scans it took written, or counted on screen, before
    // the window goes.
    co_await _services.leaveLogging();
    co_return true;
}

QCoro::Task<bool> ContentViewLogic::confirmEdits(QPointer<QWidget> context) {
    const QStringList edited = editedPageNames();
    if (edited.isEmpty()) co_return true;
    const auto& tryClose = LocaleSettings::instance().currentTranslations().message().tryClose();
    // A copy of the translated lines, extended with one dash line for each edited page, so two
    // edited pages add two lines before the closing question.
    QStringList lines = tryClose.editing().firstPart();
    for (const QString& name : edited) lines << QStringLiteral("- ") + name;
    lines << QLatin1Char('\n') + tryClose.editing().secondPart();
    const inputs::QuitDialogAnswer answer = co_await inputs::MessageDialog(context).showSaveConfirm(lines);
    switch (answer) {
        case inputs::QuitDialogAnswer::cancel:
            co_return false;
        case inputs::QuitDialogAnswer::close:
            co_return true;
        case inputs::QuitDialogAnswer::save:
            break;
    }
    // The window can vanish while the question is open. Nothing has been saved by then, so the
    // answer is not to close.
    if (!context) co_return false;
    // The result of saving becomes the answer, so a save that reports false keeps the window open.
    co_return co_await _services.saveAs();
}

}  // namespace app
