#pragma once

#include <string>
#include <vector>

namespace app {

// What the edit pages hold, as far as the rules of their life tell states apart. Whether a page is
// edited is never kept: it is derived by comparing its values with its source's (the exact
// equality), and the state is read from where the values came from, that comparison and the link.
enum class PageDataState {
    nothing,                      // nothing yet: the program has just started
    newProject,                   // New's defaults, unedited, no link
    project,                      // an opened or saved project's values, unedited, no link
    editedProject,                // a project's (or New's) values with edits over them, no link
    sensorValues,                 // the sensor's values as last read or written, unedited, link up
    editedSensorValues,           // the same with edits over them, link up
    log,                          // a scan log's values, unedited, no link
    editedLog,                    // a scan log's values with edits over them, no link
    editsKeptAfterDisconnection,  // edits over the sensor's values, the link gone down
    sensorValuesKept,             // the sensor's values, unedited, the link gone down
};

enum class PageDataEventKind {
    newProject,
    openSameModel,     // a project of the model and layout the pages have
    openAnotherModel,  // a project of another model
    openAnotherLayout, // a project of the same model with other counts of areas, layers or regions
    save,
    saveAs,
    logWithSettings,     // a scan log with the settings of the pages it fills
    logWithoutSettings,  // a scan log with some of those sections missing or empty
    connection,          // see PageDataPeer and PageDataRead
    disconnection,
    readAll,
    writeAllAccepted,
    writeAllRefused,  // the sensor refused some value
    closeWithRecording,
    closeWithoutRecording,
};

// The sensor a connection reaches, against the one the pages' values were made for.
enum class PageDataPeer { sameSensor, anotherLayout, anotherModel };

// The read a connection stops at; none when every read succeeded.
enum class PageDataRead { none, information, areas, referenceArea, regionParameters, sensorParameters };

struct PageDataEvent {
    PageDataEventKind kind = PageDataEventKind::newProject;
    PageDataPeer peer = PageDataPeer::sameSensor;
    PageDataRead failsAt = PageDataRead::none;

    bool operator==(const PageDataEvent&) const = default;
};

// The question asked before the event changes the pages.
enum class PageDataQuestion {
    none,
    // "Following settings are changed." with exactly the pages that differ from their source;
    // asked only when one does. No keeps the pages as they are.
    editedPages,
    // The connection's question: the pages that differ from what the sensor now holds, after the
    // reads. Yes loads the sensor's values, No keeps the edits over them.
    pagesOverTheSensor,
    // "Do you want to stop saving logs and exit the application?", then the edited pages'
    // question when a page differs.
    recordingThenEditedPages,
};

// What the pages are compared with afterwards: their source.
enum class PageDataSource {
    unchanged,
    defaults,  // New's defaults (a log's for its missing sections)
    file,      // the opened project's values
    log,       // the scan log's values
    sensor,    // the sensor's values as read
    saved,     // the values just saved
    written,   // the values the sensor took
};

// What becomes of the values the pages held.
enum class PageDataEdits {
    kept,        // the pages keep their values and their edits
    discarded,   // every page takes its source's values: nothing is edited afterwards
    overSource,  // the new values come as edits over the source (a file over the sensor's values)
    mapped,      // values of another layout or model come as edits, mapped and warned about
};

// The project file the window names.
enum class PageDataPath { kept, file, cleared };

struct PageDataOutcome {
    std::string name;  // what the cell is, for diagnostics and the table's readers
    bool possible = true;
    std::string why;  // a cell that cannot happen: why
    PageDataState next = PageDataState::nothing;
    PageDataQuestion asks = PageDataQuestion::none;
    PageDataSource source = PageDataSource::unchanged;
    PageDataEdits edits = PageDataEdits::kept;
    PageDataPath path = PageDataPath::kept;
};

// The rules of the edit pages' life in one place: state x event -> next state and effects.
// Plain data in, plain data out; PageDataLife asks it for every decision it makes.
class PageDataRules {
public:
    static PageDataOutcome rule(PageDataState state, const PageDataEvent& event);

    // The pages hold edits over their source.
    static bool isEdited(PageDataState state);
    // A link is up.
    static bool isLinked(PageDataState state);

    static std::vector<PageDataState> allStates();
    static std::vector<PageDataEvent> allEvents();
    static std::string stateName(PageDataState state);
    static std::string eventName(const PageDataEvent& event);
};

}  // namespace app
