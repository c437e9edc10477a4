// The life of the edit pages' data through connections, failed connections, disconnections,
// project files and scan logs, walked through the real window against the loopback sensor.
// Each row is a walk of steps over one sensor; after every step the test checks what the area
// editor shows, the project file the window names, and as the step calls for it the question
// of the connection, where Save writes and what, and what the sensor holds after Write All.
// The values are told apart by one arc (area 1, layer 0, region 0) whose radius names where
// it came from: the sensor's, an edit's, project A's or B's, or a scan log's.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QFile>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "DefaultSensor.h"
#include "File/Plom/PlomParser.h"
#include "File/QlxLog/GetQlx.h"
#include "File/SerializableAreaData.h"
#include "Messenger.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/RootRecordingState.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/SensorModelBase.h"
#include "RegionText.h"
#include "SensorEmulator.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "support/DialogAnswers.h"
#include "support/ScanLogText.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"
#include "support/TempFolderHost.h"

namespace app::pagedatalifetest {

struct LifeSensor {
    const char* name;
    emulator::SensorModelKind model;
    const char* modelName;
    bool multiLayer;
};

const LifeSensor kLifeSensors[] = {
    {"threeLayers", emulator::SensorModelKind::krx62tbn, "KRX-62TBN", true},
    {"threeLayersOtherModel", emulator::SensorModelKind::krx62tbm, "KRX-62TBM", true},
    {"singleLayer", emulator::SensorModelKind::krx62tbm, "KRX-62TBM", false},
};

// How the question about edits made for another model begins.
const QString kOtherModelQuestion = QStringLiteral("The following settings were edited for a ");

// The radius of the marking arc: where the values came from.
constexpr int kSensorArc = 1500;
constexpr int kEditArc = 1777;
constexpr int kProjectAArc = 2100;
constexpr int kProjectBArc = 2300;
constexpr int kLogArc = 2500;

enum class Act {
    connect,         // Communication > Connect; the question answered with `answer`
    connectFailing,  // the same, with the sensor silent to the read `read`
    disconnect,      // Communication > Disconnect
    open,            // File > Open of `file`
    loadLog,         // the log player loads `file`
    edit,            // the marking arc takes the edit's radius
    editSetting,     // the same, and a sensor parameter takes another value
    save,            // File > Save; a save dialog answers `file`
    saveAs,          // File > Save as `file`
    writeAll,        // Communication > Write All from the area editor
    close,           // the window is closed: the question that lists the edited pages is cancelled
    editSkip,        // Sensor Settings: the scan skip count takes `skip`
    readAll,         // Communication > Read All from the area editor, its question answered Yes
    sensorHolds,     // the sensor, restarted or changed by another tool, holds the skip count `skip`
    readAllDropped,  // Read All, during which the sensor closes the link at its sensor parameter read
    sensorDrops,     // the sensor closes the link while measuring and comes back holding the skip count
                     // `skip`; the program connects again by itself, the question answered with `answer`
};

// The read the sensor is silent to.
enum class Read { none, information, areas, referenceArea, regionParameters };

// What the connection asks.
enum class Question { notChecked, none, listsAreas, withoutAreas };

struct Step {
    Act act;
    const char* file = "";
    int shows = 0;            // the radius the area editor shows afterwards
    const char* title = "";   // the project file the window names afterwards
    int answer = 1;           // connect: 0 loads the sensor's values, 1 keeps the edits
    Question question = Question::notChecked;
    Read read = Read::none;
    bool drops = false;       // connectFailing: the sensor closes the link at the read, not silent
    bool asksWhere = false;   // save: the save dialog was shown
    // The pages marked as edited afterwards, by name, '|' between; not checked when null. Close:
    // the pages its question lists.
    const char* marks = nullptr;
    int skip = -1;  // editSkip, sensorHolds: the scan skip count
    // The pages the step's "Following settings are changed." lists, '|' between ("": no such
    // question); not checked when null.
    const char* asks = nullptr;
    // Afterwards: the scan skip count Sensor Settings shows, the sensor holds and a saved file
    // holds; not checked when negative.
    int pageSkip = -1;
    int sensorSkip = -1;
    int fileSkip = -1;
};

struct Walk {
    const char* name;
    std::vector<Step> steps;
    bool multiLayerOnly = false;
    // The sensor is left out of protection mode (as an earlier session in an editor leaves it).
    bool unprotected = false;
    // The sensor says it takes no detached region, yet holds one beside the marking arc.
    bool unreportedDetached = false;
};

Step connect(int answer, Question question, int shows, const char* title = "") {
    return {.act = Act::connect, .shows = shows, .title = title, .answer = answer, .question = question};
}
Step connectFailing(Read read, int shows, const char* title) {
    return {.act = Act::connectFailing, .shows = shows, .title = title, .read = read};
}
Step disconnect(int shows, const char* title = "") { return {.act = Act::disconnect, .shows = shows, .title = title}; }
Step open(const char* file, int shows) { return {.act = Act::open, .file = file, .shows = shows, .title = file}; }
Step loadLog(int shows) { return {.act = Act::loadLog, .file = "L.qlx", .shows = shows}; }
Step edit(const char* title = "") { return {.act = Act::edit, .shows = kEditArc, .title = title}; }
// Save: the file named is the one written, the one the window names afterwards.
Step save(const char* file, bool asksWhere, int shows) {
    return {.act = Act::save, .file = file, .shows = shows, .title = file, .asksWhere = asksWhere};
}
Step saveAs(const char* file, int shows) {
    return {.act = Act::saveAs, .file = file, .shows = shows, .title = file, .asksWhere = true};
}
Step writeAll(int shows) { return {.act = Act::writeAll, .shows = shows}; }
Step close(int shows, const char* marks) { return {.act = Act::close, .shows = shows, .marks = marks}; }

// The pages an area edit and a sensor parameter edit mark.
constexpr const char* kAreaAndSensorEdited = "Area Settings|Sensor Settings";

Step editSkip(int skip, int shows, const char* title, const char* marks) {
    return {.act = Act::editSkip, .shows = shows, .title = title, .marks = marks, .skip = skip, .pageSkip = skip};
}
Step readAll(int shows) { return {.act = Act::readAll, .shows = shows}; }
Step sensorHolds(int skip, int shows) { return {.act = Act::sensorHolds, .shows = shows, .skip = skip}; }
Step readAllDropped(int shows) { return {.act = Act::readAllDropped, .shows = shows}; }
Step sensorDrops(int skip, int shows) { return {.act = Act::sensorDrops, .shows = shows, .skip = skip}; }

// The pages are what they were: the window names the project file again, nothing is marked.
Step failingAt(Read read) {
    Step step = connectFailing(read, kProjectAArc, "A.plom");
    step.marks = "";
    return step;
}

// Edits made to a held project are still edits after a failed connection: the same pages are
// marked, closing asks about them, Save As writes them, and once connected the question lists
// them and Write All puts them on the sensor.
std::vector<Step> editedProjectHeldThroughAFailedConnection(Read read) {
    Step edited{.act = Act::editSetting, .shows = kEditArc, .title = "A.plom", .marks = kAreaAndSensorEdited};
    Step failing = connectFailing(read, kEditArc, "A.plom");
    failing.marks = kAreaAndSensorEdited;
    Step saved = saveAs("E.plom", kEditArc);
    saved.marks = "";
    Step closing = close(kEditArc, kAreaAndSensorEdited);
    closing.title = "A.plom";
    return {open("A.plom", kProjectAArc), edited, failing, failing, closing, saved,
            connect(1, Question::listsAreas, kEditArc), writeAll(kEditArc)};
}

// The same up to the save, with an area its file keeps a detached region in: the region stays
// with the edits taken back (a sensor that refuses it would empty the area at the next connection).
std::vector<Step> editedProjectWithAnUnreportedDetachedRegion(Read read) {
    std::vector<Step> steps = editedProjectHeldThroughAFailedConnection(read);
    steps.resize(6);
    return steps;
}

// Connecting with a held project, keeping its edits, puts the project on the sensor.
std::vector<Step> projectHeldThroughAFailedConnection(Read read) {
    return {open("A.plom", kProjectAArc), failingAt(read), failingAt(read),
            connect(1, Question::listsAreas, kProjectAArc), writeAll(kProjectAArc)};
}

// A value the sensor came to hold differently after a Read All (restarted, or changed by another
// tool) is an edit when the link is made again: the question names its page, and Write All
// writes what the question named. `comesBack` are the steps by which the link is made again;
// the last of them meets the question.
std::vector<Step> sensorChangedAfterAReadAll(std::vector<Step> comesBack) {
    Step typed = editSkip(3, kSensorArc, "", "Sensor Settings");
    Step written = writeAll(kSensorArc);
    written.sensorSkip = 3;
    Step read = readAll(kSensorArc);
    read.asks = "";
    read.marks = "";
    read.pageSkip = 3;
    Step edited = edit();
    edited.marks = "Area Settings";
    Step& back = comesBack.back();
    back.asks = kAreaAndSensorEdited;
    back.marks = kAreaAndSensorEdited;
    back.pageSkip = 3;
    Step writtenAgain = writeAll(kEditArc);
    writtenAgain.sensorSkip = 3;
    std::vector<Step> steps = {connect(1, Question::none, kSensorArc), typed, written, read, edited};
    steps.insert(steps.end(), comesBack.begin(), comesBack.end());
    steps.push_back(writtenAgain);
    return steps;
}

// Disconnect, the sensor changes, Connect.
std::vector<Step> sensorChangedAfterAReadAll() {
    return sensorChangedAfterAReadAll(
        {disconnect(kEditArc), sensorHolds(0, kEditArc), connect(1, Question::listsAreas, kEditArc)});
}

// The link ended by the sensor itself while it measures, which comes back restarted: the
// program connects again by itself and reads the sensor again, as a connection does.
std::vector<Step> sensorRestartedAfterAReadAll() { return sensorChangedAfterAReadAll({sensorDrops(0, kEditArc)}); }

// "Discard the edit and load the settings?" answered Yes for a log whose settings record is
// empty: nothing of the edit is left, in the pages, the saved file or the next connection.
std::vector<Step> logWithAnEmptySettingsRecordOverAnEditedProject() {
    Step typed = editSkip(3, kProjectAArc, "A.plom", "Sensor Settings");
    Step loaded = loadLog(kLogArc);
    loaded.file = "E.qlx";
    loaded.asks = "Sensor Settings";
    loaded.marks = "";
    loaded.pageSkip = 0;
    Step saved = saveAs("C.plom", kLogArc);
    saved.marks = "";
    saved.fileSkip = 0;
    Step back = connect(1, Question::listsAreas, kLogArc);
    back.asks = "Area Settings";
    back.pageSkip = 0;
    Step written = writeAll(kLogArc);
    written.sensorSkip = 0;
    return {open("A.plom", kProjectAArc), typed, loaded, saved, back, written};
}

// Edits of a project saved offline after a failed connection: the save makes them the project's
// values, and the connection then asks about every page that differs from the sensor's.
std::vector<Step> projectSavedAfterAFailedConnection(Read read) {
    Step edited = edit("A.plom");
    Step typed = editSkip(5, kEditArc, "A.plom", kAreaAndSensorEdited);
    Step failing = connectFailing(read, kEditArc, "A.plom");
    failing.marks = kAreaAndSensorEdited;
    failing.pageSkip = 5;
    // The failed connection gave the project back with its file: Save writes to it.
    Step saved = save("A.plom", false, kEditArc);
    saved.marks = "";
    saved.pageSkip = 5;
    saved.fileSkip = 5;
    Step back = connect(1, Question::listsAreas, kEditArc);
    back.asks = kAreaAndSensorEdited;
    back.marks = kAreaAndSensorEdited;
    back.pageSkip = 5;
    Step written = writeAll(kEditArc);
    written.sensorSkip = 5;
    return {open("A.plom", kProjectAArc), edited, typed, failing, saved, back, written};
}

// A Read All the sensor ends by dropping the link leaves no discard in force and gives up nothing
// of what the user types after it: once the link is made again the question names both pages and
// Write All writes them.
std::vector<Step> editsAfterAReadAllTheSensorEnded() {
    Step dropped = readAllDropped(kSensorArc);
    dropped.marks = "";
    Step typed = editSkip(3, kSensorArc, "", "Sensor Settings");
    Step edited = edit();
    edited.marks = kAreaAndSensorEdited;
    Step back = connect(1, Question::listsAreas, kEditArc);
    back.asks = kAreaAndSensorEdited;
    back.marks = kAreaAndSensorEdited;
    back.pageSkip = 3;
    Step written = writeAll(kEditArc);
    written.sensorSkip = 3;
    return {connect(1, Question::none, kSensorArc), dropped, typed, edited, back, written};
}

// The steps as a user took them: the skip count typed before the arc, and a connection the sensor
// ends at its information read, by silence or by closing the link.
std::vector<Step> projectSavedAfterTheSensorFailedItsInformationRead(bool drops) {
    Step typed = editSkip(5, kProjectAArc, "A.plom", "Sensor Settings");
    Step edited = edit("A.plom");
    edited.marks = kAreaAndSensorEdited;
    Step failing = connectFailing(Read::information, kEditArc, "A.plom");
    failing.drops = drops;
    failing.marks = kAreaAndSensorEdited;
    failing.pageSkip = 5;
    Step saved = save("A.plom", false, kEditArc);
    saved.marks = "";
    saved.pageSkip = 5;
    saved.fileSkip = 5;
    Step back = connect(1, Question::listsAreas, kEditArc);
    back.asks = kAreaAndSensorEdited;
    back.marks = kAreaAndSensorEdited;
    back.pageSkip = 5;
    Step written = writeAll(kEditArc);
    written.sensorSkip = 5;
    return {open("A.plom", kProjectAArc), typed, edited, failing, saved, back, written};
}

const std::vector<Walk>& lifeWalks() {
    static const std::vector<Walk> walks = {
        {"sensorChangedAfterAReadAll", sensorChangedAfterAReadAll()},
        {"sensorRestartedAfterAReadAll", sensorRestartedAfterAReadAll()},
        {"editsAfterAReadAllTheSensorEnded", editsAfterAReadAllTheSensorEnded()},
        {"skipThenArcSavedAfterASilentInformationRead", projectSavedAfterTheSensorFailedItsInformationRead(false)},
        {"skipThenArcSavedAfterTheLinkDroppedAtTheInformationRead",
         projectSavedAfterTheSensorFailedItsInformationRead(true)},
        {"logWithAnEmptySettingsRecordOverAnEditedProject", logWithAnEmptySettingsRecordOverAnEditedProject()},
        {"projectSavedAfterAConnectionFailedAtTheInformation",
         projectSavedAfterAFailedConnection(Read::information)},
        {"projectSavedAfterAConnectionFailedAtTheAreas", projectSavedAfterAFailedConnection(Read::areas)},
        {"projectHeldThroughAFailedInformationRead", projectHeldThroughAFailedConnection(Read::information)},
        {"projectHeldThroughAFailedAreaRead", projectHeldThroughAFailedConnection(Read::areas)},
        {"projectHeldThroughAFailedReferenceRead", projectHeldThroughAFailedConnection(Read::referenceArea)},
        {"projectHeldThroughAFailedRegionParameterRead",
         projectHeldThroughAFailedConnection(Read::regionParameters), true},
        {"editedProjectHeldThroughAFailedAreaRead", editedProjectHeldThroughAFailedConnection(Read::areas)},
        {"editedProjectHeldThroughAFailedInformationRead",
         editedProjectHeldThroughAFailedConnection(Read::information)},
        {"editedProjectHeldThroughAFailedReferenceRead", editedProjectHeldThroughAFailedConnection(Read::referenceArea)},
        {"editedProjectHeldThroughAFailedRegionParameterRead",
         editedProjectHeldThroughAFailedConnection(Read::regionParameters), true},
        {"editedProjectWithAnUnreportedDetachedRegionThroughAFailedAreaRead",
         editedProjectWithAnUnreportedDetachedRegion(Read::areas), false, false, true},
        {"logLoadedOverAnOpenedProject",
         {open("A.plom", kProjectAArc), loadLog(kLogArc), save("L.plom", true, kLogArc),
          save("L.plom", false, kLogArc), connect(1, Question::listsAreas, kLogArc), writeAll(kLogArc)}},
        {"logLoadedAfterAProjectOpenedWhileConnected",
         {connect(1, Question::none, kSensorArc), open("A.plom", kProjectAArc), disconnect(kProjectAArc, "A.plom"),
          loadLog(kLogArc), save("L.plom", true, kLogArc), connect(0, Question::listsAreas, kSensorArc)}},
        {"logGivesWayToTheSensor", {loadLog(kLogArc), connect(1, Question::none, kSensorArc)}},
        {"saveDuringADisconnectionKeepsTheEdits",
         {connect(1, Question::none, kSensorArc), edit(), disconnect(kEditArc), save("E.plom", true, kEditArc),
          connect(1, Question::listsAreas, kEditArc), writeAll(kEditArc)}},
        {"editsPendingOverReconnections",
         {connect(1, Question::none, kSensorArc), edit(), disconnect(kEditArc),
          connect(1, Question::listsAreas, kEditArc), disconnect(kEditArc),
          connect(0, Question::listsAreas, kSensorArc)}},
        // The connection ends in the monitor, asked for from the area editor where File > Open
        // is: one start of the measurement, not two.
        {"twoProjectsOpenedThenConnected",
         {open("A.plom", kProjectAArc), open("B.plom", kProjectBArc), connect(1, Question::listsAreas, kProjectBArc),
          writeAll(kProjectBArc)},
         false,
         true},
        {"heldProjectGivesWayWhenTheSensorsValuesAreLoaded",
         {open("A.plom", kProjectAArc), connect(0, Question::listsAreas, kSensorArc), save("S.plom", true, kSensorArc)}},
        {"projectSavedOfflineStaysHeld",
         {open("A.plom", kProjectAArc), edit("A.plom"), saveAs("C.plom", kEditArc),
          connect(1, Question::listsAreas, kEditArc), writeAll(kEditArc)}},
        {"projectOpenedWhileConnectedIsEditsOverTheSensor",
         {connect(1, Question::none, kSensorArc), open("A.plom", kProjectAArc), disconnect(kProjectAArc, "A.plom"),
          save("A.plom", false, kProjectAArc), connect(1, Question::listsAreas, kProjectAArc),
          writeAll(kProjectAArc)}},
    };
    return walks;
}

struct LifeCase {
    std::size_t walk;
    std::size_t sensor;
};

std::vector<LifeCase> lifeCases() {
    std::vector<LifeCase> cases;
    for (std::size_t w = 0; w < lifeWalks().size(); ++w) {
        for (std::size_t s = 0; s < std::size(kLifeSensors); ++s) {
            if (lifeWalks()[w].multiLayerOnly && !kLifeSensors[s].multiLayer) continue;
            cases.push_back({w, s});
        }
    }
    return cases;
}

// The radius of an arc; 0 for any other region or none.
int arcRadius(const qor::RegionRecord* region) {
    const auto* arc = dynamic_cast<const qor::RegionArcRecord*>(region);
    return arc ? static_cast<int>(std::lround(arc->radius())) : 0;
}

// A shifted arc is a detached one.
std::string arcText(int radius, int shiftX = 0) {
    emulator::RegionText region;
    region.type = 'A';
    region.shiftX = shiftX;
    region.radius = radius;
    region.startAngle = 10000;
    region.endAngle = 170000;
    return region.encode();
}

// The window against the emulated sensor, with the steps of the walks and what they check.
class PageDataLifeWalk : public shelltest::SensorWindowFixture {
protected:
    // The emulated sensor of that kind, holding the marking arc with the sensor's radius; one
    // layer of 32 areas with a laser-off area 0, or three layers.
    void describeSensor(const LifeSensor& kind) {
        emulator::DefaultSensor& defaults = sensor.installDefaultSensor(kind.model);
        if (!kind.multiLayer) {
            emulator::EmulatorModel& model = sensor.model();
            model.setInformation("max_areas", "1", "32");
            model.setInformation("max_regions", "2", "3");
            model.setInformation("supports_multi_layer", "0", "0");
            model.setInformation("number_of_layers", "2", "1");
            model.setInformation("supports_laser_off_area", "0", "1");
        }
        defaults.areas().store.clear();
        defaults.areas().store[{1, 0, 0}] = arcText(kSensorArc);
        _multiLayer = kind.multiLayer;
    }

    // A detached arc beside the marking arc, on a sensor that says it takes none.
    void holdUnreportedDetachedRegion() {
        sensor.model().setInformation("supports_detached", "0", "0");
        sensor.defaultSensor()->areas().store[{1, 0, 1}] = arcText(2500, 400);
    }

    // The detached arc beside the marking arc, as the area editor shows it.
    bool showsDetachedRegion() {
        const qor::LayerRecord layer = areas().editData(1, 0);
        return layer.length() > 1 && layer[1] && layer[1]->isDetached();
    }

    // Projects A and B saved from this sensor, and a scan log of its model.
    void makeFiles(const LifeSensor& kind) {
        openWindow({.messenger = &messenger});
        ASSERT_NO_FATAL_FAILURE(connectToSensor(0));
        ASSERT_EQ(shownArc(), kSensorArc);
        setArc(kProjectAArc);
        ASSERT_NO_FATAL_FAILURE(runSave(Act::saveAs, "A.plom"));
        setArc(kProjectBArc);
        ASSERT_NO_FATAL_FAILURE(runSave(Act::saveAs, "B.plom"));
        closeWindow();
        ASSERT_EQ(fileArc("A.plom"), kProjectAArc);
        ASSERT_EQ(fileArc("B.plom"), kProjectBArc);

        const std::unique_ptr<SensorModelBase> plugin = PluginFactory::make(kind.modelName);
        ASSERT_TRUE(plugin);
        const qor::VntInformation information(plugin->information().records());
        const int layers = std::max(information.numberOfLayers(), 1);
        const int regions = information.maxRegions();
        qor::AreaData logged = qor::AreaData::empty(information.maxAreas(), regions, layers);
        std::vector<qor::RegionPtr> marked{
            std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(0), kLogArc, 10.0, 170.0)};
        for (int r = 1; r < regions; ++r) marked.push_back(qor::RegionPolygonRecord::empty(r));
        logged.areas[1].layers[0] = qor::LayerRecord(0, marked);
        const qor::SerializableAreaData areaBlock(logged.clone().areas, information.supportsMultiLayer(),
                                                  information.areaMaxRange());
        std::string text = qor::GetQlx::header("Korvane Ostrel", "1.0.0", information, 1,
                                               {{qor::HeaderTags::areaRecord, &areaBlock}});
        text += ScanLogText::body({{.timestamp = 0}, {.timestamp = 100}}, kind.modelName);
        QFile file(host.path("L.qlx"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        // The same log with a settings record that holds no line.
        std::string empty = qor::GetQlx::header("Korvane Ostrel", "1.0.0", information, 1,
                                                {{qor::HeaderTags::areaRecord, &areaBlock}});
        empty += "[settingRecord]\r\n\r\n";
        empty += ScanLogText::body({{.timestamp = 0}, {.timestamp = 100}}, kind.modelName);
        QFile emptyFile(host.path("E.qlx"));
        ASSERT_TRUE(emptyFile.open(QIODevice::WriteOnly));
        emptyFile.write(empty.data(), static_cast<qint64>(empty.size()));
    }

    // The scan skip count Sensor Settings shows; -1 without one.
    int pageSkip() {
        const auto value = root().editState().parameterPage().editValue("scan_skip_count");
        const auto* number = value ? std::get_if<std::int64_t>(&*value) : nullptr;
        return number ? static_cast<int>(*number) : -1;
    }

    // The scan skip count the sensor holds.
    int heldSkip() {
        const auto* parameter = emulator::EmulatorModel::find(sensor.model().sensorParameters, "scan_skip_count");
        return parameter ? std::stoi(parameter->value, nullptr, 16) : -1;
    }

    // The scan skip count a project file holds; -1 without the file or the line.
    int fileSkip(const char* name) {
        const QByteArray bytes = host.contents(host.path(QString::fromLatin1(name)));
        for (const QByteArray& line : bytes.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.startsWith("scan_skip_count=")) return trimmed.mid(16).toInt();
        }
        return -1;
    }

    // The pages the question "Following settings are changed." lists, '|' between; "" when it
    // was not asked.
    static std::string questionPages(const QStringList& shown) {
        for (const QString& message : shown) {
            const QStringList lines = message.split('\n');
            if (!lines.contains(QStringLiteral("Following settings are changed."))) continue;
            QStringList pages;
            for (const QString& line : lines) {
                if (line.startsWith(QStringLiteral("- "))) pages << line.mid(2);
            }
            return pages.join('|').toStdString();
        }
        return "";
    }

    LayerDrawRecordNotifier& areas() { return root().editState().areaModel(); }

    int shownArc() {
        if (areas().slotCount() <= areas().layerCount()) return -1;
        const qor::LayerRecord layer = areas().editData(1, 0);
        return layer.length() > 0 ? arcRadius(layer[0].get()) : -1;
    }

    // The marking arc takes the radius as an edit of the area editor.
    void setArc(int radius) {
        const qor::LayerRecord layer = areas().editData(1, 0);
        std::vector<qor::RegionPtr> regions;
        for (int k = 0; k < layer.length(); ++k) regions.push_back(layer[k]);
        ASSERT_FALSE(regions.empty());
        regions[0] = std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(0), radius, 10.0, 170.0);
        areas().updateEditLayer(1, 0, qor::LayerRecord(0, regions));
        shelltest::spinEvents();
    }

    // The radius of the marking arc in a project file, as the program's reader reads it; -1
    // without the file or the arc.
    int fileArc(const char* name) {
        const QByteArray bytes = host.contents(host.path(QString::fromLatin1(name)));
        if (bytes.isEmpty()) return -1;
        std::vector<std::string> lines;
        for (const QByteArray& line : bytes.split('\n')) lines.push_back(line.toStdString());
        std::optional<qor::PlomContents> contents;
        if (qor::PlomParser::read(lines, contents) != qor::PlomReadResult::successToRead || !contents) return -1;
        const std::optional<qor::AreaData> data = contents->areaData();
        if (!data) return -1;
        for (const qor::AreaRecord& area : data->areas) {
            if (area.areaNumber == 1 && area.length() > 0 && area[0].length() > 0) return arcRadius(area[0][0].get());
        }
        return -1;
    }

    // The radius of the marking arc on the sensor; -1 when it holds none that reads.
    int sensorArc() {
        const auto& store = sensor.defaultSensor()->areas().store;
        const auto found = store.find({1, 0, 0});
        if (found == store.end()) return -1;
        const std::optional<emulator::RegionText> region = emulator::RegionText::decode(found->second);
        return region && region->type == 'A' ? region->radius : -1;
    }

    // Every message on the way, answered: the question with `answer`, any other with its first
    // button, until `done`.
    bool answerUntil(const std::function<bool()>& done, int answer, int timeoutMs = shelltest::kConnectPatienceMs) {
        const auto choose = [answer](const QStringList& lines) {
            const bool otherModel = !lines.isEmpty() && lines.first().startsWith(kOtherModelQuestion);
            return lines.contains(QStringLiteral("Following settings are changed.")) || otherModel ? answer : 0;
        };
        return shelltest::runUntil([&] {
            if (auto dialog = answerDialogBy(choose, 50)) shown << dialog->lines.join('\n');
            return done();
        }, timeoutMs);
    }

    bool connected() { return root().sensorState().connectingNotifier().value(); }
    bool settling() { return root().editState().dataLife().inConnection(); }
    bool measuring() { return root().sensorState().sensorController().measurementMonitoringTask().isRunning; }

    void connectToSensor(int answer) {
        ASSERT_TRUE(shelltest::startConnectingByMenu(root(), QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(answerUntil([&] { return shelltest::waitForMonitorMeasuring(root(), 100) && !settling(); }, answer))
            << shown.join('|').toStdString();
        ASSERT_TRUE(shelltest::waitForNoDialog());
    }

    void connectFailing(Read read, bool drops) {
        emulator::Fault silent;
        silent.silent = !drops;
        silent.closeInstead = drops;
        const bool multi = _multiLayer;
        std::string header;
        switch (read) {
            case Read::information: header = "IN"; break;
            case Read::areas: header = multi ? "cAR" : "AR"; break;
            case Read::referenceArea: header = "YR"; break;
            case Read::regionParameters: header = "cHR"; break;
            case Read::none: break;
        }
        sensor.setFault(header, silent);
        ASSERT_TRUE(shelltest::startConnectingByMenu(root(), QStringLiteral("127.0.0.1")));
        // The failure is told, the link closed and the connection's end applied.
        const bool ended = answerUntil([&] {
            return !shown.isEmpty() && !connected() && !settling() && !shelltest::waitForDialog(20);
        }, 0);
        sensor.clearFaults();
        ASSERT_TRUE(ended) << shown.join('|').toStdString();
    }

    // Save or Save as, each message answered with its first button.
    void runSave(Act act, const char* file) {
        host.dialogAnswer = host.path(QString::fromLatin1(file));
        FileActionLogic& files = root().editState().fileActions();
        if (act == Act::save) {
            runFileAction(files.save(&root()));
        } else {
            runFileAction([](QCoro::Task<bool> task) -> QCoro::Task<> { co_await std::move(task); }(files.saveAs(&root())));
        }
    }

    template <class Task>
    void runFileAction(Task task) {
        while (!task.isReady()) {
            if (auto dialog = answerDialog(0, 200)) shown << dialog->lines.join('\n');
        }
        QCoro::waitFor(task);
    }

    void writeAll() {
        ASSERT_TRUE(shelltest::showViewMode(root(), ViewMode::areaEditor));
        ASSERT_TRUE(shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::communication,
                                              QStringLiteral("menuBar.connection.writeAll")));
        const RootPageNotifier& state = root().sharedState().rootPageNotifier();
        bool began = false;
        ASSERT_TRUE(answerUntil([&] {
            const bool busy = state.isWritingToSensor();
            began = began || busy;
            return began && !busy;
        }, 0));
        ASSERT_TRUE(shelltest::waitForNoDialog());
    }

    void perform(const Step& step) {
        switch (step.act) {
            case Act::connect:
                ASSERT_NO_FATAL_FAILURE(connectToSensor(step.answer));
                break;
            case Act::connectFailing:
                ASSERT_NO_FATAL_FAILURE(connectFailing(step.read, step.drops));
                break;
            case Act::disconnect:
                ASSERT_TRUE(shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::communication,
                                                      QStringLiteral("menuBar.connection.disconnect")));
                ASSERT_TRUE(answerUntil([&] { return !connected(); }, 0));
                break;
            case Act::open: {
                // File > Open is offered by the editors.
                ASSERT_TRUE(shelltest::showViewMode(root(), ViewMode::areaEditor));
                host.dialogAnswer = host.path(QString::fromLatin1(step.file));
                const QString before = root().editState().plomNotifier().plomFilePath();
                ASSERT_TRUE(shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::file,
                                                      QStringLiteral("menuBar.file.open")));
                ASSERT_TRUE(answerUntil([&] {
                    return root().editState().plomNotifier().plomFilePath() == *host.dialogAnswer &&
                           before != *host.dialogAnswer && shownArc() == step.shows && !shelltest::waitForDialog(20);
                }, 0, shelltest::kPatienceMs));
                break;
            }
            case Act::loadLog: {
                host.dialogAnswer = host.path(QString::fromLatin1(step.file));
                RootRecordingState& recording = root().recordingState();
                runFileAction(recording.logExtractor().loadAndApply(recording.player()));
                ASSERT_TRUE(recording.player().isLoaded());
                break;
            }
            case Act::edit:
                ASSERT_NO_FATAL_FAILURE(setArc(kEditArc));
                break;
            case Act::editSetting:
                ASSERT_NO_FATAL_FAILURE(setArc(kEditArc));
                root().editState().parameterPage().updateEditValue("rain_filter_n", qor::ParameterValue{std::int64_t{3}});
                shelltest::spinEvents();
                break;
            case Act::save:
            case Act::saveAs:
                ASSERT_NO_FATAL_FAILURE(runSave(step.act, step.file));
                break;
            case Act::writeAll:
                ASSERT_NO_FATAL_FAILURE(writeAll());
                break;
            case Act::editSkip:
                root().editState().parameterPage().updateEditValue("scan_skip_count",
                                                                   qor::ParameterValue{std::int64_t{step.skip}});
                shelltest::spinEvents();
                break;
            case Act::readAll: {
                ASSERT_TRUE(shelltest::showViewMode(root(), ViewMode::areaEditor));
                ASSERT_TRUE(shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::communication,
                                                      QStringLiteral("menuBar.connection.readAll")));
                const RootPageNotifier& state = root().sharedState().rootPageNotifier();
                bool began = false;
                ASSERT_TRUE(answerUntil([&] {
                    const bool busy = state.isReadingFromSensor();
                    began = began || busy;
                    return began && !busy;
                }, 0));
                ASSERT_TRUE(shelltest::waitForNoDialog());
                break;
            }
            case Act::sensorHolds: {
                char text[8];
                std::snprintf(text, sizeof text, "%02X", step.skip);
                emulator::EmulatorModel::find(sensor.model().sensorParameters, "scan_skip_count")->value = text;
                break;
            }
            case Act::readAllDropped: {
                ASSERT_TRUE(shelltest::showViewMode(root(), ViewMode::areaEditor));
                emulator::Fault drop;
                drop.closeInstead = true;
                drop.times = 1;
                sensor.setFault("CR", drop);
                ASSERT_TRUE(shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::communication,
                                                      QStringLiteral("menuBar.connection.readAll")));
                const RootPageNotifier& state = root().sharedState().rootPageNotifier();
                const bool ended = answerUntil([&] {
                    return !connected() && !state.isReadingFromSensor() && !shelltest::waitForDialog(20);
                }, 0);
                sensor.clearFaults();
                ASSERT_TRUE(ended) << shown.join('|').toStdString();
                // Nothing the sensor-side holders take afterwards replaces an edit.
                EXPECT_FALSE(state.editDiscardFlag());
                break;
            }
            case Act::sensorDrops: {
                ASSERT_TRUE(shelltest::runUntil([&] { return measuring(); })) << "not measuring before the drop";
                char text[8];
                std::snprintf(text, sizeof text, "%02X", step.skip);
                emulator::EmulatorModel::find(sensor.model().sensorParameters, "scan_skip_count")->value = text;
                const int links = sensor.acceptedCount();
                sensor.closeClients();
                // The new link's start-up has ended once the measurement runs again.
                ASSERT_TRUE(answerUntil([&] {
                    return sensor.acceptedCount() > links && connected() && measuring() && !settling();
                }, step.answer)) << shown.join('|').toStdString();
                ASSERT_TRUE(shelltest::waitForNoDialog());
                break;
            }
            case Act::close: {
                // Cancel keeps the window for the steps after.
                window.close();
                const std::optional<ShownDialog> question = answerDialog(2, shelltest::kPatienceMs);
                ASSERT_TRUE(question.has_value()) << "closed without a question";
                shown << question->lines.join('\n');
                break;
            }
        }
    }

    // The pages the close question lists; none without the question.
    static std::string closeQuestionPages(const QStringList& shown) {
        QStringList pages;
        for (const QString& message : shown) {
            for (const QString& line : message.split('\n')) {
                if (line.startsWith(QStringLiteral("- "))) pages << line.mid(2);
            }
        }
        return pages.join('|').toStdString();
    }

    void setMultiLayer(bool multiLayer) { _multiLayer = multiLayer; }

    engine::Messenger messenger;
    TempFolderHost host{messenger};
    QStringList shown;

private:
    bool _multiLayer = true;
};

class PageDataLifeTest : public PageDataLifeWalk, public ::testing::WithParamInterface<LifeCase> {
protected:
    const LifeSensor& lifeSensor() const { return kLifeSensors[GetParam().sensor]; }
    const Walk& walk() const { return lifeWalks()[GetParam().walk]; }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        describeSensor(lifeSensor());
        if (walk().unreportedDetached) holdUnreportedDetachedRegion();
        ASSERT_NO_FATAL_FAILURE(makeFiles(lifeSensor()));
        describeSensor(lifeSensor());
        if (walk().unreportedDetached) holdUnreportedDetachedRegion();
        if (walk().unprotected) {
            sensor.model().protectionMode = false;
            sensor.model().setInformation("current_state", "5", "no-protection mode");
        }
        openWindow({.messenger = &messenger});
    }
};

const char* questionName(Question question) {
    switch (question) {
        case Question::notChecked: return "not checked";
        case Question::none: return "no question";
        case Question::listsAreas: return "a question that lists Area Settings";
        case Question::withoutAreas: return "a question without Area Settings";
    }
    return "";
}

TEST_P(PageDataLifeTest, EachStepLeavesThePagesTheFilesAndTheSensorAsItsRuleSays) {
    const QString question = QStringLiteral("Following settings are changed.");
    const QString unexpected = QStringLiteral("An unexpected error occurred.");
    int step = 0;
    for (const Step& s : walk().steps) {
        SCOPED_TRACE("step " + std::to_string(++step));
        shown.clear();
        const int saveDialogs = host.saveDialogCalls;
        const int aBefore = fileArc("A.plom");
        const int bBefore = fileArc("B.plom");
        ASSERT_NO_FATAL_FAILURE(perform(s));
        const std::string messages = shown.join('|').toStdString();
        EXPECT_TRUE(shown.filter(unexpected).isEmpty()) << messages;

        // What the area editor shows settles once the last message has been answered.
        EXPECT_TRUE(shelltest::runUntil([&] { return shownArc() == s.shows; })) << shownArc() << "; " << messages;
        EXPECT_EQ(root().editState().plomNotifier().plomFileName().toStdString(), s.title);
        if (walk().unreportedDetached) {
            EXPECT_TRUE(showsDetachedRegion());
        }

        if (s.question != Question::notChecked) {
            const QStringList asked = shown.filter(question);
            Question seen = Question::none;
            if (!asked.isEmpty()) {
                seen = asked.first().contains(QStringLiteral("- Area Settings")) ? Question::listsAreas
                                                                                 : Question::withoutAreas;
            }
            EXPECT_EQ(questionName(seen), std::string(questionName(s.question))) << messages;
        }
        if (s.marks && s.act == Act::close) {
            EXPECT_EQ(closeQuestionPages(shown), s.marks) << messages;
            EXPECT_NE(window.centralWidget(), nullptr) << "Cancel keeps the window";
        } else if (s.marks) {
            EXPECT_EQ(root().editState().project().editedPageNames().join('|').toStdString(), s.marks);
        }
        if (s.act == Act::connect && s.answer == 1 && s.shows != kSensorArc) {
            EXPECT_TRUE(areas().isEdited()) << "the kept edits are pending";
        }
        if (s.act == Act::save || s.act == Act::saveAs) {
            EXPECT_EQ(host.saveDialogCalls > saveDialogs, s.asksWhere);
            EXPECT_EQ(fileArc(s.file), s.shows);
            EXPECT_TRUE(shown.contains(QStringLiteral("Project is saved successfully."))) << messages;
        }
        // No project file is written but the one the step names.
        if (std::string(s.file) != "A.plom") {
            EXPECT_EQ(fileArc("A.plom"), aBefore);
        }
        if (std::string(s.file) != "B.plom") {
            EXPECT_EQ(fileArc("B.plom"), bBefore);
        }
        if (s.asks) {
            EXPECT_EQ(questionPages(shown), s.asks) << messages;
        }
        if (s.pageSkip >= 0) {
            EXPECT_EQ(pageSkip(), s.pageSkip);
        }
        if (s.sensorSkip >= 0) {
            EXPECT_EQ(heldSkip(), s.sensorSkip);
        }
        if (s.fileSkip >= 0) {
            EXPECT_EQ(fileSkip(s.file), s.fileSkip);
        }
        if (s.act == Act::writeAll) {
            EXPECT_EQ(sensorArc(), s.shows);
            EXPECT_TRUE(shown.contains(QStringLiteral("Successfully wrote the all settings."))) << messages;
            EXPECT_TRUE(root().editState().project().editedPageNames().isEmpty())
                << root().editState().project().editedPageNames().join('|').toStdString();
        }
        if (HasFatalFailure()) return;
    }
}

// Edits pending over a sensor of one layout meet a sensor of the other: they come with the
// compatibility warning of a project of that layout and are mapped as an opened file's are;
// kept and written, they land in the sensor's own area 1, never a whole slot of another layout.
TEST_F(PageDataLifeWalk, PendingEditsMeetASensorOfTheOtherLayoutAsAProjectOfItWould) {
    const QString incompatible =
        QStringLiteral("Some settings are not compatible, please check the following settings.");
    const LifeSensor& threeLayers = kLifeSensors[1];
    const LifeSensor& oneLayer = kLifeSensors[2];
    const std::pair<const LifeSensor*, const LifeSensor*> meetings[] = {{&threeLayers, &oneLayer},
                                                                         {&oneLayer, &threeLayers}};
    for (const auto& [from, to] : meetings) {
        SCOPED_TRACE(std::string(from->name) + " onto " + to->name);
        describeSensor(*from);
        openWindow({.messenger = &messenger});
        ASSERT_NO_FATAL_FAILURE(connectToSensor(1));
        ASSERT_NO_FATAL_FAILURE(setArc(kEditArc));
        ASSERT_NO_FATAL_FAILURE(perform(disconnect(kEditArc)));

        describeSensor(*to);
        shown.clear();
        ASSERT_NO_FATAL_FAILURE(connectToSensor(1));
        const std::string messages = shown.join('|').toStdString();
        EXPECT_FALSE(shown.filter(incompatible).isEmpty()) << messages;
        EXPECT_FALSE(shown.filter(QStringLiteral("- Area Settings")).isEmpty()) << messages;
        EXPECT_EQ(shownArc(), kEditArc);
        shown.clear();
        ASSERT_NO_FATAL_FAILURE(writeAll());
        EXPECT_TRUE(shown.contains(QStringLiteral("Successfully wrote the all settings."))) << shown.join('|').toStdString();
        EXPECT_EQ(sensorArc(), kEditArc);
        for (const auto& [key, text] : sensor.defaultSensor()->areas().store) {
            EXPECT_LE(std::get<0>(key), 1) << "area " << std::get<0>(key) << " written: " << text;
        }
        closeWindow();
    }
}

// --- connections that end short, against populated sensors ---------------------------------------

using Layout = emulator::SensorProfile::Layout;

// Everything a sensor holds that Write All could change.
struct SensorHolds {
    std::map<emulator::AreaCommands::Key, std::string> areas;
    std::map<std::tuple<int, int, std::string>, std::string> regionValues;
    std::map<std::string, std::string> parameters;
    std::map<int, std::string> reference;
    bool operator==(const SensorHolds&) const = default;
};

// What the pages are, as far as a user or a save can tell.
struct PagesAsShown {
    std::string text;  // what Save writes
    std::string marks;
    std::string model;
    int layers = 0;
    std::string path;
    int undoSteps = 0;  // of the edited layer
};

// The edited place: region 0 of area 0, layer 1 on a three-layer sensor, of area 2 on a
// single-layer one; on both an arc that no other region depends on.
struct Place {
    int area;
    int layer;
};

Place editedPlace(Layout layout) { return layout == Layout::threeLayer ? Place{0, 1} : Place{2, 0}; }

class ShortConnectionWalk : public PageDataLifeWalk {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        openWindow({.messenger = &messenger});
    }

    void install(emulator::SensorModelKind model, Layout layout) {
        emulator::SensorProfile profile;
        profile.model = model;
        profile.layout = layout;
        profile.populated = true;
        sensor.installDefaultSensor(profile);
        setMultiLayer(profile.multiLayer());
    }

    SensorHolds sensorHolds() {
        SensorHolds holds;
        holds.areas = sensor.defaultSensor()->areas().store;
        holds.regionValues = sensor.model().regionValues;
        for (const emulator::EmulatedParameter& parameter : sensor.model().sensorParameters) {
            holds.parameters[parameter.name] = parameter.value;
        }
        holds.reference = sensor.defaultSensor()->reference().layers;
        return holds;
    }

    PagesAsShown pagesAsShown(Place place) {
        RootEditState& edit = root().editState();
        const SensorModelBase* model = root().sharedState().rootPageNotifier().sensorModel();
        return {edit.project().projectText(),
                edit.project().editedPageNames().join('|').toStdString(),
                model ? model->information().modelName() : std::string(),
                areas().layerCount(),
                edit.plomNotifier().plomFilePath().toStdString(),
                edit.areaHistory().undoDepth(areas().slotOf(place.area, place.layer))};
    }

    void expectSamePages(const PagesAsShown& before, const PagesAsShown& after) {
        EXPECT_EQ(after.marks, before.marks);
        EXPECT_EQ(after.model, before.model);
        EXPECT_EQ(after.layers, before.layers);
        EXPECT_EQ(after.path, before.path);
        EXPECT_EQ(after.undoSteps, before.undoSteps);
        EXPECT_TRUE(after.text == before.text) << "the project text differs";
    }

    // Region 0 of the place becomes an arc of that radius; the scan skip count becomes 5.
    void editArcAndSkipCount(Place place, int radius) {
        const qor::LayerRecord layer = areas().editData(place.area, place.layer);
        std::vector<qor::RegionPtr> regions;
        for (int k = 0; k < layer.length(); ++k) regions.push_back(layer[k]);
        ASSERT_FALSE(regions.empty());
        regions[0] = std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(0), radius, 10.0, 170.0);
        areas().updateEditLayer(place.area, place.layer, qor::LayerRecord(place.layer, regions));
        root().editState().parameterPage().updateEditValue("scan_skip_count", qor::ParameterValue{std::int64_t{5}});
        shelltest::spinEvents();
    }

    // Communication > Connect, every message answered (the question with `answer`), until the
    // run has ended with the link closed.
    void connectEndingShort(int answer) {
        ASSERT_TRUE(shelltest::startConnectingByMenu(root(), QStringLiteral("127.0.0.1")));
        const bool ended = answerUntil([&] {
            return !shown.isEmpty() && !connected() && !settling() && !shelltest::waitForDialog(20);
        }, answer);
        ASSERT_TRUE(ended) << shown.join('|').toStdString();
    }

    // The question of the last connection: the pages it lists, '|' between; "" without one.
    std::string questionPages() const {
        for (const QString& message : shown) {
            if (!message.contains(QStringLiteral("Following settings are changed."))) continue;
            return closeQuestionPages({message});
        }
        return "";
    }

    void expectNoProjectMessage() const {
        EXPECT_TRUE(shown.filter(QStringLiteral("The opened project is")).isEmpty()) << shown.join('|').toStdString();
    }
};

struct ShortCase {
    const char* name;
    emulator::SensorModelKind model;
    Layout edited;   // the sensor the edits are made toward
    Layout failing;  // the sensor whose connection ends short
    const char* header;
    bool closesLink;  // the sensor closes the link after its first reply to the header
};

const ShortCase kShortCases[] = {
    {"informationReadTbm", emulator::SensorModelKind::krx62tbm, Layout::threeLayer, Layout::singleLayer, "IN", false},
    {"areaReadTbm", emulator::SensorModelKind::krx62tbm, Layout::threeLayer, Layout::singleLayer, "AR", false},
    {"areaReadTbn", emulator::SensorModelKind::krx62tbn, Layout::threeLayer, Layout::singleLayer, "AR", false},
    {"referenceReadTbn", emulator::SensorModelKind::krx62tbn, Layout::singleLayer, Layout::threeLayer, "YR", false},
    {"regionParameterReadTbm", emulator::SensorModelKind::krx62tbm, Layout::singleLayer, Layout::threeLayer, "cHR",
     false},
    {"sensorParameterReadTbn", emulator::SensorModelKind::krx62tbn, Layout::threeLayer, Layout::singleLayer, "CR", false},
    {"linkClosedDuringTheAreaReadTbm", emulator::SensorModelKind::krx62tbm, Layout::threeLayer, Layout::threeLayer, "cAR",
     true},
};

class ShortConnectionTest : public ShortConnectionWalk, public ::testing::WithParamInterface<ShortCase> {};

// Edits pending toward one sensor, a connection to another that ends short at one read, then the
// first sensor again: the pages are what they were before the short connection (values, marks,
// model, layout, undo history, path), the first sensor's question lists the same pages, and
// Write All after No changes the edited region and the skip count on it, nothing else.
TEST_P(ShortConnectionTest, PagesStayAsTheyWereAndOnlyTheEditsAreWritten) {
    const ShortCase& c = GetParam();
    const Place place = editedPlace(c.edited);
    install(c.model, c.edited);
    ASSERT_NO_FATAL_FAILURE(connectToSensor(1));
    SensorHolds expected = sensorHolds();
    ASSERT_NO_FATAL_FAILURE(editArcAndSkipCount(place, kEditArc));
    ASSERT_NO_FATAL_FAILURE(perform(disconnect(kEditArc)));
    const PagesAsShown before = pagesAsShown(place);
    ASSERT_EQ(before.marks, kAreaAndSensorEdited);

    install(c.model, c.failing);
    emulator::Fault fault;
    if (c.closesLink) {
        fault.closeAfterReply = true;
        fault.times = 1;
    } else {
        fault.silent = true;
    }
    sensor.setFault(c.header, fault);
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(connectEndingShort(1));
    sensor.clearFaults();
    expectNoProjectMessage();
    expectSamePages(before, pagesAsShown(place));

    install(c.model, c.edited);
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(connectToSensor(1));
    EXPECT_EQ(questionPages(), kAreaAndSensorEdited) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.filter(QStringLiteral("not compatible")).isEmpty()) << shown.join('|').toStdString();
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(writeAll());
    EXPECT_TRUE(shown.contains(QStringLiteral("Successfully wrote the all settings."))) << shown.join('|').toStdString();

    const SensorHolds written = sensorHolds();
    const emulator::AreaCommands::Key edited{place.area, place.layer, 0};
    const auto arc = written.areas.find(edited);
    ASSERT_NE(arc, written.areas.end());
    const std::optional<emulator::RegionText> region = emulator::RegionText::decode(arc->second);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->radius, kEditArc);
    expected.areas[edited] = arc->second;
    expected.parameters["scan_skip_count"] = written.parameters.at("scan_skip_count");
    EXPECT_EQ(std::stoi(expected.parameters["scan_skip_count"], nullptr, 16), 5);
    EXPECT_TRUE(written.areas == expected.areas) << "areas other than the edited region changed";
    EXPECT_TRUE(written.regionValues == expected.regionValues) << "region parameters changed";
    EXPECT_TRUE(written.parameters == expected.parameters) << "sensor parameters other than the edited one changed";
    EXPECT_TRUE(written.reference == expected.reference) << "the reference area changed";
}

INSTANTIATE_TEST_SUITE_P(Reads, ShortConnectionTest, ::testing::ValuesIn(kShortCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ModelMeeting {
    const char* name;
    emulator::SensorModelKind from;
    emulator::SensorModelKind to;
    Layout layout;
};

const ModelMeeting kModelMeetings[] = {
    {"threeLayersTbmToTbn", emulator::SensorModelKind::krx62tbm, emulator::SensorModelKind::krx62tbn,
     Layout::threeLayer},
    {"singleLayerTbnToTbm", emulator::SensorModelKind::krx62tbn, emulator::SensorModelKind::krx62tbm,
     Layout::singleLayer},
};

class OtherModelTest : public ShortConnectionWalk, public ::testing::WithParamInterface<ModelMeeting> {};

// Edits pending toward one model meet a sensor of the other model and the same layout: the
// question names them, both models and what each answer does; No ends the connection, says so and
// leaves them as they were, Yes lets that sensor's values replace them.
TEST_P(OtherModelTest, EditsAreNamedAndKeptUnlessDiscarded) {
    const ModelMeeting& c = GetParam();
    const Place place = editedPlace(c.layout);
    install(c.from, c.layout);
    ASSERT_NO_FATAL_FAILURE(connectToSensor(1));
    ASSERT_NO_FATAL_FAILURE(editArcAndSkipCount(place, kEditArc));
    ASSERT_NO_FATAL_FAILURE(perform(disconnect(kEditArc)));
    const PagesAsShown before = pagesAsShown(place);

    install(c.to, c.layout);
    const SensorHolds other = sensorHolds();
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(connectEndingShort(1));
    const std::string messages = shown.join('|').toStdString();
    // The question names the model the edits were made for, the connected one and what each
    // answer does; No closes the link and says so.
    const QString from = QString::fromStdString(emulator::DefaultSensor::modelName(c.from));
    const QString to = QString::fromStdString(emulator::DefaultSensor::modelName(c.to));
    const QStringList asked = shown.filter(kOtherModelQuestion);
    ASSERT_EQ(asked.size(), 1) << messages;
    const QStringList lines = asked.first().split('\n');
    EXPECT_EQ(lines.first(), kOtherModelQuestion + from + QStringLiteral(". The connected sensor is a ") + to +
                                 QStringLiteral("."));
    EXPECT_EQ(closeQuestionPages({asked.first()}), kAreaAndSensorEdited) << messages;
    EXPECT_EQ(lines.last(), QStringLiteral("Yes: the settings of the ") + to +
                                QStringLiteral(" replace the edits. No: the edits are kept and the connection is closed."));
    EXPECT_TRUE(shown.contains(QStringLiteral("The connection was closed. The settings edited for the ") + from +
                               QStringLiteral(" are kept.")))
        << messages;
    EXPECT_TRUE(shown.filter(QStringLiteral("Following settings are changed.")).isEmpty()) << messages;
    expectNoProjectMessage();
    expectSamePages(before, pagesAsShown(place));
    EXPECT_TRUE(sensorHolds() == other) << "the other model's sensor was written";

    shown.clear();
    ASSERT_NO_FATAL_FAILURE(connectToSensor(0));
    const QStringList askedAgain = shown.filter(kOtherModelQuestion);
    ASSERT_EQ(askedAgain.size(), 1) << shown.join('|').toStdString();
    EXPECT_EQ(closeQuestionPages({askedAgain.first()}), kAreaAndSensorEdited) << shown.join('|').toStdString();
    expectNoProjectMessage();
    const PagesAsShown after = pagesAsShown(place);
    EXPECT_EQ(after.marks, "");
    EXPECT_EQ(after.model, emulator::DefaultSensor::modelName(c.to));
    const std::optional<qor::ParameterValue> skip = root().editState().parameterPage().editValue("scan_skip_count");
    EXPECT_FALSE(skip && *skip == qor::ParameterValue{std::int64_t{5}}) << "the edit toward the other model stays";
    EXPECT_TRUE(sensorHolds() == other) << "the other model's sensor was written";
}

INSTANTIATE_TEST_SUITE_P(Models, OtherModelTest, ::testing::ValuesIn(kModelMeetings),
                         [](const auto& info) { return std::string(info.param.name); });

// "The Scan skipping function is activated." follows a written skip count of 1 or more, once for
// each Write All: whether the skip count alone was edited, nothing was (every value is written),
// it was written with a value that reboots the sensor and links again, beside an area, or after
// the link was made again over it.
TEST_F(PageDataLifeWalk, EachWriteAllTellsTheScanSkippingOnce) {
    const QString skipping = QStringLiteral("The Scan skipping function is activated.");
    struct Write {
        const char* name;
        std::function<void()> before;
    };
    const auto set = [this](const char* name, std::int64_t value) {
        root().editState().parameterPage().updateEditValue(name, qor::ParameterValue{value});
    };
    const auto skip = [&](std::int64_t value) { set("scan_skip_count", value); };
    const Write writes[] = {
        {"the skip count edited", [&] { skip(3); }},
        {"nothing edited", [] {}},
        {"with the measurement mode, which reboots the sensor",
         [&] {
             skip(4);
             set("meas_mode", 0);
         }},
        {"beside an area", [&] {
             skip(2);
             setArc(kEditArc);
         }},
        {"after the link was made again over the edit", [&] {
             skip(5);
             perform(disconnect(kEditArc));
             connectToSensor(1);
         }},
    };
    describeSensor(kLifeSensors[0]);
    openWindow({.messenger = &messenger});
    ASSERT_NO_FATAL_FAILURE(connectToSensor(1));
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        ASSERT_NO_FATAL_FAILURE(write.before());
        shelltest::spinEvents();
        shown.clear();
        ASSERT_NO_FATAL_FAILURE(writeAll());
        int told = 0;
        for (const QString& message : shown) told += static_cast<int>(message.count(skipping));
        EXPECT_EQ(told, 1) << shown.join('|').toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Successfully wrote the all settings."))) << shown.join('|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, PageDataLifeTest, ::testing::ValuesIn(lifeCases()), [](const auto& info) {
    return std::string(lifeWalks()[info.param.walk].name) + "_" + kLifeSensors[info.param.sensor].name;
});

// --- a close asked while the pages are filled from the sensor ------------------------------------

// The window is closed while the sensor's reference area is on its way, during a connection's
// start-up or a Read All (the sensor answers each reference read late). The close waits for the
// fill to end: its question, if any, is composed over the pages as the fill left them, and what
// Save writes is the user's edits over one source, never a half-read sensor.
enum class FillKind { connection, readAll };

struct CloseDuringFill {
    const char* name;
    FillKind fill;
};

const CloseDuringFill kClosesDuringFill[] = {
    {"connection", FillKind::connection},
    {"readAll", FillKind::readAll},
};

class CloseDuringFillTest : public PageDataLifeWalk, public ::testing::WithParamInterface<CloseDuringFill> {
protected:
    bool filling() { return settling() || root().sharedState().rootPageNotifier().isFillingPages(); }
};

TEST_P(CloseDuringFillTest, TheCloseWaitsForTheFillAndSavesNothingHalfRead) {
    const CloseDuringFill& c = GetParam();
    const LifeSensor& kind = kLifeSensors[1];
    describeSensor(kind);
    ASSERT_NO_FATAL_FAILURE(makeFiles(kind));
    openWindow({.messenger = &messenger});
    if (c.fill == FillKind::connection) {
        // Project B opened offline, its arc edited.
        ASSERT_NO_FATAL_FAILURE(perform({.act = Act::open, .file = "B.plom", .shows = kProjectBArc}));
    } else {
        ASSERT_NO_FATAL_FAILURE(connectToSensor(0));
        ASSERT_NO_FATAL_FAILURE(perform({.act = Act::editSkip, .skip = 2}));
    }
    ASSERT_NO_FATAL_FAILURE(setArc(kEditArc));
    if (c.fill == FillKind::readAll) {
        ASSERT_NO_FATAL_FAILURE(runSave(Act::saveAs, "D0.plom"));
    }

    emulator::Fault late;
    late.delay = std::chrono::milliseconds(1500);
    sensor.setFault("YR", late);
    sensor.clearReceivedLines();
    if (c.fill == FillKind::connection) {
        ASSERT_TRUE(shelltest::startConnectingByMenu(root(), QStringLiteral("127.0.0.1")));
    } else {
        ASSERT_TRUE(shelltest::showViewMode(root(), ViewMode::areaEditor));
        ASSERT_TRUE(shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::communication,
                                              QStringLiteral("menuBar.connection.readAll")));
    }
    // Read All's question (Yes) comes before its reads.
    shown.clear();
    ASSERT_TRUE(answerUntil([&] { return !sensor.linesWithHeader("YR").empty(); }, 0));
    ASSERT_TRUE(filling());
    window.close();

    // Every message answered: the connection's question No (the edits stay), the close question
    // Save, its file C.plom. Whether each came while the fill was under way is noted.
    host.dialogAnswer = host.path(QStringLiteral("C.plom"));
    QStringList duringFill;
    const QString closeQuestion = QStringLiteral("Do you want to save your changes?");
    const bool closed = shelltest::runUntil([&] {
        // Looked at as each message is found, before it is answered.
        const auto choose = [&](const QStringList& lines) {
            const QString text = lines.join('\n');
            if (filling() && text.contains(closeQuestion)) duringFill << text;
            return lines.contains(QStringLiteral("Following settings are changed.")) ? 1 : 0;
        };
        if (auto dialog = answerDialogBy(choose, 50)) shown << dialog->lines.join('\n');
        return !window.isVisible();
    }, shelltest::kConnectPatienceMs);
    sensor.clearFaults();
    const std::string messages = shown.join('|').toStdString();
    ASSERT_TRUE(closed) << messages;
    EXPECT_TRUE(duringFill.isEmpty()) << "the close question was asked over half-filled pages: "
                                      << duringFill.join('|').toStdString();
    if (c.fill == FillKind::connection) {
        // The edit kept over the sensor's values is named, and saved as typed.
        EXPECT_EQ(closeQuestionPages(shown.filter(closeQuestion)), "Area Settings") << messages;
        EXPECT_EQ(fileArc("C.plom"), kEditArc) << messages;
        EXPECT_TRUE(shown.contains(QStringLiteral("Project is saved successfully."))) << messages;
    } else {
        // Read All's Yes let the sensor's values replace the edits: nothing is left to ask about.
        EXPECT_TRUE(shown.filter(closeQuestion).isEmpty()) << messages;
        EXPECT_EQ(fileArc("C.plom"), -1) << messages;
        EXPECT_EQ(fileArc("D0.plom"), kEditArc);
    }
}

INSTANTIATE_TEST_SUITE_P(Fills, CloseDuringFillTest, ::testing::ValuesIn(kClosesDuringFill),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace app::pagedatalifetest
