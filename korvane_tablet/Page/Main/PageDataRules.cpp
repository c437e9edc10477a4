#include "Page/Main/PageDataRules.h"

namespace app {

// The table. Rows are events, columns the states they meet; "-" is a cell that cannot happen
// (its reason is in the rule). Edited states are editedProject, editedSensorValues, editedLog and
// editsKeptAfterDisconnection; linked states are sensorValues and editedSensorValues.
//
//  event                 | unlinked states                          | linked states
//  ----------------------+------------------------------------------+-----------------------------------------
//  New                   | ask edited pages; defaults are the       | ask edited pages; defaults come as edits
//                        | source -> newProject; path cleared       | over the sensor's -> editedSensorValues
//  Open same model       | ask edited pages; the file is the        | ask edited pages; the file's values come
//                        | source -> project; path the file         | as edits over the sensor's -> edited...
//  Open another model    | as Open same model (the model changes)   | ask edited pages; refused with its
//                        |                                          | message, nothing changes
//  Open another layout   | as Open same model (the pages reshape)   | ask edited pages; mapped and warned,
//                        |                                          | edits over the sensor's
//  Save, Save As         | project, log: the saved values become    | the sensor's values keep their edits
//                        | the source -> project; sensor's values   | toward it; nothing changes but the path
//                        | kept after a disconnection: unchanged    |
//  log with settings     | ask edited pages; the log is the source  | - (the log player shows only unlinked)
//  log without settings  | the same; its missing sections default   | -
//  connection fails at   | nothing changes: the same state, marks,  | - (Connect is offered only unlinked)
//    any read            | question and path                        |
//  connection succeeds,  | nothing, log, sensorValuesKept: the      | -
//    same sensor         | sensor's values, no question; held       |
//                        | project or edited log: applied over the  |
//                        | sensor's and asked; kept edits: asked    |
//  ... another layout    | the same, with held values or edits      | -
//  ... another model     | mapped and warned as edits               | -
//  disconnection         | - (no link is up)                        | unedited -> sensorValuesKept, edited ->
//                        |                                          | editsKeptAfterDisconnection
//  Read All              | - (no link is up)                        | ask edited pages; what was read is the
//                        |                                          | source, edits discarded -> sensorValues
//  Write All accepted    | - (no link is up)                        | what was written is the source
//  Write All refused     | - (no link is up)                        | the refused values stay as they are
//  close, recording      | ask to stop the recording, then about    | the same
//                        | the edited pages                         |
//  close, no recording   | ask edited pages                         | the same

namespace {

PageDataOutcome cannot(std::string why) {
    PageDataOutcome outcome;
    outcome.name = "cannot happen";
    outcome.possible = false;
    outcome.why = std::move(why);
    return outcome;
}

PageDataOutcome cell(std::string name, PageDataState next, PageDataQuestion asks, PageDataSource source,
                     PageDataEdits edits, PageDataPath path) {
    PageDataOutcome outcome;
    outcome.name = std::move(name);
    outcome.next = next;
    outcome.asks = asks;
    outcome.source = source;
    outcome.edits = edits;
    outcome.path = path;
    return outcome;
}

// The question of an event that replaces the pages' values: asked when some page is edited.
PageDataQuestion editedQuestion(PageDataState state) {
    return PageDataRules::isEdited(state) ? PageDataQuestion::editedPages : PageDataQuestion::none;
}

bool holdsProject(PageDataState state) {
    return state == PageDataState::newProject || state == PageDataState::project ||
           state == PageDataState::editedProject;
}

PageDataOutcome newProjectRule(PageDataState state) {
    const PageDataQuestion asks = editedQuestion(state);
    if (PageDataRules::isLinked(state)) {
        return cell("New while linked: defaults as edits over the sensor's values", PageDataState::editedSensorValues,
                    asks, PageDataSource::unchanged, PageDataEdits::overSource, PageDataPath::cleared);
    }
    return cell("New: the defaults are the source", PageDataState::newProject, asks, PageDataSource::defaults,
                PageDataEdits::discarded, PageDataPath::cleared);
}

PageDataOutcome openRule(PageDataState state, PageDataEventKind kind) {
    const PageDataQuestion asks = editedQuestion(state);
    if (!PageDataRules::isLinked(state)) {
        return cell("Open without a link: the file is the source", PageDataState::project, asks, PageDataSource::file,
                    PageDataEdits::discarded, PageDataPath::file);
    }
    if (kind == PageDataEventKind::openAnotherModel) {
        return cell("Open of another model while linked: refused, nothing changes", state, asks,
                    PageDataSource::unchanged, PageDataEdits::kept, PageDataPath::kept);
    }
    if (kind == PageDataEventKind::openAnotherLayout) {
        return cell("Open of another layout while linked: mapped and warned, edits over the sensor's values",
                    PageDataState::editedSensorValues, asks, PageDataSource::unchanged, PageDataEdits::mapped,
                    PageDataPath::file);
    }
    return cell("Open while linked: the file's values are edits over the sensor's", PageDataState::editedSensorValues,
                asks, PageDataSource::unchanged, PageDataEdits::overSource, PageDataPath::file);
}

PageDataOutcome saveRule(PageDataState state) {
    switch (state) {
        case PageDataState::nothing:
        case PageDataState::newProject:
        case PageDataState::project:
        case PageDataState::editedProject:
        case PageDataState::log:
        case PageDataState::editedLog:
            return cell("Save without a link: the saved values are the source, a log's a project from then on",
                        PageDataState::project, PageDataQuestion::none, PageDataSource::saved,
                        PageDataEdits::discarded, PageDataPath::file);
        case PageDataState::sensorValues:
        case PageDataState::editedSensorValues:
        case PageDataState::editsKeptAfterDisconnection:
        case PageDataState::sensorValuesKept:
            return cell("Save of the sensor's values: a save is no write, edits toward the sensor stay", state,
                        PageDataQuestion::none, PageDataSource::unchanged, PageDataEdits::kept, PageDataPath::file);
    }
    return cannot("no such state");
}

PageDataOutcome logRule(PageDataState state, bool withSettings) {
    if (PageDataRules::isLinked(state)) return cannot("the log player is shown only without a link");
    return cell(withSettings ? "log: its values are the source" : "log: its values, and defaults where it has none",
                PageDataState::log, editedQuestion(state),
                withSettings ? PageDataSource::log : PageDataSource::defaults, PageDataEdits::discarded,
                PageDataPath::cleared);
}

PageDataOutcome connectionRule(PageDataState state, const PageDataEvent& event) {
    if (PageDataRules::isLinked(state)) return cannot("Connect is offered only without a link");
    if (event.failsAt != PageDataRead::none) {
        return cell("a connection that fails changes nothing", state, PageDataQuestion::none,
                    PageDataSource::unchanged, PageDataEdits::kept, PageDataPath::kept);
    }
    const bool sameSensor = event.peer == PageDataPeer::sameSensor;
    const PageDataEdits carried = sameSensor ? PageDataEdits::overSource : PageDataEdits::mapped;
    switch (state) {
        case PageDataState::nothing:
        case PageDataState::log:
        case PageDataState::sensorValuesKept:
            return cell("connected: the sensor's values, nothing to ask", PageDataState::sensorValues,
                        PageDataQuestion::none, PageDataSource::sensor, PageDataEdits::discarded,
                        PageDataPath::cleared);
        case PageDataState::newProject:
        case PageDataState::project:
        case PageDataState::editedProject:
        case PageDataState::editedLog:
            // Unedited, the project is in its file and New's defaults are New's: nothing typed is lost.
            if (event.peer == PageDataPeer::anotherModel && holdsProject(state) && !PageDataRules::isEdited(state)) {
                return cell("connected to another model: the held project is refused with its message",
                            PageDataState::sensorValues, PageDataQuestion::none, PageDataSource::sensor,
                            PageDataEdits::discarded, PageDataPath::cleared);
            }
            return cell(sameSensor ? "connected: the held values come over the sensor's and are asked about"
                                   : "connected to another layout: the held values are mapped, warned and asked about",
                        PageDataState::editedSensorValues, PageDataQuestion::pagesOverTheSensor,
                        PageDataSource::sensor, carried, PageDataPath::cleared);
        case PageDataState::editsKeptAfterDisconnection:
            return cell(sameSensor ? "connected again: the kept edits are asked about over what the sensor holds"
                                   : "connected elsewhere: the kept edits are named as edits, mapped and warned",
                        PageDataState::editedSensorValues, PageDataQuestion::pagesOverTheSensor,
                        PageDataSource::sensor, sameSensor ? PageDataEdits::kept : PageDataEdits::mapped,
                        PageDataPath::cleared);
        case PageDataState::sensorValues:
        case PageDataState::editedSensorValues:
            break;
    }
    return cannot("Connect is offered only without a link");
}

PageDataOutcome linkedOnly(PageDataState state, const PageDataEvent& event) {
    if (!PageDataRules::isLinked(state)) return cannot("no link is up");
    switch (event.kind) {
        case PageDataEventKind::disconnection:
            return cell("disconnected: the values and their edits stay, toward that sensor",
                        PageDataRules::isEdited(state) ? PageDataState::editsKeptAfterDisconnection
                                                       : PageDataState::sensorValuesKept,
                        PageDataQuestion::none, PageDataSource::unchanged, PageDataEdits::kept, PageDataPath::kept);
        case PageDataEventKind::readAll:
            return cell("Read All: what was read is the source, edits discarded", PageDataState::sensorValues,
                        editedQuestion(state), PageDataSource::sensor, PageDataEdits::discarded, PageDataPath::kept);
        case PageDataEventKind::writeAllAccepted:
            return cell("Write All: what was written is the source", PageDataState::sensorValues,
                        PageDataQuestion::none, PageDataSource::written, PageDataEdits::discarded,
                        PageDataPath::kept);
        case PageDataEventKind::writeAllRefused:
            return cell("Write All refused in part: what was taken is the source, the rest stays as it was", state,
                        PageDataQuestion::none, PageDataSource::written, PageDataEdits::kept, PageDataPath::kept);
        default:
            break;
    }
    return cannot("not an event of a link");
}

}  // namespace

bool PageDataRules::isEdited(PageDataState state) {
    return state == PageDataState::editedProject || state == PageDataState::editedSensorValues ||
           state == PageDataState::editedLog || state == PageDataState::editsKeptAfterDisconnection;
}

bool PageDataRules::isLinked(PageDataState state) {
    return state == PageDataState::sensorValues || state == PageDataState::editedSensorValues;
}

PageDataOutcome PageDataRules::rule(PageDataState state, const PageDataEvent& event) {
    switch (event.kind) {
        case PageDataEventKind::newProject: return newProjectRule(state);
        case PageDataEventKind::openSameModel:
        case PageDataEventKind::openAnotherModel:
        case PageDataEventKind::openAnotherLayout: return openRule(state, event.kind);
        case PageDataEventKind::save:
        case PageDataEventKind::saveAs: return saveRule(state);
        case PageDataEventKind::logWithSettings: return logRule(state, true);
        case PageDataEventKind::logWithoutSettings: return logRule(state, false);
        case PageDataEventKind::connection: return connectionRule(state, event);
        case PageDataEventKind::disconnection:
        case PageDataEventKind::readAll:
        case PageDataEventKind::writeAllAccepted:
        case PageDataEventKind::writeAllRefused: return linkedOnly(state, event);
        case PageDataEventKind::closeWithRecording:
            return cell("close while recording: the recording's question, then the edited pages'",
                        PageDataState::nothing, PageDataQuestion::recordingThenEditedPages, PageDataSource::unchanged,
                        PageDataEdits::discarded, PageDataPath::kept);
        case PageDataEventKind::closeWithoutRecording:
            return cell("close: the edited pages' question", PageDataState::nothing, editedQuestion(state),
                        PageDataSource::unchanged, PageDataEdits::discarded, PageDataPath::kept);
    }
    return cannot("no such event");
}

std::vector<PageDataState> PageDataRules::allStates() {
    return {PageDataState::nothing,       PageDataState::newProject,         PageDataState::project,
            PageDataState::editedProject, PageDataState::sensorValues,       PageDataState::editedSensorValues,
            PageDataState::log,           PageDataState::editedLog,          PageDataState::editsKeptAfterDisconnection,
            PageDataState::sensorValuesKept};
}

std::vector<PageDataEvent> PageDataRules::allEvents() {
    using K = PageDataEventKind;
    std::vector<PageDataEvent> events;
    for (K kind : {K::newProject, K::openSameModel, K::openAnotherModel, K::openAnotherLayout, K::save, K::saveAs,
                   K::logWithSettings, K::logWithoutSettings}) {
        events.push_back({kind});
    }
    for (PageDataPeer peer : {PageDataPeer::sameSensor, PageDataPeer::anotherLayout, PageDataPeer::anotherModel}) {
        for (PageDataRead read : {PageDataRead::none, PageDataRead::information, PageDataRead::areas,
                                  PageDataRead::referenceArea, PageDataRead::regionParameters,
                                  PageDataRead::sensorParameters}) {
            events.push_back({K::connection, peer, read});
        }
    }
    for (K kind : {K::disconnection, K::readAll, K::writeAllAccepted, K::writeAllRefused, K::closeWithRecording,
                   K::closeWithoutRecording}) {
        events.push_back({kind});
    }
    return events;
}

std::string PageDataRules::stateName(PageDataState state) {
    switch (state) {
        case PageDataState::nothing: return "nothing";
        case PageDataState::newProject: return "newProject";
        case PageDataState::project: return "project";
        case PageDataState::editedProject: return "editedProject";
        case PageDataState::sensorValues: return "sensorValues";
        case PageDataState::editedSensorValues: return "editedSensorValues";
        case PageDataState::log: return "log";
        case PageDataState::editedLog: return "editedLog";
        case PageDataState::editsKeptAfterDisconnection: return "editsKeptAfterDisconnection";
        case PageDataState::sensorValuesKept: return "sensorValuesKept";
    }
    return "?";
}

std::string PageDataRules::eventName(const PageDataEvent& event) {
    using K = PageDataEventKind;
    switch (event.kind) {
        case K::newProject: return "new";
        case K::openSameModel: return "openSameModel";
        case K::openAnotherModel: return "openAnotherModel";
        case K::openAnotherLayout: return "openAnotherLayout";
        case K::save: return "save";
        case K::saveAs: return "saveAs";
        case K::logWithSettings: return "logWithSettings";
        case K::logWithoutSettings: return "logWithoutSettings";
        case K::disconnection: return "disconnection";
        case K::readAll: return "readAll";
        case K::writeAllAccepted: return "writeAllAccepted";
        case K::writeAllRefused: return "writeAllRefused";
        case K::closeWithRecording: return "closeWithRecording";
        case K::closeWithoutRecording: return "closeWithoutRecording";
        case K::connection: break;
    }
    static const char* const peers[] = {"SameSensor", "AnotherLayout", "AnotherModel"};
    static const char* const reads[] = {"Succeeds", "FailsAtInformation", "FailsAtAreas", "FailsAtReferenceArea",
                                        "FailsAtRegionParameters", "FailsAtSensorParameters"};
    return std::string("connection") + peers[static_cast<int>(event.peer)] + reads[static_cast<int>(event.failsAt)];
}

}  // namespace app
