/*
 * Wires the side menu, status bar, tool bar and plot tool row to the root page's state. The
 * constructor fills the environments of the first two, install() then creates the three bar
 * widgets, and withPlotTools() puts a tool row under a canvas. An environment pairs triggers,
 * which subscribe a listener to a notifier, with functions that read the state afresh, so a change
 * only has to signal and the values are fetched afterwards. The tool bar's table toggle and the
 * row's zoom, flip and rotate share one DisplayActionLogic.
 */
#include "Page/Main/RootBars.h"

#include "Dialog/MessageDialog.h"
#include "Page/Actions/DisplayActionLogic.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/BarRebuildBatch.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/ToolBar/PlotToolRow.h"
#include "Page/Main/ContentView/ToolBar/ToolBarWidget.h"
#include "Page/Main/Dialog/PlotRotationDialog.h"
#include "Page/Main/MenuBar/RootToolOperationContext.h"
#include "Page/Main/RootDisplayTarget.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/SideMenu/SideMenuWidget.h"
#include "Page/Main/StatusLabel/StatusBarWidget.h"
#include "Page/Main/UnhandledError.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace root_bars_detail {

// The plot rotation dialog in the form the display actions call it.
QCoro::Task<bool> showPlotRotation(QPointer<QWidget> context, std::function<void(double)> onAngle,
                                   std::function<void(bool)>, double initialAngle, bool) {
    // Turns the plain angle callback into the coroutine the dialog expects, skipping an empty one.
    // The unnamed callback and flag in the signature are not used; they are there so that the
    // function fits what DisplayActionLogic is given.
    PlotRotationDialog::AngleOperation angle = [onAngle](double degrees) -> QCoro::Task<> {
        if (onAngle) onAngle(degrees);
        co_return;
    };
    PlotRotationDialog dialog(context, std::move(angle), initialAngle);
    const std::optional<bool> result = co_await dialog.show();
    // No answer at all counts as not confirmed.
    co_return result.value_or(false);
}

}  // namespace root_bars_detail

// Creates no bar widget yet. The lambdas keep references to the notifiers, the raw page pointer
// and in places this, so the page and this object must stay alive, and this object at its address,
// while the bars can call them.
RootBars::RootBars(RootPage& root) : _root(root) {
    RootPageNotifier& notifier = root.sharedState().rootPageNotifier();
    RootSensorState& sensor = root.sensorState();
    RootPage* page = &root;

    // The target has to exist first, because the display actions are constructed over a reference
    // to it.
    _displayTarget = std::make_unique<RootDisplayTarget>(root);
    _displayActions = std::make_unique<DisplayActionLogic>(*_displayTarget, root.preferences(),
                                                           root_bars_detail::showPlotRotation);

    // Each entry takes a listener, registers it with one notifier and returns what listen()
    // returns. Both bars get a copy of this list and then add the one source that only they need.
    const std::vector<SideMenuEnvironment::Listen> common = {
        [&notifier](auto l) { return notifier.listen(std::move(l)); },
        [&sensor](auto l) { return sensor.connectingNotifier().listen(std::move(l)); },
        [&sensor](auto l) { return sensor.sensorStateNotifier().listen(std::move(l)); },
        [&sensor](auto l) { return sensor.sensorInformationNotifier().listen(std::move(l)); },
        [page](auto l) { return page->recordingState().notifier().listen(std::move(l)); },
        [page](auto l) { return page->recordingState().player().listen(std::move(l)); },
        [page](auto l) { return page->editState().editorPage().listen(std::move(l)); },
    };

    _sideMenu.rootPageNotifier = &notifier;
    _sideMenu.sideMenuNotifier = &_sideMenuNotifier;
    _sideMenu.triggers = common;
    // readState takes the expanded flag from this notifier, so the menu has to hear its changes as
    // well.
    _sideMenu.triggers.push_back([this](auto l) { return _sideMenuNotifier.listen(std::move(l)); });
    _sideMenu.isConnected = [&sensor] { return sensor.connectingNotifier().value(); };
    _sideMenu.numberOfLayers = [&sensor] {
        const auto information = sensor.sensorInformationNotifier().value();
        // Falls back to one layer both when there is no information and when the information lacks
        // the entry.
        return information ? information->_getValue<int>("number_of_layers", 1) : 1;
    };
    _sideMenu.logger = &root.recordingState().notifier();
    _sideMenu.stopRecording = [page] {
        // The menu does not wait for the stop: the coroutine is started and runs on by itself. It
        // gets a QPointer, which turns null if the page is destroyed meanwhile.
        UnhandledError::over(page).start(page->recordingState().recorder().stop(QPointer<QWidget>(page)));
    };
    _sideMenu.canSelectLogFile = [page] { return page->recordingState().player().canSelectFile(); };
    _sideMenu.isLogPlaying = [page] {
        return page->recordingState().player().state() == LogPlayerState::playing;
    };
    _sideMenu.pauseLog = [page] {
        // The runner gets a function and not a result, so pause() is called only when the runner
        // invokes it; playLog works the same way.
        ToolOperationRunner::run(page, [page] { return page->recordingState().player().pause(); });
    };
    _sideMenu.playLog = [page] {
        ToolOperationRunner::run(page, [page] { return page->recordingState().player().play(); });
    };
    _sideMenu.currentArea = [page] { return static_cast<int>(page->editState().editorPage().currentAreaId()); };
    _sideMenu.currentLayer = [page] { return page->editState().editorPage().currentLayerId(); };
    // The preview selection that a change of mode fixes (single slot, or the current area's slots).
    _sideMenu.isAllPreviewSelected = [page] { return page->editState().previews().isAllSelect(); };
    _sideMenu.selectSinglePreview = [page](int slot) { page->editState().previews().selectSinglePreview(slot); };
    _sideMenu.selectSingleArea = [page](int area) { page->editState().previews().selectSingleArea(area); };
    _sideMenu.isInTeachingSetting = [page] { return page->editState().editorPage().isInTeachingSetting(); };
    _sideMenu.clearInTeachingSetting = [page] { page->editState().editorPage().setIsInTeachingSetting(false); };
    _sideMenu.isTeaching = [page] { return page->editState().editorPage().isTeaching(); };
    // Sets the canvases' own area id to 0. The editor page's id, which currentArea reads, is held
    // elsewhere and is not set here.
    _sideMenu.resetCanvasCurrentArea = [page] { page->canvasController().setCurrentAreaId(0); };
    _sideMenu.repaintAreaLayers = [page] { page->canvasController().repaintArea(true); };
    // Builds a new snapshot on each call, so nothing from an earlier reading can linger. A field
    // added here also needs a trigger for its source, or the menu will not learn of the change.
    _sideMenu.readState = [this, &notifier, &sensor] {
        SideMenuState s;
        s.viewMode = notifier.viewMode();
        s.connected = sensor.connectingNotifier().value();
        s.sensorStateError = sensor.sensorStateNotifier().value() == qor::SensorState::error;
        // Without information these fields keep the defaults of SideMenuState. With information
        // that lacks the entries, the defaults given here apply: 32 areas, no reference area, no
        // multi-layer.
        if (const auto information = sensor.sensorInformationNotifier().value()) {
            s.maxAreas = information->_getValue<int>("max_areas", 32);
            s.supportsReferenceArea = information->_getValue<bool>("supports_reference_area", false);
            s.supportsMultiLayer = information->_getValue<bool>("supports_multi_layer", false);
            s.sensorModelSelected = information->containsKey("product_name");
        }
        // A model is chosen once one is selected (project, scan log, connection) or a
        // sensor has named its product.
        s.sensorModelSelected = s.sensorModelSelected || notifier.sensorModel() != nullptr;
        s.expanded = _sideMenuNotifier.isExpanded();
        // Runs last, so the hook sees the filled state and can override any field. It is looked up
        // on each call, so one assigned later takes effect at the next reading; an empty hook is
        // skipped.
        if (completeSideMenuState) completeSideMenuState(s);
        return s;
    };

    _statusBar.triggers = common;
    // Grouping, two-finger rotation and flip are read from the canvas controller below, so the
    // status bar must listen to it too.
    _statusBar.triggers.push_back([page](auto l) { return page->canvasController().listen(std::move(l)); });
    _statusBar.readState = [this, page, &notifier, &sensor] {
        StatusBarState s;
        s.viewMode = notifier.viewMode();
        s.isPausing = notifier.isPausing();
        s.bluetoothLink = notifier.commType() == qor::CommType::bluetooth;
        s.connected = sensor.connectingNotifier().value();
        if (const auto information = sensor.sensorInformationNotifier().value()) {
            // Information may be present before it names a product; the name then keeps its
            // default.
            if (information->containsKey("product_name")) {
                s.productName = QString::fromStdString(information->productName());
            }
            s.supportsMultiLayer = information->_getValue<bool>("supports_multi_layer", false);
            s.layerMode = information->_getValue<int>("layer_mode", 0);
        }
        s.loggingState = page->recordingState().notifier().state();
        s.recordsLeftOut = page->recordingState().notifier().recordsLeftOut();
        s.isTeaching = page->editState().editorPage().isTeaching();
        s.logLoaded = page->recordingState().player().isLoaded();
        const MultiMeasurementCanvasController& canvases = page->canvasController();
        s.stepGrouping = canvases.grouping();
        s.twoFingerRotation = canvases.isEnableMultiTapRotation();
        s.isFlip = canvases.isFlip();
        if (completeStatusBarState) completeStatusBarState(s);
        return s;
    };
}

// Defaulted here, where RootDisplayTarget and DisplayActionLogic are complete types, as deleting
// them through the unique_ptr members requires.
RootBars::~RootBars() = default;

// Relies on the environments and display actions that the constructor has prepared.
void RootBars::install() {
    _root.setSideMenu(new SideMenuWidget(_sideMenu));
    RootPage* root = &_root;
    ToolBarExtras extras;
    extras.logger = &root->recordingState().notifier();
    extras.sensorStateError = [root] {
        return root->sensorState().sensorStateNotifier().value() == qor::SensorState::error;
    };
    extras.bluetoothLink = [root] {
        return root->sharedState().rootPageNotifier().commType() == qor::CommType::bluetooth;
    };
    extras.startLogging = [root] { return root->editState().fileActions().startLogging(QPointer<QWidget>(root)); };
    // Goes through the file actions, as the start does, whereas the side menu's stopRecording
    // calls the recorder directly.
    extras.stopLogging = [root] { return root->editState().fileActions().stopLogging(QPointer<QWidget>(root)); };
    extras.pageOnDisplay = [root] { return root->sharedState().contentViewNotifier().currentViewMode(); };
    extras.toggleDataTable = [this] { return _displayActions->toggleVisibleTable(QPointer<QWidget>(&_root)); };
    extras.togglePreviewExpanded = [root] {
        // toggleExpanded() is a plain call, so runNow wraps it and supplies the value this
        // function returns.
        return ToolOperationRunner::runNow([root] { root->editState().previews().toggleExpanded(); });
    };
    auto* toolBar = new ToolBarWidget(RootToolOperationContext::make(_root), std::move(extras));
    // The trailing button follows the page on display, which changes after the switch.
    _toolBarPage = root->sharedState().contentViewNotifier().listen([bar = QPointer<ToolBarWidget>(toolBar)] {
        // The subscription is held in _toolBarPage, not by the bar, so a page change can arrive
        // after the bar is gone. The QPointer is null by then and no rebuild is requested.
        if (bar) BarRebuildBatch::request(bar, [bar] { bar->rebuild(); });
    });
    _root.setToolBar(toolBar);
    _root.setStatusBar(new StatusBarWidget(_statusBar));
}

// Makes a new environment on every call, but all of them act through the same display actions and
// page state, so rows under different canvases stay in step.
PlotToolEnvironment RootBars::plotToolEnvironment() {
    RootPage* root = &_root;
    RootPageNotifier& notifier = root->sharedState().rootPageNotifier();
    PlotToolEnvironment env;
    env.viewMode = [&notifier] { return notifier.viewMode(); };
    env.connected = [root] { return root->sensorState().connectingNotifier().value(); };
    env.isPausing = [&notifier] { return notifier.isPausing(); };
    env.isFlip = [root] { return root->canvasController().isFlip(); };
    // One trigger for each source the getters above read: the page notifier for view mode and
    // pausing, the connection, and the canvases for flip. A getter over another source needs its
    // own trigger.
    env.triggers = {
        [&notifier](auto l) { return notifier.listen(std::move(l)); },
        [root](auto l) { return root->sensorState().connectingNotifier().listen(std::move(l)); },
        [root](auto l) { return root->canvasController().listen(std::move(l)); },
    };
    // Returns nothing, whereas flip and rotate hand back the result of their action to the caller.
    env.zoom = [this](ZoomDirection direction) { _displayActions->zoom(QPointer<QWidget>(&_root), direction); };
    env.flip = [this] { return _displayActions->flipLeftRight(QPointer<QWidget>(&_root)); };
    env.rotate = [this] { return _displayActions->rotateCanvas(QPointer<QWidget>(&_root)); };
    // Pausing asks first whether a running recording may end; a no keeps acquiring.
    env.pause = [root]() -> QCoro::Task<> {
        // The page can be destroyed while the coroutine is suspended, and the raw root pointer
        // would then dangle. This guarded copy is tested after the dialog and after the stop,
        // before root is used again.
        QPointer<QWidget> context(root);
        // In any other logging state both the question and the stop are skipped, and the pause
        // takes effect straight away.
        if (root->recordingState().notifier().state() == LoggingState::running) {
            const auto& keys = WidgetTestKeys::actionBar();
            const inputs::MessageDialog::ButtonKeys buttons{keys.yesFinishLogRec().value(),
                                                            keys.noFinishLogRec().value()};
            const QStringList lines = LocaleSettings::instance().currentTranslations().message().saveLog().pause();
            const bool yes = co_await inputs::MessageDialog(context).showConfirm(lines, buttons);
            if (!yes || !context) co_return;
            // Awaited before acquisition is stopped below, so the recorder has ended while the
            // sensor is still delivering.
            co_await root->recordingState().recorder().stop(context);
            if (!context) co_return;
        }
        // Set before the request is sent, so the bars can show the pause without waiting for the
        // sensor. A declined question returns above and leaves the flag untouched.
        root->sharedState().rootPageNotifier().setIsPausing(true);
        co_await root->sensorState().sensorService().stopAcquisition();
    };
    env.resume = [root]() -> QCoro::Task<> {
        QPointer<QWidget> context(root);
        // Cleared ahead of the request, in the same order as in pause. A recording that the pause
        // ended is not started again here.
        root->sharedState().rootPageNotifier().setIsPausing(false);
        co_await root->sensorState().sensorService().startAcquisition();
    };
    return env;
}

QWidget* RootBars::withPlotTools(QWidget* canvas) {
    // Returns the widget that underCanvas() makes of the canvas and its row, so the caller should
    // place this result and not the bare canvas.
    return PlotToolRow::underCanvas(canvas, plotToolEnvironment());
}

}  // namespace app
