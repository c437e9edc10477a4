#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoroTask>

#include "Page/Communication/ConnectionInitializerEnvironment.h"
#include "Page/Main/PageDataOrigin.h"
#include "Page/Main/PageDataRules.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Parameter/ParameterDetail.h"
#include "VntLib/Data/Reference/ReferenceAreaRecord.h"
#include "VntLib/Data/RegionParameter/AreaParameterData.h"

namespace app {

class RootPage;

// The one owner of the life of the edit pages' data: where the values they hold came from
// (`PageDataOrigin`) and what each event of a connection, a file or a log does to them. Every
// place that changes what the pages hold tells this owner, which looks the event up in
// PageDataRules (the table of every state and event) and applies what it says. Whether a page is
// edited is never kept here: it is derived by comparing each page's values with its source's.
//
// Beyond the table, a connection's own steps:
//   connection starts               a held project is written out as its file text, applied over
//                                     the sensor's values once they are read; a log's values give
//                                     way; the sensor's values keep their pending edits
//   the sensor's information told   pending edits made over another layout or model meet this
//                                     sensor as a held project of theirs would (mapped and warned
//                                     about, or refused with its message), never written as they are
//   connection ended short          a held project stays held: the pages take it back as it was
//     (failed or cancelled read)      when the connection started, its values and its edits (the
//                                     pages edited then, and only those, are edited again)
class PageDataLife {
public:
    explicit PageDataLife(RootPage& root) : _root(root) {}
    ~PageDataLife() { *_alive = false; }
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

    // The pages as a connection starts, taken before the sensor's information reshapes them.
    ConnectionInitializerEnvironment::HeldPages connectionStarts();
    // The sensor being connected has told its information. Pending edits over the values of a
    // sensor of another layout or model are not edits of this one's: their pages' text, to be
    // applied as a project of that layout or model would be (mapped and warned about, or
    // refused with its message). None when the layout is the same or nothing is pending.
    std::optional<std::string> editsOfAnotherLayout(const qor::VntInformation& information) const;
    // A link came up.
    void linkUp();
    // The pages hold the sensor's values (with a held project applied over them).
    void pagesRead();
    // The connection started by connectionStarts ended; `read` is false when it ended before
    // pagesRead, `started` true when the measurement runs. A project held at its start and not
    // read over is held again: once the link is down the pages take it back.
    QCoro::Task<> connectionEnded(QPointer<QWidget> context, bool read, bool started);

    // From connectionStarts to the end of connectionEnded: a connection decides what the pages hold.
    bool inConnection() const { return _inConnection; }
    // A failed connection's held project is taking its edits back in over its unedited values.
    bool takesBackEdits() const { return _takingBackEdits; }

    // A project file was saved: true when the saved values become the pages' unedited ones. A
    // log's values saved offline are a project from then on.
    bool saved();
    // Read All has read the pages: what was read is their source, nothing is edited over it.
    void allRead();

private:
    // Without a sensor the sensor-side holders hold a project's unedited values: what the pages
    // are edited against.
    struct Unedited {
        std::shared_ptr<const qor::AreaData> areas;
        qor::AreaParameterData regionParameters;
        std::vector<qor::ParameterDetail> sensorParameters;
        std::vector<qor::ReferenceLayerRecord> referenceArea;
        std::vector<qor::ParameterDetail> referenceParameters;
    };

    // A held project's text at a connection's start, until that connection ends.
    struct Attempt {
        PageDataOrigin origin = PageDataOrigin::none;
        std::optional<std::string> project;
        // The held project's unedited values when some page was edited over them.
        std::optional<Unedited> unedited;
        // Pending edits over a sensor's values: their text and the layout they were made on.
        std::optional<std::string> edits;
        std::string layout;
    };

    // The model and the numbers of areas, layers and regions.
    static std::string layoutOf(const qor::VntInformation& information);

    PageDataState stateWith(bool linked) const;
    PageDataOutcome applyIn(PageDataState before, const PageDataEvent& event);
    Unedited uneditedValues();
    // The holders take the unedited values again, and with them the pages (edits dropped).
    void restoreUnedited(const Unedited& values);
    QCoro::Task<> takeBack(QPointer<QWidget> context, Attempt attempt);

    RootPage& _root;
    PageDataOrigin _origin = PageDataOrigin::none;
    std::optional<Attempt> _attempt;
    bool _inConnection = false;
    // What the pages were when the connection in progress started: its rule's state.
    PageDataState _stateAtConnection = PageDataState::nothing;
    bool _takingBackEdits = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace app
