#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Page/Communication/ConnectionInitializerEnvironment.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceAreaEditRecord.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceHistoryObject.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "Page/Main/PageDataOrigin.h"
#include "Page/Main/PageDataRules.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Notifier/ReferenceParameterNotifier.h"
#include "VntLib/Data/Notifier/RegionParameterNotifier.h"
#include "VntLib/Data/Notifier/SensorParameterNotifier.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"
#include "VntLib/Data/Reference/ReferenceAreaRecord.h"

namespace app {

class RootPage;

// The one owner of the life of the edit pages' data: where the values they hold came from
// (`PageDataOrigin`) and what each event of a connection, a file or a log does to them. Every
// place that changes what the pages hold tells this owner, which looks the event up in
// PageDataRules (the table of every state and event) and applies what it says. Whether a page is
// edited is never kept here: it is derived by comparing each page's values with its source's.
//
// Beyond the table, a connection's own steps:
//   link up                         the project path is emptied: the pages are about to hold the
//                                     sensor's values, Save asks where rather than overwrite it
//   connection starts               everything the pages are is kept aside whole: the sensor's
//                                     information and model they were shaped by, the sensor-side
//                                     values they are edited against, their values, marks and
//                                     undo history, the project path and the origin. A held
//                                     project is also written out as its file text, applied over
//                                     the sensor's values once they are read; a log's values
//                                     give way; the sensor's values keep their pending edits
//   the sensor's information told   pending edits made over a sensor of another layout meet this
//                                     sensor as a held project of theirs would (mapped and warned
//                                     about); pending edits made over another model are named as
//                                     edits in a question before anything is read over them
//   connection read the pages       origin sensor (after a held project was applied); what was
//                                     kept aside is dropped
//   connection ended short          the link is down: the pages are put back whole as they were
//     (failed or cancelled before     when the connection started, whatever the reads had reached
//     the pages were read)
//   disconnection                   nothing: the sensor's values with their pending edits stay
class PageDataLife {
public:
    explicit PageDataLife(RootPage& root) : _root(root) {}
    PageDataLife(const PageDataLife&) = delete;
    PageDataLife& operator=(const PageDataLife&) = delete;

    PageDataOrigin origin() const { return _origin; }
    // The state the table knows the pages by: where their values came from, whether a page
    // differs from its source, whether a link is up.
    PageDataState state() const;
    // The table's rule for the event in the present state; the origin follows its next state.
    PageDataOutcome apply(const PageDataEvent& event);
    // Every page takes its source's values: what "discard" means wherever it is asked. A scan
    // log leaves the reference area as it is.
    void discardEdits(bool referenceArea = true);

    void projectOpened(bool connected);
    PageDataOutcome newProjectMade(bool connected);
    PageDataOutcome scanLogLoaded();

    // The pages as a connection starts, taken (and kept aside) before the sensor's information
    // reshapes them.
    ConnectionInitializerEnvironment::HeldPages connectionStarts();
    // What the pending edits are to the sensor being connected, once it has told its information.
    ConnectionInitializerEnvironment::PendingEdits pendingEditsMeet(const qor::VntInformation& information) const;
    // A link came up.
    void linkUp();
    // The pages hold the sensor's values (with a held project applied over them).
    void pagesRead();
    // The connection started by connectionStarts ended; `read` is false when it ended before
    // pagesRead, `started` true when the measurement runs. Ended short, the pages are put back
    // as they were when it started.
    void connectionEnded(bool read, bool started);

    // From connectionStarts to the end of connectionEnded: a connection decides what the pages hold.
    bool inConnection() const { return _inConnection; }

    // A project file was saved: true when the saved values become the pages' unedited ones. A
    // log's values saved offline are a project from then on.
    bool saved();
    // Read All has read the pages: what was read is their source, nothing is edited over it.
    void allRead();

private:
    // Everything the pages are at a connection's start.
    struct Pages {
        PageDataOrigin origin = PageDataOrigin::none;
        QString projectPath;
        std::shared_ptr<const qor::VntInformation> information;
        std::optional<std::string> modelName;
        // The sensor-side holders.
        std::shared_ptr<const qor::AreaData> areas;
        qor::RegionParameterNotifier::Contents regionParameters;
        qor::VntParameter sensorParameters;
        qor::ParameterDefinitionList sensorDefinitions;
        std::vector<qor::ReferenceLayerRecord> referenceArea;
        qor::ReferenceParameter referenceParameters;
        qor::ParameterDefinitionList referenceDefinitions;
        // The pages.
        LayerDrawRecordNotifier::Held areaPage;
        HistoryChannelHost<qor::LayerRecord>::Stacks areaHistory;
        ReferenceAreaEditRecord referencePage;
        HistoryChannelHost<ReferenceHistoryObject>::Stacks referenceHistory;
        RegionParameterPageNotifier::Held regionPage;
        qor::OrderedMap<ParameterRecord> parameterPage;
        std::int64_t currentAreaId = 0;
        std::int64_t currentLayerId = 0;
        bool setDelayForEachArea = false;
    };

    // Pending edits over a sensor's values, kept from a connection's start until its end.
    struct Edits {
        std::string text;
        std::string layout;
        std::string modelName;
        QStringList pages;
    };

    // The model and the numbers of areas, layers and regions.
    static std::string layoutOf(const qor::VntInformation& information);
    static std::string modelNameOf(const qor::VntInformation& information);

    PageDataState stateWith(bool linked) const;
    PageDataOutcome applyIn(PageDataState before, const PageDataEvent& event);
    Pages pages() const;
    void putBack(const Pages& pages);

    RootPage& _root;
    PageDataOrigin _origin = PageDataOrigin::none;
    std::optional<Pages> _before;
    std::optional<Edits> _edits;
    bool _inConnection = false;
    // What the pages were when the connection in progress started: its rule's state.
    PageDataState _stateAtConnection = PageDataState::nothing;
};

}  // namespace app
