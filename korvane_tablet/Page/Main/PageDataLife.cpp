#include "Page/Main/PageDataLife.h"

#include <cstdio>
#include <memory>
#include <string>

#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/RootPage.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/SensorModelBase.h"

namespace app {

PageDataState PageDataLife::state() const {
    return stateWith(_root.sensorState().connectingNotifier().value());
}

PageDataState PageDataLife::stateWith(bool linked) const {
    const bool edited = !_root.editState().project().editedPageNames().isEmpty();
    switch (_origin) {
        case PageDataOrigin::none: return PageDataState::nothing;
        case PageDataOrigin::newProject:
            return edited ? PageDataState::editedProject : PageDataState::newProject;
        case PageDataOrigin::project: return edited ? PageDataState::editedProject : PageDataState::project;
        case PageDataOrigin::scanLog: return edited ? PageDataState::editedLog : PageDataState::log;
        case PageDataOrigin::sensor:
            if (linked) return edited ? PageDataState::editedSensorValues : PageDataState::sensorValues;
            return edited ? PageDataState::editsKeptAfterDisconnection : PageDataState::sensorValuesKept;
    }
    return PageDataState::nothing;
}

PageDataOutcome PageDataLife::apply(const PageDataEvent& event) {
    return applyIn(state(), event);
}

PageDataOutcome PageDataLife::applyIn(PageDataState before, const PageDataEvent& event) {
    PageDataOutcome outcome = PageDataRules::rule(before, event);
    if (!outcome.possible) {
        // The program reached a cell the table says cannot happen: the pages stay as they are.
        std::printf("PageDataLife: %s in %s: %s\n", PageDataRules::eventName(event).c_str(),
                    PageDataRules::stateName(before).c_str(), outcome.why.c_str());
        std::fflush(stdout);
        return outcome;
    }
    switch (outcome.next) {
        case PageDataState::nothing: _origin = PageDataOrigin::none; break;
        case PageDataState::newProject: _origin = PageDataOrigin::newProject; break;
        case PageDataState::project: _origin = PageDataOrigin::project; break;
        case PageDataState::editedProject:
            // Edits over New's defaults are still a new project's.
            if (_origin != PageDataOrigin::newProject) _origin = PageDataOrigin::project;
            break;
        case PageDataState::log:
        case PageDataState::editedLog: _origin = PageDataOrigin::scanLog; break;
        case PageDataState::sensorValues:
        case PageDataState::editedSensorValues:
        case PageDataState::editsKeptAfterDisconnection:
        case PageDataState::sensorValuesKept: _origin = PageDataOrigin::sensor; break;
    }
    // The pages no longer hold the project the title named: Save must not write over it.
    if (outcome.path == PageDataPath::cleared) _root.editState().plomNotifier().clearPath();
    return outcome;
}

void PageDataLife::discardEdits(bool referenceArea) {
    // A page equal to its source is left alone, its undo history with it.
    RootEditState& edit = _root.editState();
    if (edit.areaModel().isEdited()) edit.areaModel().discardEditValue();
    if (referenceArea && edit.referencePage().isEdited()) edit.referencePage().discardEditValue();
    if (edit.regionPage().isEdited()) edit.regionPage().discardEditValue();
    if (edit.parameterPage().isEdited()) edit.parameterPage().discardEditValue();
}

void PageDataLife::projectOpened(bool connected) {
    // Every kind of Open moves the origin alike; which kind it was tells only its messages.
    (void)connected;
    (void)apply({PageDataEventKind::openSameModel});
}

PageDataOutcome PageDataLife::newProjectMade(bool connected) {
    (void)connected;
    return apply({PageDataEventKind::newProject});
}

PageDataOutcome PageDataLife::scanLogLoaded() {
    return apply({PageDataEventKind::logWithSettings});
}

ConnectionInitializerEnvironment::HeldPages PageDataLife::connectionStarts() {
    ConnectionInitializerEnvironment::HeldPages held;
    _edits.reset();
    // The window's close and Save wait for the connection's end.
    if (!_inConnection) _root.sharedState().rootPageNotifier().beginFillingPages();
    _inConnection = true;
    _before = pages();
    const auto information = _root.sensorState().sensorInformationNotifier().value();
    // The link this connection made is not the pages' yet.
    _stateAtConnection = stateWith(false);
    // Values held without a sensor that come over its values as edits are held as a project.
    const PageDataOutcome planned = PageDataRules::rule(_stateAtConnection, {PageDataEventKind::connection});
    if (planned.edits == PageDataEdits::overSource) {
        held.keepEdits = false;
        // Written out as a save would, while the pages still have the project's shape.
        if (information) held.project = _root.editState().project().projectText();
    } else if (_origin == PageDataOrigin::scanLog) {
        held.keepEdits = false;
    } else if (const QStringList edited = _root.editState().project().editedPageNames();
               information && !edited.isEmpty()) {
        _edits = Edits{_root.editState().project().projectText(), layoutOf(*information), modelNameOf(*information),
                       edited};
    }
    return held;
}

std::string PageDataLife::layoutOf(const qor::VntInformation& information) {
    return information.productName() + "/" + std::to_string(information.supportsMultiLayer()) + "/" +
           std::to_string(information.numberOfLayers()) + "/" + std::to_string(information.maxAreas()) + "/" +
           std::to_string(information.maxRegions()) + "/" + std::to_string(information.hasLaserOffArea());
}

std::string PageDataLife::modelNameOf(const qor::VntInformation& information) {
    const std::unique_ptr<SensorModelBase> plugin = PluginFactory::make(information.productName());
    return plugin ? plugin->information().modelName() : information.productName();
}

ConnectionInitializerEnvironment::PendingEdits PageDataLife::pendingEditsMeet(
    const qor::VntInformation& information) const {
    ConnectionInitializerEnvironment::PendingEdits meeting;
    if (!_edits) return meeting;
    if (const std::string connected = modelNameOf(information); connected != _edits->modelName) {
        meeting.ofAnotherModel = _edits->pages;
        meeting.editedModel = QString::fromStdString(_edits->modelName);
        meeting.connectedModel = QString::fromStdString(connected);
    } else if (layoutOf(information) != _edits->layout) {
        meeting.asProject = _edits->text;
    }
    return meeting;
}

void PageDataLife::linkUp() {
    // The project file opened before is not the sensor's values.
    PlomNotifier& project = _root.editState().plomNotifier();
    if (!project.plomFilePath().isEmpty()) project.clearPath();
}

void PageDataLife::pagesRead() {
    (void)applyIn(_stateAtConnection, {PageDataEventKind::connection});
    _before.reset();
    _edits.reset();
}

void PageDataLife::connectionEnded(bool read, bool started) {
    std::optional<Pages> before = std::move(_before);
    _before.reset();
    _edits.reset();
    if (_inConnection) _root.sharedState().rootPageNotifier().endFillingPages();
    _inConnection = false;
    if (read || started || !before) return;
    // Every way of ending short closes the link before it gets here; a link still up is a sensor
    // no model supports that did not start measuring, whose pages were never read.
    if (_root.sensorState().connectingNotifier().value()) {
        std::printf("PageDataLife: the connection ended short with the link up; the pages stay as shown\n");
        std::fflush(stdout);
        return;
    }
    putBack(*before);
}

PageDataLife::Pages PageDataLife::pages() const {
    RootSensorState& sensor = _root.sensorState();
    RootEditState& edit = _root.editState();
    Pages pages;
    pages.origin = _origin;
    pages.projectPath = edit.plomNotifier().plomFilePath();
    pages.information = sensor.sensorInformationNotifier().value();
    if (const SensorModelBase* model = _root.sharedState().rootPageNotifier().sensorModel()) {
        pages.modelName = model->information().modelName();
    }
    pages.areas = sensor.areaDataNotifier().value();
    pages.regionParameters = sensor.regionParameterNotifier().contents();
    pages.sensorParameters = sensor.sensorParameterNotifier().parameter();
    pages.sensorDefinitions = sensor.sensorParameterNotifier().definitionsNotifier().value();
    pages.referenceArea = sensor.referenceAreaNotifier().clone();
    pages.referenceParameters = sensor.referenceParameterNotifier().parameter();
    pages.referenceDefinitions = sensor.referenceParameterNotifier().definitionsNotifier().value();
    pages.areaPage = edit.areaModel().held();
    pages.areaHistory = edit.areaHistory().stacks();
    pages.referencePage = edit.referencePage().record();
    pages.referenceHistory = edit.referenceHistory().stacks();
    pages.regionPage = edit.regionPage().held();
    pages.parameterPage = edit.parameterPage().records();
    pages.currentAreaId = edit.editorPage().currentAreaId();
    pages.currentLayerId = edit.editorPage().currentLayerIdValue();
    pages.setDelayForEachArea = edit.editorPage().isSetDelayForEachArea();
    return pages;
}

// The order matters: each holder told of its old contents makes its listeners reshape the pages
// after it (the information the model's pages, the sensor-side values the edit pages), so the
// pages' own contents go back last, over whatever those listeners made of them.
void PageDataLife::putBack(const Pages& pages) {
    RootSensorState& sensor = _root.sensorState();
    RootEditState& edit = _root.editState();
    RootPageNotifier& state = _root.sharedState().rootPageNotifier();

    if (pages.information) {
        sensor.sensorInformationNotifier().setValue(std::const_pointer_cast<qor::VntInformation>(pages.information));
    }
    edit.selectModel(pages.modelName ? &*pages.modelName : nullptr);

    state.setEditDiscardFlag(true);
    if (pages.areas) sensor.areaDataNotifier().setValue(pages.areas);
    sensor.regionParameterNotifier().restore(pages.regionParameters);
    sensor.sensorParameterNotifier().restore(pages.sensorParameters, pages.sensorDefinitions);
    sensor.referenceAreaNotifier().update(pages.referenceArea);
    sensor.referenceParameterNotifier().restore(pages.referenceParameters, pages.referenceDefinitions);
    state.setEditDiscardFlag(false);

    edit.areaModel().restore(pages.areaPage);
    edit.areaHistory().restore(pages.areaHistory);
    edit.referencePage().restore(pages.referencePage);
    edit.referenceHistory().restore(pages.referenceHistory);
    edit.regionPage().restore(pages.regionPage);
    edit.parameterPage().restore(pages.parameterPage);
    edit.editorPage().setIsSetDelayForEachArea(pages.setDelayForEachArea);
    edit.editorPage().setCurrentAreaId(pages.currentAreaId);
    edit.editorPage().setCurrentLayerId(pages.currentLayerId);

    if (pages.information) {
        MultiMeasurementCanvasController& canvases = _root.canvasController();
        canvases.updateIN(*pages.information);
        if (pages.information->supportsMultiLayer()) {
            canvases.growTo(pages.information->numberOfLayers());
        } else {
            canvases.shrinkTo(1);
        }
        canvases.repaintArea(true);
    }
    edit.previews().repaintAll();
    edit.plomNotifier().setPlomFilePath(pages.projectPath);
    _origin = pages.origin;
}

bool PageDataLife::saved() {
    return apply({PageDataEventKind::save}).source == PageDataSource::saved;
}

void PageDataLife::allRead() {
    if (apply({PageDataEventKind::readAll}).edits == PageDataEdits::discarded) discardEdits();
}

}  // namespace app
