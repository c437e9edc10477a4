#include "Page/Main/PageDataLife.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <QCoroTimer>

#include "Common/IndexOutOfRangeError.h"
#include "Page/Main/RootPage.h"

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
    _attempt.reset();
    _inConnection = true;
    // The link this connection made is not the pages' yet.
    _stateAtConnection = stateWith(false);
    // Values held without a sensor that come over its values as edits are held as a project.
    const PageDataOutcome planned = PageDataRules::rule(_stateAtConnection, {PageDataEventKind::connection});
    if (planned.edits == PageDataEdits::overSource) {
        held.keepEdits = false;
        // Written out as a save would, while the pages still have the project's shape.
        if (_root.sensorState().sensorInformationNotifier().value()) {
            held.project = _root.editState().project().projectText();
        }
        _attempt = Attempt{_origin, held.project, std::nullopt, std::nullopt, std::string()};
        if (held.project && !_root.editState().project().editedPageNames().isEmpty()) {
            _attempt->unedited = uneditedValues();
        }
    } else if (_origin == PageDataOrigin::scanLog) {
        held.keepEdits = false;
    } else if (const auto information = _root.sensorState().sensorInformationNotifier().value();
               information && !_root.editState().project().editedPageNames().isEmpty()) {
        _attempt = Attempt{_origin, std::nullopt, std::nullopt, _root.editState().project().projectText(),
                           layoutOf(*information)};
    }
    return held;
}

std::string PageDataLife::layoutOf(const qor::VntInformation& information) {
    return information.productName() + "/" + std::to_string(information.supportsMultiLayer()) + "/" +
           std::to_string(information.numberOfLayers()) + "/" + std::to_string(information.maxAreas()) + "/" +
           std::to_string(information.maxRegions()) + "/" + std::to_string(information.hasLaserOffArea());
}

std::optional<std::string> PageDataLife::editsOfAnotherLayout(const qor::VntInformation& information) const {
    if (!_attempt || !_attempt->edits || layoutOf(information) == _attempt->layout) return std::nullopt;
    return _attempt->edits;
}

void PageDataLife::linkUp() {
    // The project file opened before is not the sensor's values.
    PlomNotifier& project = _root.editState().plomNotifier();
    if (!project.plomFilePath().isEmpty()) project.clearPath();
}

void PageDataLife::pagesRead() {
    (void)applyIn(_stateAtConnection, {PageDataEventKind::connection});
    _attempt.reset();
}

QCoro::Task<> PageDataLife::connectionEnded(QPointer<QWidget> context, bool read, bool started) {
    const std::shared_ptr<bool> alive = _alive;
    std::optional<Attempt> attempt = std::move(_attempt);
    _attempt.reset();
    // A sensor no model supports is measured without a read: the project stays held as shown.
    if (!read && !started && attempt && attempt->project && context) {
        co_await takeBack(context, *attempt);
        if (!*alive) co_return;
    }
    _inConnection = false;
}

// A link that failed is closing, perhaps without being awaited: the pages take the project
// back once it is down.
QCoro::Task<> PageDataLife::takeBack(QPointer<QWidget> context, Attempt attempt) {
    const std::shared_ptr<bool> alive = _alive;
    using namespace std::chrono_literals;
    for (int check = 0; check < 500 && _root.sensorState().connectingNotifier().value(); ++check) {
        co_await QCoro::sleepFor(10ms);
        if (!*alive || !context) co_return;
    }
    if (_root.sensorState().connectingNotifier().value()) {
        std::printf("PageDataLife: the link stays up, the project stays held as the pages show it\n");
        std::fflush(stdout);
        co_return;
    }
    FileActionLogic& files = _root.editState().fileActions();
    co_await files.applyHeldProject(context, *attempt.project);
    if (!*alive) co_return;
    // The project's text gives the pages their shape and values, all unedited: the values they
    // were edited against come back, then the edited ones are taken in over them as edits.
    if (attempt.unedited && context) {
        restoreUnedited(*attempt.unedited);
        _takingBackEdits = true;
        co_await files.applyHeldProject(context, *attempt.project, true);
        if (!*alive) co_return;
        _takingBackEdits = false;
    }
    _origin = attempt.origin;
}

PageDataLife::Unedited PageDataLife::uneditedValues() {
    RootSensorState& sensor = _root.sensorState();
    Unedited values;
    values.areas = sensor.areaDataNotifier().value();
    values.regionParameters = sensor.regionParameterNotifier().areaData();
    values.sensorParameters = sensor.sensorParameterNotifier().details();
    values.referenceArea = sensor.referenceAreaNotifier().clone();
    values.referenceParameters = sensor.referenceParameterNotifier().details();
    return values;
}

void PageDataLife::restoreUnedited(const Unedited& values) {
    RootSensorState& sensor = _root.sensorState();
    RootPageNotifier& state = _root.sharedState().rootPageNotifier();
    state.setEditDiscardFlag(true);
    if (values.areas) sensor.areaDataNotifier().update(values.areas->clone().areas);
    try {
        sensor.regionParameterNotifier().setDetailValues(values.regionParameters);
    } catch (const qor::IndexOutOfRangeError&) {
        std::printf("PageDataLife: the region parameters no longer have the project's shape\n");
        std::fflush(stdout);
    }
    for (const qor::ParameterDetail& detail : values.sensorParameters) sensor.sensorParameterNotifier().setDetail(detail);
    sensor.referenceAreaNotifier().update(values.referenceArea);
    for (const qor::ParameterDetail& detail : values.referenceParameters) {
        sensor.referenceParameterNotifier().setDetail(detail);
    }
    state.setEditDiscardFlag(false);
}

bool PageDataLife::saved() {
    return apply({PageDataEventKind::save}).source == PageDataSource::saved;
}

void PageDataLife::allRead() {
    if (apply({PageDataEventKind::readAll}).edits == PageDataEdits::discarded) discardEdits();
}

}  // namespace app
