/*
 * Builds the main page from its state objects, hands them to the pages of each view mode, and
 * takes everything down in a fixed order. The constructor works in levels: the sensor state comes
 * first, then the recorder, edit state and canvases that read it, and then the listeners, bars and
 * content view. The content view asks makePage for its pages, and their hooks are lambdas over the
 * same notifiers and the same canvas controller, so an edit or a selection made on one page is
 * there on the next. Scans travel from the measurement notifier through _scanFeed to
 * RootPageLogic. The first show of the widget starts the start-up task, once the window is
 * exposed.
 */
#include "Page/Main/RootPage.h"

#include <QCoroTask>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "Dialog/MessageDialog.h"
#include "Page/Main/UnhandledError.h"
#include "app/Translations.h"
#include "Page/Main/ActionBar/ActionBarWidget.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordLogic.h"
#include "Page/Main/ContentView/EditorMode/EditorModePage.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementPaintState.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvas.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerWidget.h"
#include "Page/Main/ContentView/MonitorMode/MonitorModePage.h"
#include "Page/Main/ContentView/OptionMode/OptionPage.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPage.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewWidget.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceViewItemGenerator.h"
#include "Page/Main/ContentView/ReferenceMode/GetReferenceLayerState.h"
#include "Page/Main/ContentView/ReferenceMode/GetReferenceParameterStateCommand.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePage.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPage.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModePage.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "Page/Main/MenuBar/RootToolOperationContext.h"
#include "Page/Main/RootBars.h"
#include "Page/Main/RootContentViewServices.h"
#include "Page/Preference/LocalDatabaseProvider.h"

namespace app {

namespace root_page_detail {

// Calls `then` once, when the window is first exposed; goes with the window or the page.
class FirstExpose : public QObject {
public:
    // The owner becomes the QObject parent, so destroying the page also deletes this filter, and
    // Qt then drops it from the window. The window is held through a QPointer because its lifetime
    // is not tied to this object.
    FirstExpose(QWindow* window, QObject* owner, std::function<void()> then)
        : QObject(owner), _window(window), _then(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt also sends an expose event when a window stops being exposed, so the event type alone
        // is not enough and isExposed() has to agree.
        if (watched == _window && event->type() == QEvent::Expose && _window->isExposed()) {
            _window->removeEventFilter(this);
            // The callback moves to a local and the filter is already removed, so a further expose
            // during the call cannot run it again. deleteLater is used because this object is
            // still inside its own eventFilter.
            auto then = std::move(_then);
            deleteLater();
            if (then) then();
        }
        // The expose is passed on, not swallowed, so the window still handles it and paints.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWindow> _window;
    std::function<void()> _then;
};

}  // namespace root_page_detail

// The order of the body matters: each level dereferences objects made by the levels before it, so
// a new member has to be made after what it reads and released before it in the destructor.
RootPage::RootPage(std::unique_ptr<HardwareAccessor> hardwareAccessor, LocalDatabaseProvider& preferences,
                   WindowManager& windowManager, Setup setup, QWidget* parent)
    : QWidget(parent),
      _hardwareAccessor(std::move(hardwareAccessor)),
      _preferences(preferences),
      _windowManager(windowManager),
      _setup(std::move(setup)) {
    setObjectName(QStringLiteral("rootPage"));

    // Level 1 stands (its objects are made at first use). Level 2: the sensor
    // controller over the root state and the preferences, and the sensor-information
    // initialiser as the first listener of the sensor information.
    RootPageNotifier& rootState = _sharedState.rootPageNotifier();
    rootState.setWindowAnchor(this);
    _sensorState = std::make_unique<RootSensorState>(this, _sharedState, _preferences, _setup.makeSensorController,
                                                    _setup.serviceTiming);
    _sensorState->setInformationInitializer([this] { _logic.initializeSensorInformation(this); });

    // Level 3: the recorder, then the editing pages' states and the project objects.
    _recordingState = std::make_unique<RootRecordingState>(*this, _setup.messenger);
    _editState = std::make_unique<RootEditState>(*this);
    // Has to follow both the sensor state and the edit state, since it connects the canvases to
    // the sensor service and to the reference page state.
    makeCanvases();

    // Level 4: the root listeners, then the page frame.
    _rootListeners = _logic.addNotifierListeners(this);

    _contentViewServices = std::make_unique<RootContentViewServices>(*this);
    // Made before the content view starts, because makePage calls withPlotTools on it for the
    // pages that show a canvas.
    _bars = std::make_unique<RootBars>(*this);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _row = new QHBoxLayout;
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    _contentView = new ContentView(rootState, _sharedState.contentViewNotifier(), *_contentViewServices,
                                   _preferences, _windowManager, this);
    // The tool bar sits above whichever page is shown.
    _contentColumn = new QVBoxLayout;
    _contentColumn->setContentsMargins(0, 0, 0, 0);
    _contentColumn->setSpacing(0);
    // The stretch of 1, here and on the two layouts around it, gives the free space to the
    // content, while the bars inserted later with no stretch keep to the size they ask for.
    _contentColumn->addWidget(_contentView, 1);
    _row->addLayout(_contentColumn, 1);
    _column->addLayout(_row, 1);
    // The factory is set before start(), so a page requested from then on can be made. Capturing
    // `this` is sound because the destructor deletes the content view while the page's members
    // still exist.
    _contentView->setPageFactory([this](ViewMode mode, QWidget* parent) { return makePage(mode, parent); });
    _contentView->start();
    _bars->install();
    // The menus with their shortcuts, which cover the whole page.
    setMenuBar(new MenuBarWidget(RootToolOperationContext::make(*this), this, this));
}

// Left to itself, QWidget would delete the children after the members of this class are gone, and
// their hooks would then point at dead state. The widgets are therefore deleted by hand first;
// deleting a child takes it off its parent's list, so it is not deleted twice, and deleting an
// empty slot does nothing.
RootPage::~RootPage() {
    // Listeners go first, so that no change made during the teardown calls back into a
    // half-destroyed page.
    _rootListeners.clear();
    // The bars read the state that goes with the page.
    delete _menuBar;
    _menuBar = nullptr;
    delete _sideMenu;
    _sideMenu = nullptr;
    delete _statusBar;
    _statusBar = nullptr;
    delete _toolBar;
    _toolBar = nullptr;
    // The content view goes before the services it calls, the pages before their states.
    delete _contentView;
    _contentView = nullptr;
    // The scan subscription ends before the canvases go, so no scan arrives at a page without
    // them. The canvases in turn go before the edit state, whose reference page their generators
    // refer to.
    _scanFeed.reset();
    _canvases.reset();
    _editState.reset();
    _recordingState.reset();
}

// One canvas to begin with (the connection adds one per sensor layer), bound to the
// sensor service's information and fed with every scan the controller receives.
void RootPage::makeCanvases() {
    auto provider = std::make_shared<MeasurementCanvasProvider>(CanvasColors{}, MeasurementWaveColors{},
                                                                OutputColors{}, RegionEditColors{});
    _canvases = std::make_unique<MultiMeasurementCanvasController>(provider,
                                                                   std::make_shared<canvas::CanvasStateNotifier>(0));
    RootPageNotifier& state = _sharedState.rootPageNotifier();
    MultiCanvasEnvironment& environment = _canvases->environment();
    // The environment receives functions and not values, so the canvases read the mode and the
    // pause state as they are at the time of asking.
    environment.currentViewMode = [&state] { return state.viewMode(); };
    environment.isPausing = [&state] { return state.isPausing(); };
    _sensorState->sensorService().connectClient(_canvases->sensorInformationClient());
    // The reference page state is made with the edit state and outlives the canvases.
    ReferencePageNotifier& reference = _editState->referencePage();
    _canvases->setReferenceGeneratorFactory(ReferenceViewItemGenerator::factory(reference));
    reference.connectHost(*_canvases);
    qor::MeasurementDataNotifier& scans = _sensorState->measurementDataNotifier();
    // The subscription is kept in a member because the listening lasts as long as it does; the
    // destructor resets it explicitly.
    _scanFeed = scans.listen([this] { RootPageLogic::measurementDataUpdated(*this); });
}

// The search starts with the context itself, so passing the root page returns that page. A null
// context, or one outside a root page, gives null, which callers have to expect. The const_cast
// lets a const context lead to a page that can be changed.
RootPage* RootPage::of(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* root = qobject_cast<RootPage*>(const_cast<QWidget*>(w))) return root;
    }
    return nullptr;
}

// Makes a new page on each call, with the given parent as its owner. The page keeps references and
// lambdas into this object's state, so it must be gone before that state is. The switch has no
// default label, which lets compilers warn when a view mode is added without a case.
QWidget* RootPage::makePage(ViewMode mode, QWidget* parent) {
    RootPageNotifier& root = _sharedState.rootPageNotifier();
    RootSensorState& sensor = *_sensorState;
    switch (mode) {
        case ViewMode::options: {
            OptionPageEnvironment environment;
            environment.preferences = &_preferences;
            // These bindings take a reader, a function that registers a listener, and a writer.
            // The writer is null where the page may follow a value but has no way to set it, as
            // with the connection state here.
            environment.sensorConnected = {[&sensor] { return sensor.connectingNotifier().value(); },
                                           [&sensor](std::function<void()> listener) {
                                               return sensor.connectingNotifier().listen(std::move(listener));
                                           },
                                           nullptr};
            environment.bluetoothLink = {[&root] { return root.commType() == qor::CommType::bluetooth; },
                                         [&root](std::function<void()> listener) {
                                             return root.listen(std::move(listener));
                                         },
                                         nullptr};
            // Pausing can be written as well as read, so the third function is filled in. The
            // listener hears the whole root notifier, not just the pause flag, and has to read the
            // value again when called.
            environment.acquisitionPaused = {[&root] { return root.isPausing(); },
                                             [&root](std::function<void()> listener) {
                                                 return root.listen(std::move(listener));
                                             },
                                             [&root](bool value) { root.setIsPausing(value); }};
            environment.supportsMultiLayer = {
                [&sensor] { return sensor.sensorInformationNotifier().value()->supportsMultiLayer(); },
                [&sensor](std::function<void()> listener) {
                    return sensor.sensorInformationNotifier().listen(std::move(listener));
                },
                nullptr};
            environment.ignoreMaxTimeMessageShown = {[&root] { return root.showedIgnoreMaxTimeMessage(); },
                                                     [&root](std::function<void()> listener) {
                                                         return root.listen(std::move(listener));
                                                     },
                                                     [&root](bool value) {
                                                         // The flag goes one way: true marks the message as
                                                         // shown, and false is dropped because the notifier's
                                                         // setter takes no value.
                                                         if (value) root.setShowedIgnoreMaxTimeMessage();
                                                     }};
            // The captures of a coroutine lambda live in the closure and not in the coroutine's
            // frame, so the stored function has to outlive the start it is waiting for.
            environment.restartAcquisition = [&sensor]() -> QCoro::Task<> {
                co_await sensor.sensorService().startAcquisition();
            };
            RootEditState& edit = *_editState;
            environment.setDelayForEachArea = {
                [&edit] { return edit.editorPage().isSetDelayForEachArea(); },
                [&edit](std::function<void()> listener) { return edit.editorPage().listen(std::move(listener)); },
                [&edit](bool value) { edit.editorPage().setIsSetDelayForEachArea(value); }};
            environment.regionParamsSameValue = [&edit] { return edit.areRegionParamsSameValue(); };
            environment.changeRegionParamsToPerArea = [&edit, &sensor] {
                LayerDrawRecordLogic::changeRegionParamsToPerArea(*sensor.sensorInformationNotifier().value(),
                                                                  edit.areaModel());
            };
            // The measurement drawing follows the page's choices; a start applies the stored
            // ones to the same objects (RootPageLogic::loadPreviousSettings).
            MultiMeasurementCanvasController& canvases = *_canvases;
            environment.setDisplayRange = [&canvases](bool value) { canvases.setDisplayRange(value); };
            environment.setDisplayIntensity = [&canvases](bool value) { canvases.setDisplayIntensity(value); };
            // Draw modes, dot sizes and the error display go to the single paint state instance,
            // which is why these lambdas capture nothing, while the display switches above go to
            // the canvas controller.
            environment.setRangeDrawMode = [](DrawMode mode) { MeasurementPaintState::instance().rangeDrawMode = mode; };
            environment.setIntensityDrawMode = [](DrawMode mode) {
                MeasurementPaintState::instance().intensityDrawMode = mode;
            };
            environment.setRangeDotSize = [](int size) { MeasurementPaintState::instance().rangeDotSize = size; };
            environment.setIntensityDotSize = [](int size) { MeasurementPaintState::instance().intensityDotSize = size; };
            environment.setPlotErrorAsMaxRange = [](bool value) { MeasurementPaintState::instance().errorAsMaxValue = value; };
            environment.setGrouping = [this](int value) { RootPageLogic::setGrouping(*this, value); };
            environment.useHardware(*_hardwareAccessor);
            // Version, build number and product name are copied just when they have been set;
            // otherwise the environment keeps its defaults.
            if (AppInfo::isVersionSet()) {
                environment.version = AppInfo::version();
                environment.buildNumber = AppInfo::buildNumber();
            }
            if (AppInfo::isProductNameSet()) environment.productName = AppInfo::productName();
            environment.assetFolder = _setup.assetFolder;
            return new OptionPage(std::move(environment), nullptr, parent);
        }
        case ViewMode::sensorParameter:
            return new ParameterPage(_editState->parameterPage(), nullptr, parent);
        case ViewMode::regionParameter:
            return makeRegionParameterPage(parent);
        case ViewMode::monitor: {
            MonitorPageEnvironment environment;
            environment.service = &sensor.sensorService();
            environment.pausing = {[&root] { return root.isPausing(); },
                                   [&root](std::function<void()> listener) { return root.listen(std::move(listener)); },
                                   [&root](bool value) { root.setIsPausing(value); }};
            // The canvas widget is new for this page, but the controller behind it is the shared
            // one, so what the controller holds, such as the current layer or the grouping,
            // carries over between pages.
            auto* monitor =
                new MonitorModePage(environment, _bars->withPlotTools(new MultiMeasurementCanvas(*_canvases)), parent);
            RootRecordingState& recording = *_recordingState;
            monitor->setLogPlayerPanel(new LogPlayerWidget(recording.player(), recording.logExtractor(),
                                                           sensor.sensorInformationNotifier()));
            return monitor;
        }
        case ViewMode::refAreaEditor:
            return makeReferencePage(parent);
        case ViewMode::ioSimulation: {
            MonitorPageEnvironment environment;
            environment.service = &sensor.sensorService();
            environment.pausing = {[&root] { return root.isPausing(); },
                                   [&root](std::function<void()> listener) { return root.listen(std::move(listener)); },
                                   [&root](bool value) { root.setIsPausing(value); }};
            // This is what sets the environment apart from the monitor page's, which leaves the
            // field at its default. The settings belong to the edit state and so survive the page.
            environment.simulation = &_editState->simulationPage();
            return new SimulationPage(environment, _bars->withPlotTools(new MultiMeasurementCanvas(*_canvases)),
                                      parent);
        }
        case ViewMode::areaEditor:
            return makeAreaEditorPage(parent);
    }
    // Each case above returns, so this is reached just for a value outside the listed modes.
    return nullptr;
}

// The area editor edits on the root's canvases; teaching runs under its action bar.
QWidget* RootPage::makeAreaEditorPage(QWidget* parent) {
    RootEditState& edit = *_editState;
    MultiMeasurementCanvasController* canvases = _canvases.get();
    AreaTeachingController* teaching = &edit.teaching();
    EditorModePage::Parts parts;
    parts.canvases = canvases;
    parts.canvasProvider = canvases->provider();
    parts.canvas = _bars->withPlotTools(new MultiMeasurementCanvas(*canvases));
    parts.teachingActionBar = new ActionBarWidget(
        ActionBarWidget::setupFrom(edit.editorPage(), _sensorState->connectingNotifier(),
                                   _sharedState.rootPageNotifier(), teaching->actions(this)));
    parts.setCanvasRegion = [canvases](int region) { canvases->setCurrentRegionId(region); };
    // Copies the function, so the page and its region part both select the region on the same
    // controller.
    parts.region.setCanvasRegion = parts.setCanvasRegion;
    parts.region.startTeaching = [teaching] {
        // The lambda captures nothing and takes the controller as a parameter, because parameters
        // are copied into the coroutine's frame while captures would go with this temporary lambda
        // at the first suspension.
        UnhandledError::over(nullptr).start([](AreaTeachingController* self) -> QCoro::Task<> { co_await self->setTeachingArea(); }(teaching));
    };
    parts.region.regionSettings = [&edit] {
        // The model is looked up at each call, since selectModel can replace it while the page is
        // open. With no model selected the list is empty.
        const SensorModelBase* model = edit.selectedModel();
        return model ? model->regionParameters() : std::vector<IntSettingItem>{};
    };
    parts.preview.onSlotChanged = previewSlotChanged();
    parts.preview.listenConnection = connectionListener();
    // A tap that would leave a running teaching asks first.
    parts.preview.confirmLeaveTeaching = [this] {
        inputs::MessageDialog message(this);
        const QStringList lines = Translations::current().message().areaEdit().teaching().modeTransition();
        // Just the last line of the translated text is asked: from three lines, the third. The
        // check for an empty list is needed because last() must not be called on one.
        const QStringList question = lines.isEmpty() ? QStringList() : QStringList{lines.last()};
        // The hook has to return its answer directly, so waitFor runs a nested event loop until
        // the user replies. Other events, incoming scans among them, are still handled meanwhile.
        return QCoro::waitFor(message.showConfirm(question));
    };
    return new EditorModePage(edit.areaModel(), edit.previews(), std::move(parts), parent);
}

// Makes the handler shared by the area editor and the reference editor. It captures pointers to
// the state objects and not the page, so it is valid as long as the canvases, edit state and
// sensor state live.
std::function<void(int, int)> RootPage::previewSlotChanged() {
    ReferencePageNotifier* reference = &_editState->referencePage();
    MultiMeasurementCanvasController* canvases = _canvases.get();
    LayerDrawRecordNotifier* areas = &_editState->areaModel();
    RootPageNotifier* state = &_sharedState.rootPageNotifier();
    SensorServiceProvider* service = &_sensorState->sensorService();
    return [reference, canvases, areas, state, service](int area, int layer) {
        ReferenceVertexUtility::updateCurrentVertexIndexIfNecessary(*reference);
        const bool bluetooth = state->commType() == qor::CommType::bluetooth;
        // The layer is set before the start below, so that the start already applies to the new
        // layer.
        service->setCurrentAcquisitionLayerId(bluetooth, layer);
        // Acquisition starts again just over a connected Bluetooth link that is not paused.
        // Tapping layer 1 while paused sets the layer id to 1 and sends no start; over another
        // link the id is set and nothing else is sent.
        if (bluetooth && service->isConnecting() && !state->isPausing()) {
            UnhandledError::over(nullptr).start([](SensorServiceProvider* s) -> QCoro::Task<> { co_await s->startAcquisition(); }(service));
        }
        // An empty area model has no area to select, so the canvases keep their selection.
        // Otherwise area and layer are both set before the one repaint, which avoids drawing the
        // new area with the old layer.
        if (!areas->isEmpty()) {
            canvases->setCurrentAreaId(area);
            canvases->setCurrentLayerId(layer);
            canvases->repaintArea(false);
        }
    };
}

std::function<qor::Subscription(std::function<void()>)> RootPage::connectionListener() {
    qor::ConnectingNotifier* connecting = &_sensorState->connectingNotifier();
    // The subscription goes back to the caller, which decides how long it listens. The lambda
    // holds the notifier's address, so it must not be used after the sensor state is gone.
    return [connecting](std::function<void()> listener) { return connecting->listen(std::move(listener)); };
}

// The region parameter tables beside the preview list, whose entries mark the areas with
// edited or refused region parameters; a tap on an entry selects that area.
QWidget* RootPage::makeRegionParameterPage(QWidget* parent) {
    RootEditState& edit = *_editState;
    RegionParameterPageNotifier* regions = &edit.regionPage();
    AreaPreviewWidget::Hooks hooks;
    // The refusal is tested first, so an area that is both edited and refused shows as an error.
    // The layer argument is ignored, because these parameters are marked per area.
    hooks.editMark = [regions](int area, int) {
        if (regions->isErrorArea(area)) return AreaPreviewWidget::EditMark::error;
        if (regions->isAreaEdited(area)) return AreaPreviewWidget::EditMark::edited;
        return AreaPreviewWidget::EditMark::normal;
    };
    hooks.listenEditMarks = [regions](std::function<void()> listener) { return regions->listen(std::move(listener)); };
    hooks.listenConnection = connectionListener();
    auto* preview =
        new AreaPreviewWidget(ViewMode::regionParameter, edit.areaModel(), edit.previews(), std::move(hooks));
    return new RegionParameterModePage(edit.regionPage(), edit.regionEnvironment(), nullptr, preview, parent);
}

// The reference editor edits on the root's canvases (their reference generators) beside the
// preview list, whose single entry holds one row per sensor layer.
QWidget* RootPage::makeReferencePage(QWidget* parent) {
    RootEditState& edit = *_editState;
    ReferencePageNotifier* reference = &edit.referencePage();
    MultiMeasurementCanvasController* canvases = _canvases.get();
    LayerDrawRecordNotifier* areas = &edit.areaModel();
    AreaPreviewWidget::Hooks hooks;
    // The area argument is ignored, as the list has a single entry. The parameter state has no
    // layer and so counts for each row: if layer 0 is edited and a parameter is in error, the rows
    // of all layers show the error.
    hooks.editMark = [reference](int, int layer) {
        const GetReferenceLayerState layerState(layer);
        const GetReferenceParameterStateCommand anyParameter;
        if (reference->isError(layerState) || reference->isError(anyParameter)) return AreaPreviewWidget::EditMark::error;
        if (reference->isEdited(layerState) || reference->isEdited(anyParameter)) {
            return AreaPreviewWidget::EditMark::edited;
        }
        return AreaPreviewWidget::EditMark::normal;
    };
    hooks.listenEditMarks = [reference](std::function<void()> listener) {
        return reference->listen(std::move(listener));
    };
    hooks.onSlotChanged = previewSlotChanged();
    hooks.listenConnection = connectionListener();
    auto* preview = new AreaPreviewWidget(ViewMode::refAreaEditor, *areas, edit.previews(), std::move(hooks));
    return new ReferencePage(*reference, nullptr, _bars->withPlotTools(new MultiMeasurementCanvas(*canvases)), preview,
                             parent);
}

void RootPage::setMenuBar(QWidget* menuBar) {
    replaceSlot(_menuBar, menuBar, _column, 0);
}

void RootPage::setSideMenu(QWidget* sideMenu) {
    // Index 0 of the row puts the side menu before the content column.
    replaceSlot(_sideMenu, sideMenu, _row, 0);
}

void RootPage::setToolBar(QWidget* toolBar) {
    replaceSlot(_toolBar, toolBar, _contentColumn, 0);
}

void RootPage::setStatusBar(QWidget* statusBar) {
    // The status bar belongs after the content row. With a menu bar the column holds menu (0) and
    // row (1), so the index is 2; without one the row is at 0 and the index is 1. A menu bar added
    // later goes in at 0 and shifts both, which keeps the order.
    replaceSlot(_statusBar, statusBar, _column, _menuBar ? 2 : 1);
}

// Takes the slot by reference, so the member itself is updated. A null widget empties the slot.
// The new widget must not be the one already there, since the old one is scheduled for deletion.
void RootPage::replaceSlot(QWidget*& slot, QWidget* widget, QBoxLayout* layout, int index) {
    if (slot) {
        // The old widget leaves the layout before the new one goes in, so that the given index
        // counts just the remaining items. deleteLater allows a bar to be replaced from a handler
        // of its own.
        layout->removeWidget(slot);
        slot->deleteLater();
    }
    slot = widget;
    if (widget) layout->insertWidget(index, widget);
}

// After the first frame: the previous settings and then the initial operation loop.
void RootPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget is shown again, so the flag limits the task to
    // the first. It is set before the call, so a show event arriving during it cannot schedule a
    // second run.
    if (_firstFrameScheduled || !_setup.runFirstFrameTask) return;
    _firstFrameScheduled = true;
    runAfterFirstFrame();
}

// The window has drawn its first frame once it is exposed and the paint that follows
// has run; until then the window system's expose of the window is awaited.
void RootPage::runAfterFirstFrame() {
    QPointer<RootPage> self(this);
    auto start = [this, self] {
        // A zero timer fires from the event loop, after the present event has been dealt with,
        // which leaves room for the paint. With the page as its context object, Qt drops the call
        // if the page is destroyed first.
        QTimer::singleShot(0, this, [this, self] {
            if (self) UnhandledError::over(this).start(_logic.afterFirstFrame(QPointer<QWidget>(this)));
        });
    };
    QWindow* handle = window()->windowHandle();
    if (handle && handle->isExposed()) {
        start();
        return;
    }
    // Not shown yet by the window system (a window manager maps it a little later): the first
    // expose starts the task, once.
    if (!handle) {
        // A widget has no QWindow until its native window is created. Asking for winId() forces
        // that, and the handle is then fetched again so that there is a window to watch.
        window()->winId();
        handle = window()->windowHandle();
    }
    if (!handle) return;
    // No pointer is kept: the page owns the filter as its parent, and the filter deletes itself
    // once it has fired.
    new root_page_detail::FirstExpose(handle, this, std::move(start));
}

}  // namespace app
