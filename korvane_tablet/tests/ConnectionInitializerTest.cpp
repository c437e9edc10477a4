// The connection start-up sequence against the loopback sensor: the whole run for a single- and a
// multi-layer model, a sensor still starting, an unsupported sensor, a failure at each step (the
// message the user sees and the link afterwards), the Bluetooth password loop, and pending edits
// with both answers of the discard question, and a sensor that floods the link with lines.
#include "support/ServiceFixture.h"

#include "Page/Communication/ConnectionInitializer.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditorPageLogic.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "Page/Main/ContentView/ParameterMode/ControllerParameterService.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPageNotifier.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "Page/Model/PluginFactory.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Protocol/VntProtocol.h"
#include "support/AreaEditorTestServices.h"
#include "support/FloodingPeer.h"
#include "support/ParameterModeHarness.h"

#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>

namespace app::test {
namespace {

using ::testing::AllOf;
using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::Not;
using ::testing::IsEmpty;
using qor::ComStatus;

// A fixed sixteen-byte key, returned by the key source in configureController below, so the
// controller gets the same key in each test that builds on this fixture.
const qor::BluetoothPasswordKey::Bytes kConnectionTestKey = {'c', 'o', 'n', 'n', 'e', 'c', 't', 'i',
                                                             'o', 'n', 't', 'e', 's', 't', 'k', 'y'};

// The start value is areaEditor, so a test that finds monitor afterwards knows that the run
// switched the view. Of the three, parameter is the one for which showsCanvases answers false.
enum class View { monitor, areaEditor, parameter };

// The root page's part of the run: the sensor model, the view mode, the canvases and the pages,
// wired as the root wires them.
struct ConnectionFixture : ServiceFixture {
    // The link stays down until a test asks for it: perform() has to open it itself, and
    // ConnectionPassword opens it by hand in its own SetUp.
    ConnectionFixture() { connectAtStart = false; }

    // Which model the emulator reports and how many layers.
    virtual std::string productName() const { return "KRX-62TBN"; }
    // Drives two information items in configureSensor: 1 gives supports_multi_layer "0" and
    // number_of_layers "1", while the default 2 gives "1" and "2".
    virtual int layers() const { return 2; }

    // The model's own configuration comes first and the single information items after it, so the
    // values named here are the ones that stand. A product name for which the factory has no
    // plug-in skips the first step and still gets its information set.
    void configureSensor() override {
        auto plugin = PluginFactory::make(productName());
        if (plugin) testing_support::configureEmulatorForModel(sensor, *plugin, 4, 3);
        sensor.model().setInformation("product_name", "5", productName());
        sensor.model().setInformation("supports_multi_layer", "0", layers() > 1 ? "1" : "0");
        sensor.model().setInformation("number_of_layers", "1", std::to_string(layers()));
    }

    void configureController(qor::SensorController::Options& options) override {
        options.bleKeySource = [] {
            return std::optional<qor::BluetoothPasswordKey>(qor::BluetoothPasswordKey(kConnectionTestKey));
        };
    }

    // The base goes first because service and controller, which the pages and listeners below
    // point to, are taken from it. The listeners come last, when the pages they call exist.
    void SetUp() override {
        ServiceFixture::SetUp();
        areaModel.connectHost(history);
        areaModel.connectHost(layerClipboard);
        areaModel.connectHost(regionClipboard);
        areaServices.service = service.get();
        areaModel.bindServices(&areaServices);
        parameterService =
            std::make_unique<ControllerParameterService>(*controller, [] { return std::string("127.0.0.1"); });

        ParameterModeEnvironment pages;
        pages.service = parameterService.get();
        // A callback instead of a pointer: rootModel is replaced during a run, and the pages ask
        // for the current one each time. It is still null at this point.
        pages.sensorModel = [this] { return rootModel.get(); };
        parameterPage = std::make_unique<ParameterPageNotifier>(pages);
        regionPage = std::make_unique<RegionParameterPageNotifier>(pages);

        // The root's listeners on the sensor-side holders.
        subscriptions.push_back(service->areaNotifier().listen([this] {
            areaServices.discardFlag = editDiscardFlag;
            AreaEditorPageLogic::adoptAreaData(areaModel);
        }));
        // An entry without a name or without a value is not passed on and leaves the page as it
        // is. The flag is read when the entry arrives, so its value at that moment decides what
        // happens to a pending edit.
        subscriptions.push_back(service->parameterNotifier().lastEntry().listen([this] {
            const auto& entry = service->parameterNotifier().lastEntry().value();
            if (!entry.name.empty() && entry.value) parameterPage->setParameter(entry, editDiscardFlag);
        }));
        // The page is given the definitions with user access; those with another access level are
        // filtered out here and never count as valid parameters on it. The sensor parameters get
        // the same filter below.
        subscriptions.push_back(service->regionParamNotifier().definitionsNotifier().listen([this] {
            std::vector<qor::ParameterDefinition> user;
            for (const auto& d : *service->regionParamNotifier().definitionsNotifier().value()) {
                if (d.access == qor::AccessType::user) user.push_back(d);
            }
            regionPage->setValidParamList(user);
        }));
        subscriptions.push_back(service->parameterNotifier().definitionsNotifier().listen([this] {
            std::vector<qor::ParameterDefinition> user;
            for (const auto& d : *service->parameterNotifier().definitionsNotifier().value()) {
                if (d.access == qor::AccessType::user) user.push_back(d);
            }
            parameterPage->setValidParamList(user);
        }));
        subscriptions.push_back(service->regionParamNotifier().lastEntry().listen([this] {
            const auto& entry = service->regionParamNotifier().lastEntry().value();
            if (!entry.name.empty() && entry.value) regionPage->setParameter(entry, editDiscardFlag);
        }));
    }

    // The listeners capture this fixture and use the service, so they are dropped before the base
    // takes its part down. A notification during that teardown then finds nobody listening.
    void TearDown() override {
        subscriptions.clear();
        ServiceFixture::TearDown();
    }

    // Builds a new set of callbacks over the fixture's own state. Tests that need a different step
    // take this set and replace single entries before they construct the initializer. The
    // callbacks and raw pointers refer to the fixture, which therefore has to outlive the run.
    ConnectionInitializerEnvironment environment() {
        ConnectionInitializerEnvironment env;
        env.service = service.get();
        env.preferences = preferences.get();
        env.commType = [this] { return linkType; };
        env.sensorModel = [this] { return rootModel.get(); };
        // Counts every call, one with a null model included. A second run that keeps its plug-in
        // must not come through here, which the whole-run test checks by expecting a count of 1
        // after two runs.
        env.setSensorModel = [this](std::unique_ptr<SensorModelBase> model) {
            ++modelChanges;
            rootModel = std::move(model);
            if (rootModel) {
                // What the root's model listener does.
                const auto info = service->currentInformation();
                std::vector<std::string> ids;
                for (const auto& item : rootModel->regionParameters()) ids.push_back(item->id.toStdString());
                // The region page gets its dimensions and parameter ids before it gets the
                // parameter models. If the sensor does not report max_regions, 3 is used.
                regionPage->initialize(info->maxAreas(), info->_getValue<int>("max_regions", 3), ids);
                parameterPage->setParamModels(rootModel->settings().getSettingItemModels());
                regionPage->setParameterModels(rootModel->regionParameters());
            } else {
                // Without a model both pages are emptied, so nothing from an earlier sensor stays
                // on display.
                parameterPage->clearParams();
                regionPage->clear();
            }
        };
        env.setMeasurementControl = [this](bool value) { measurementControl = value; };
        env.setEditDiscardFlag = [this](bool value) { editDiscardFlag = value; };
        env.isMonitorView = [this] { return view == View::monitor; };
        env.isAreaEditorView = [this] { return view == View::areaEditor; };
        env.showsCanvases = [this] { return view != View::parameter; };
        env.switchToMonitor = [this] { view = View::monitor; };
        env.unloadScanLog = [this] { ++scanLogUnloads; };
        env.updateCanvasInformation = [this](std::shared_ptr<const qor::VntInformation> info) { canvasInfo = info; };
        env.displayedLayerId = [] { return 0; };
        // With several layers the number of canvases can grow but not shrink: after 3, a sensor
        // with 2 layers leaves 3. A single-layer sensor sets it back to 1 whatever it was.
        env.sizeCanvases = [this](bool multiLayer, int count) {
            canvases = multiLayer ? std::max(canvases, count) : 1;
        };
        // Forced repaints are the ones counted; a call with false leaves the number unchanged.
        env.repaintAreas = [this](bool force) { areaRepaints += force ? 1 : 0; };
        env.repaintBackgrounds = [this] { ++backgroundRepaints; };
        env.setGrouping = [this](int value) { grouping = value; };
        env.areaModel = &areaModel;
        env.editorPage = &areaServices.page;
        env.regionPage = regionPage.get();
        env.parameterPage = parameterPage.get();
        env.editPages = [this] {
            return std::vector<IEditorPageNotifierBase*>{&areaModel, regionPage.get(), parameterPage.get()};
        };
        env.repaintAllPreviews = [this] { ++previewRepaints; };
        env.pagesFromSensor = [this] { ++pagesRead; };
        // The link state is read inside the callback, so an Ending shows whether the link was
        // still up at the moment the end was told, not when the test looks at it later.
        env.connectionEnded = [this](bool read, bool started) {
            endings.push_back({read, started, service->isConnecting()});
        };
        // Plays back the scripted answers in order. A nullopt in the queue stands for a cancelled
        // prompt, and a queue that has run out answers the same way, so a prompt the test did not
        // expect ends the loop instead of hanging it.
        env.askPassword = [this](QWidget*) -> QCoro::Task<std::optional<QString>> {
            ++passwordPrompts;
            std::optional<QString> answer;
            if (!passwords.empty()) {
                answer = passwords.front();
                passwords.pop_front();
            }
            co_return answer;
        };
        return env;
    }

    // Each call makes a new initializer, so whatever carries over from one run to the next lives
    // in the fixture and the service. waitFor keeps the event loop turning until the coroutine has
    // finished. The result is false when the sequence ended early.
    bool perform() {
        ConnectionInitializer initializer(screen.get(), environment());
        return QCoro::waitFor(initializer.perform());
    }

    // Asks the controller whether the monitoring task runs. This is independent of
    // measurementControl, which merely records what the run told the root page.
    bool measuring() const { return controller->measurementMonitoringTask().isRunning; }

    // Waits for the link to close (a disconnect may still be on its way).
    bool linkClosed() { return waitUntil([this] { return !service->isConnecting(); }); }

    LayerDrawRecordNotifier areaModel;
    HistoryChannelHost<qor::LayerRecord> history;
    PeekClass<qor::ILayerRecord, qor::LayerRecord> layerClipboard;
    PeekClass<qor::RegionRecord, qor::RegionPtr> regionClipboard;
    AreaEditorTestServices areaServices;
    // Declared ahead of the two pages that hold a raw pointer to it: members are destroyed in
    // reverse order, so the pages go first.
    std::unique_ptr<ControllerParameterService> parameterService;
    std::unique_ptr<ParameterPageNotifier> parameterPage;
    std::unique_ptr<RegionParameterPageNotifier> regionPage;
    std::vector<qor::Subscription> subscriptions;

    // Null until a run hands over a plug-in, and still null after a run with an unsupported
    // sensor.
    std::unique_ptr<SensorModelBase> rootModel;
    int modelChanges = 0;
    // Empty means that the run never set it, which a plain bool could not tell from false. The
    // grouping below is optional for the same reason.
    std::optional<bool> measurementControl;
    // Starts as true so that the whole-run test can see the run put it back to false.
    bool editDiscardFlag = true;
    View view = View::areaEditor;
    int scanLogUnloads = 0;
    std::shared_ptr<const qor::VntInformation> canvasInfo;
    int canvases = 1;
    int areaRepaints = 0;
    int backgroundRepaints = 0;
    std::optional<int> grouping;
    int previewRepaints = 0;
    // How each run ended for the holder of the pages' data: pages read, measurement started,
    // the link up as it was told.
    struct Ending {
        bool read = false;
        bool started = false;
        bool linkUp = false;
        // Lets a test compare the whole list of endings at once, which also checks that a run told
        // its end exactly once. PrintTo below makes a mismatch readable.
        bool operator==(const Ending&) const = default;
        friend void PrintTo(const Ending& e, std::ostream* os) {
            *os << "{read " << e.read << ", started " << e.started << ", link up " << e.linkUp << "}";
        }
    };
    int pagesRead = 0;
    std::vector<Ending> endings;
    std::deque<std::optional<QString>> passwords;
    int passwordPrompts = 0;
};

// --- the whole run, both kinds of model ----------------------------------------------------------

struct ConnectionRun : ConnectionFixture, ::testing::WithParamInterface<int> {
    // The reported product has to agree with the layer count: a parameter of 1 gives KRX-62TBM and
    // the parameter 3 gives KRX-62TBN.
    std::string productName() const override { return GetParam() > 1 ? "KRX-62TBN" : "KRX-62TBM"; }
    int layers() const override { return GetParam(); }
};

TEST_P(ConnectionRun, WholeSequenceReadsEverythingAndStartsTheMeasurement) {
    const bool multi = GetParam() > 1;
    sensor.model().setInformation("max_areas", "1", "4");
    // Far outside the four areas set above. Indices start at 0, so the run has to bring 40 down to
    // 3, the last valid one.
    areaServices.page.setCurrentAreaId(40);

    ASSERT_TRUE(perform());
    EXPECT_THAT(answerer->alerts, IsEmpty()) << answerer->alertTexts().join("|").toStdString();
    EXPECT_TRUE(service->isConnecting());
    EXPECT_TRUE(measuring());
    EXPECT_EQ(view, View::monitor);
    ASSERT_NE(rootModel, nullptr);
    EXPECT_EQ(rootModel->information().modelName(), productName());
    EXPECT_EQ(measurementControl, std::optional<bool>(true));
    EXPECT_EQ(scanLogUnloads, 1);
    // Compares the two shared pointers, so the canvases must have been given the very object the
    // service holds, not an equal copy.
    EXPECT_EQ(canvasInfo, service->currentInformation());
    // With 3 layers the count goes from 1 to max(1, 3) = 3; with a single layer it is set to 1.
    EXPECT_EQ(canvases, GetParam());
    EXPECT_EQ(grouping, std::optional<int>(1));  // Ethernet
    EXPECT_EQ(areaRepaints, 1);
    EXPECT_EQ(backgroundRepaints, 1);
    EXPECT_EQ(previewRepaints, 1);
    EXPECT_FALSE(editDiscardFlag);

    // The order of the sensor traffic: information, areas, region parameters, sensor parameters.
    auto firstOf = [this](const std::string& header) {
        const auto all = headers();
        // The position of the first line with this header. A header that was not received gives
        // the length of the log, which is past every real position, so a header on the left of a
        // comparison below must really have been sent.
        return std::find(all.begin(), all.end(), header) - all.begin();
    };
    const std::string areaHeader = multi ? "cAR" : "AR";
    EXPECT_LT(firstOf("IN"), firstOf(areaHeader));
    EXPECT_LT(firstOf(areaHeader), firstOf("CL"));
    EXPECT_LT(firstOf("CL"), firstOf("CR"));
    // With several layers the region parameters come between the areas and the sensor parameters:
    // first their list (cHL), then their values (cHR). A single-layer sensor must not be asked for
    // them at all.
    if (multi) {
        EXPECT_LT(firstOf(areaHeader), firstOf("cHL"));
        EXPECT_LT(firstOf("cHL"), firstOf("cHR"));
        EXPECT_LT(firstOf("cHR"), firstOf("CL"));
    } else {
        EXPECT_THAT(bodies("cHL"), IsEmpty());
    }

    // The pages hold what the sensor holds, edits included (the discard step).
    EXPECT_EQ(areaModel.slotCount(), 4 * GetParam());
    EXPECT_EQ(areaModel.layerCount(), GetParam());
    EXPECT_FALSE(areaModel.isEdited());
    EXPECT_FALSE(areaModel.isError());
    EXPECT_EQ(areaServices.page.currentAreaId(), 3);  // clamped to the sensor's areas
    // Without this check an empty page would pass the loop below without testing anything.
    ASSERT_FALSE(parameterPage->keys().empty());
    for (const auto& name : parameterPage->keys()) {
        const auto* record = parameterPage->record(name);
        EXPECT_TRUE(record->original().has_value()) << name;
        EXPECT_TRUE(record->edit().has_value()) << name;
    }
    EXPECT_FALSE(parameterPage->isError());
    if (multi) {
        EXPECT_EQ(regionPage->areaCount(), 4);
        EXPECT_FALSE(regionPage->isError());
    }

    // A second connection over the live link: no new link, the same plug-in, no new canvases.
    const SensorModelBase* first = rootModel.get();
    ASSERT_TRUE(perform());
    EXPECT_EQ(sensor.acceptedCount(), 1);
    // The address is compared, so the second run must have kept the existing plug-in object and
    // not built an equal one.
    EXPECT_EQ(rootModel.get(), first);
    EXPECT_EQ(modelChanges, 1);
    EXPECT_EQ(canvases, GetParam());
}

// The value 1 takes the AR path without region parameters; 3 takes the cAR path with cHL and cHR.
INSTANTIATE_TEST_SUITE_P(Layers, ConnectionRun, ::testing::Values(1, 3));

// --- information ---------------------------------------------------------------------------------

struct ConnectionSequence : ConnectionFixture {};

TEST_F(ConnectionSequence, SensorStillStartingIsWaitedFor) {
    sensor.model().setInformation("current_state", "5", "starting");
    sensor.model().setInformation("motor_speed", "1", "6000");  // 10 ms polls
    int reads = 0;
    // Counts the notifications about sensor information and changes the state on the third, so the
    // run must have gone on reading while the state was "starting". The returned subscription is
    // kept in a local because the listener refers to reads and has to end with this test.
    auto watching = service->informationNotifier().listen([&] {
        if (++reads == 3) sensor.model().setInformation("current_state", "5", "protection mode");
    });
    // The state that ends the wait is "protection mode", so the run goes on as soon as the sensor
    // has left "starting"; it does not ask for a particular state after it.
    EXPECT_TRUE(perform());
    EXPECT_THAT(answerer->progressTitles(), Contains("Waiting for the sensor to finish starting up..."));
    EXPECT_THAT(answerer->alerts, IsEmpty());
    EXPECT_TRUE(measuring());
}

TEST_F(ConnectionSequence, UnsupportedSensorIsToldAndNothingIsRead) {
    sensor.model().setInformation("product_name", "5", "EMU-9000");
    sensor.model().setInformation("max_areas", "1", "0");
    // An unsupported sensor is still a successful connection: the result is true and the
    // measurement starts, although no plug-in is set and no settings are read.
    EXPECT_TRUE(perform());
    ASSERT_EQ(answerer->alerts.size(), 1u);
    EXPECT_EQ(answerer->alerts[0].lines,
              QStringList({"The connected sensor isn't supported. Areas and settings are not displayed.",
                           "Detected Model : EMU-9000"}));
    EXPECT_EQ(rootModel, nullptr);
    EXPECT_EQ(view, View::monitor);
    EXPECT_EQ(canvases, 1);
    EXPECT_EQ(areaModel.slotCount(), 0);
    // Neither form of the area read, nor the lists and values of the two kinds of parameter, may
    // have been requested.
    for (const char* header : {"AR", "cAR", "CL", "CR", "cHL", "ZL"}) EXPECT_THAT(bodies(header), IsEmpty()) << header;
    EXPECT_EQ(grouping, std::nullopt);
    EXPECT_TRUE(measuring());
}

TEST_F(ConnectionSequence, SensorWithoutAreasLeavesTheAreaEditorAtOnce) {
    sensor.model().setInformation("max_areas", "1", "0");
    std::vector<View> seen;
    auto env = environment();
    // The original callback is copied into the capture before the new one is assigned, so the
    // wrapper calls the fixture's version and not itself. The view is noted after that call
    // returns.
    env.setSensorModel = [this, &seen, set = env.setSensorModel](std::unique_ptr<SensorModelBase> model) {
        set(std::move(model));
        seen.push_back(view);
    };
    // Replaces the fixture's version outright: it notes the view at that moment and leaves the
    // canvas count alone. Two notes are expected in total, one from each callback.
    env.sizeCanvases = [this, &seen](bool, int) { seen.push_back(view); };
    ConnectionInitializer initializer(screen.get(), env);
    EXPECT_TRUE(QCoro::waitFor(initializer.perform()));
    // Still the editor when the plug-in is chosen, the monitor before the canvases are sized.
    EXPECT_THAT(seen, ElementsAre(View::areaEditor, View::monitor));
    EXPECT_THAT(bodies("cAR"), IsEmpty());
    EXPECT_THAT(answerer->alerts, IsEmpty());
}

// --- a failure at each step ------------------------------------------------------------------------

TEST_F(ConnectionSequence, FailureAtEachStepIsToldAndLeavesTheLinkAsTheStepSays) {
    const QString readError = "Due to losing the connection, failed to read settings.";
    // One row of the table: the fault is laid on the given header, result is what perform() must
    // return, alerts holds the messages in order, and connectedAfter tells whether the link
    // survives.
    struct Case {
        const char* name;
        std::string header;
        emulator::Fault fault;
        bool result;
        QStringList alerts;
        bool connectedAfter;
    };
    // The sensor does not answer at all, so the request runs into its time-out. In the table this
    // ends the run and closes the link.
    emulator::Fault silent;
    silent.silent = true;
    // The sensor answers, but with an error status. The link is intact, so the run carries on and
    // reports the page it could not fill.
    emulator::Fault refused;
    refused.status = "12";
    // Applies to the first matching request and then wears off. With the fixture's two layers one
    // area read is refused and the other succeeds, and that is already enough for the message
    // about the page.
    emulator::Fault oneRefused = refused;
    oneRefused.times = 1;
    // The rows fall into two groups. Silence gives false, one message and a closed link; a refusal
    // gives true and keeps the link. A refused region list differs from the other refusals in that
    // it brings no message. Page names are taken from the pages, so the expected text follows
    // them.
    const std::vector<Case> cases = {
        // Told once, by the read that failed.
        {"information silent", "IN", silent, false, {"Failed to read the sensor information. "}, false},
        {"area read silent", "cAR", silent, false, {readError}, false},
        {"region list silent", "cHL", silent, false, {readError}, false},
        {"region values silent", "cHR", silent, false, {readError}, false},
        {"parameter list silent", "CL", silent, false, {readError}, false},
        {"parameter values silent", "CR", silent, false, {readError}, false},
        {"one area layer refused", "cAR", oneRefused, true,
         {"Failed to read the following settings.\n- " + areaModel.getPageName()}, true},
        {"parameter values refused", "CR", refused, true,
         {"Failed to read the following settings.\n- " + parameterPage->getPageName()}, true},
        {"region list refused", "cHL", refused, true, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the same point: the old fault is removed first, then a link left up
        // by a refused row is closed so that the next run connects anew, and the records are
        // emptied before the new fault is set.
        sensor.clearFaults();
        if (service->isConnecting()) QCoro::waitFor(service->disconnect());
        answerer->alerts.clear();
        endings.clear();
        sensor.setFault(c.header, c.fault);
        EXPECT_EQ(perform(), c.result);
        // The pages count as read only by a run that read them all; every run tells its end, and
        // a run that ended short has closed the link by then (the pages go back at once).
        EXPECT_EQ(endings, (std::vector<Ending>{{c.result, c.result, c.connectedAfter}}));
        EXPECT_EQ(answerer->alertTexts().join("|").toStdString(), c.alerts.join("|").toStdString());
        if (c.connectedAfter) {
            EXPECT_TRUE(service->isConnecting());
        } else {
            EXPECT_TRUE(linkClosed());
        }
    }
    // The region parameters of a sensor without a list are the model's own four.
    EXPECT_EQ(service->regionParamNotifier().definitions().keys(),
              (std::vector<std::string>{"on_delay", "off_delay", "hysteresis", "minimum_detect_size"}));
}

TEST_F(ConnectionSequence, RefusedConnectionEndsBeforeAnyRead) {
    // With nobody listening the connection itself fails, before the information is read.
    sensor.pauseListening();
    EXPECT_FALSE(perform());
    EXPECT_THAT(answerer->alertTexts(), ElementsAre("Connection failed."));
    EXPECT_FALSE(service->isConnecting());
    // The scan log is unloaded after the link is up, so a refused connection leaves the loaded log
    // alone.
    EXPECT_EQ(scanLogUnloads, 0);
}

TEST_F(ConnectionSequence, FailedParameterWithoutAValueTakesItsDefaultAndIsFlagged) {
    emulator::Fault refused;
    refused.status = "12";
    // Refuses the values but not the list (CL), so the page knows its parameters and their
    // defaults and still has no value from the sensor.
    sensor.setFault("CR", refused);
    EXPECT_TRUE(perform());
    ASSERT_FALSE(parameterPage->keys().empty());
    for (const auto& name : parameterPage->keys()) {
        const auto* record = parameterPage->record(name);
        EXPECT_TRUE(record->isError()) << name;
        // Asserted, not just expected, because the next line dereferences the value.
        ASSERT_TRUE(record->original().has_value()) << name;
        EXPECT_EQ(*record->original(), record->defaultValue()) << name;
    }
}

// --- Bluetooth password ------------------------------------------------------------------------------

struct ConnectionPassword : ConnectionFixture {
    // The order matters: the link is opened while the type is still the fixture's own, and the
    // type is switched to Bluetooth afterwards. linkType is what the environment reports to the
    // initializer, so perform() finds an open link and goes through the password step.
    void SetUp() override {
        ConnectionFixture::SetUp();
        sensor.setHandler("PA", [this](const std::string&) {
            emulator::EmulatorReply reply;
            reply.status = acceptNext ? "00" : "31";
            // A rejection is used up by one request: after a test sets acceptNext to false, the
            // first password gets "31" and the following ones get "00".
            acceptNext = true;
            return reply;
        });
        // The emulator link is TCP; the password step runs over it all the same.
        ASSERT_TRUE(QCoro::waitFor(service->connect()));
        linkType = qor::CommType::bluetooth;
        // Forgets the lines from opening the link, so the counts in the tests cover the run alone.
        sensor.clearReceivedLines();
    }
    bool acceptNext = true;
};

TEST_F(ConnectionPassword, RejectedPasswordIsToldAndAskedAgain) {
    // Stored before the run and different from the 1 that an Ethernet run sets, so the result
    // shows which source was used.
    ASSERT_TRUE(QCoro::waitFor(preferences->grouping().setValue(3)));
    acceptNext = false;
    passwords = {QStringLiteral("wrong"), QStringLiteral("")};
    EXPECT_TRUE(perform());
    EXPECT_EQ(grouping, std::optional<int>(3));  // Bluetooth takes the stored grouping
    // Two prompts and two PA requests: the first answer is rejected and told, the second is
    // accepted and ends the loop.
    EXPECT_EQ(passwordPrompts, 2);
    EXPECT_EQ(bodies("PA").size(), 2u);
    EXPECT_THAT(answerer->alertTexts(),
                ElementsAre("Failed to authenticate with password.\nIf you forgot the password, connect via "
                            "Ethernet\nand change it from QOR Bluetooth Manager."));
    EXPECT_TRUE(service->isConnecting());
}

TEST_F(ConnectionPassword, CancelledPasswordClosesTheLinkWithoutAMessage) {
    acceptNext = false;
    // The first answer is rejected, the second prompt is cancelled. The cancellation ends the run
    // with false and adds no message of its own.
    passwords = {QStringLiteral("wrong"), std::nullopt};
    EXPECT_FALSE(perform());
    EXPECT_EQ(pagesRead, 0);
    EXPECT_EQ(endings, (std::vector<Ending>{{false, false, false}}));
    EXPECT_EQ(answerer->alerts.size(), 1u);  // only the rejection
    EXPECT_FALSE(service->isConnecting());
    EXPECT_THAT(bodies("CL"), IsEmpty());
}

TEST_F(ConnectionPassword, ScreenGoneWhileThePasswordIsAskedEndsQuietly) {
    ConnectionInitializerEnvironment env = environment();
    // The prompt destroys the screen while the initializer is waiting for it and then still
    // delivers a password. The initializer resumes without its widget and must stop there: the
    // password is not sent and no parameters are read.
    env.askPassword = [this](QWidget*) -> QCoro::Task<std::optional<QString>> {
        answerer.reset();
        screen.reset();
        co_return QString("pw");
    };
    ConnectionInitializer initializer(screen.get(), env);
    EXPECT_FALSE(QCoro::waitFor(initializer.perform()));
    EXPECT_THAT(bodies("PA"), IsEmpty());
    EXPECT_THAT(bodies("CL"), IsEmpty());
    EXPECT_FALSE(measuring());
}

TEST_F(ConnectionPassword, UnsupportedSensorIsToldBeforeThePassword) {
    sensor.model().setInformation("product_name", "5", "EMU-9000");
    passwords = {QStringLiteral("pw")};
    EXPECT_TRUE(perform());
    // The missing plug-in does not skip the password step: it is still asked once, and the run
    // then succeeds without reading areas.
    EXPECT_EQ(passwordPrompts, 1);
    EXPECT_THAT(answerer->alertTexts(), ElementsAre("The connected sensor isn't supported. Areas and settings are "
                                                    "not displayed.\nDetected Model : EMU-9000"));
    EXPECT_THAT(bodies("cAR"), IsEmpty());
}

// --- pending edits ---------------------------------------------------------------------------------

struct ConnectionPendingEdits : ConnectionFixture, ::testing::WithParamInterface<bool> {};

TEST_P(ConnectionPendingEdits, DiscardQuestionDecidesWhetherEditsStay) {
    const bool discard = GetParam();
    // The first run fills the pages, as there has to be something loaded before it can be edited.
    // It also accounts for the first of the preview repaints counted at the end.
    ASSERT_TRUE(perform());
    ASSERT_NE(regionPage->region(1, 0), nullptr);
    const std::string regionName = "on_delay";
    qor::LayerRecord edited(0, std::vector<qor::RegionPtr>{std::make_shared<qor::RegionPolygonRecord>(
                                   qor::RegionRecord(0), std::vector<qor::IntPoint>{{0, 0}, {-900, 900}, {900, 900}})});
    // Both edits go to area 1, one to its drawing and one to a region parameter, so two of the
    // three pages have something pending. The parameter page is left untouched and must therefore
    // be missing from the question.
    areaModel.updateEditLayer(1, 0, edited);
    regionPage->updateEditValue(1, 0, regionName, 7);
    ASSERT_TRUE(areaModel.isEdited());
    ASSERT_TRUE(regionPage->isEdited());
    answerer->alerts.clear();
    // Button 0 discards the edits, button 1 keeps them. The alerts were emptied just before, so
    // the single one expected below is this question.
    answerer->chooseButton = [discard](const DialogAnswerer::Alert&) { return discard ? 0 : 1; };

    ASSERT_TRUE(perform());
    ASSERT_EQ(answerer->alerts.size(), 1u);
    EXPECT_EQ(answerer->alerts[0].lines,
              QStringList({"Following settings are changed.", "Do you want to discard the edit and load the settings?",
                           "- " + areaModel.getPageName(), "- " + regionPage->getPageName()}));
    EXPECT_EQ(areaModel.isEdited(), !discard);
    EXPECT_EQ(regionPage->isEdited(), !discard);
    // The sensor's own value is 0 and the edit is 7: discarding brings back 0, keeping leaves 7.
    EXPECT_EQ(regionPage->editValue(1, 0, regionName), discard ? std::optional<std::int64_t>(0) : 7);
    // The first run repainted the previews once. The second does so again if the edits were
    // discarded, giving 2; otherwise the count stays at 1.
    EXPECT_EQ(previewRepaints, discard ? 2 : 1);
    EXPECT_TRUE(measuring());
}

INSTANTIATE_TEST_SUITE_P(Answers, ConnectionPendingEdits, ::testing::Values(true, false));

// --- a sensor that floods lines -------------------------------------------------------------------

struct FloodCase {
    const char* name;
    int unsolicitedPerMs;
    int repeatsPerMs;
};

// The sensor floods the link for a few seconds from the moment it is connected.
struct ConnectionFlood : ConnectionFixture, ::testing::WithParamInterface<FloodCase> {
    // The base call keeps the key source. The peer is then placed between the two sides: it is
    // given the emulator's port, and the controller is pointed at the peer's port instead. It has
    // to exist before its port can be put into the options.
    void configureController(qor::SensorController::Options& options) override {
        ConnectionFixture::configureController(options);
        FloodingPeer::Flood flood;
        flood.unsolicitedLine = qor::VntProtocol::frameCommand("XX00:" + std::string(40, 'f'));
        flood.unsolicitedPerMs = GetParam().unsolicitedPerMs;
        flood.repeatsPerMs = GetParam().repeatsPerMs;
        flood.floodFor = 3s;
        peer = std::make_unique<FloodingPeer>(sensor.port(), flood);
        options.tcpPort = peer->port();
    }
    // The fixture goes down first while the peer is still there, so the connection that runs
    // through it is not cut from under the controller.
    void TearDown() override {
        ConnectionFixture::TearDown();
        peer.reset();
    }
    std::unique_ptr<FloodingPeer> peer;
};

// Received lines are handled a bounded time per turn of the event loop: a zero-timer
// posted on the interface thread keeps firing all through the flood, and the requests'
// own time-outs decide the outcome: the sensor is online, or a request that got no
// reply in time ends the sequence with the read failure and the link closed.
TEST_P(ConnectionFlood, TheWindowKeepsAnsweringAndTheRequestsDecideTheOutcome) {
    // A zero-timer that posts itself again each time it fires: one firing per turn.
    int turnsDuringFlood = 0;
    // Lines handled since the last firing of the timer. Good replies and receive errors both
    // count, because either kind takes time on the interface thread.
    int linesThisTurn = 0;
    int mostLinesInATurn = 0;
    auto countLine = [&](const qor::ResponseMessage&) { ++linesThisTurn; };
    subscriptions.push_back(controller->protocol().onResponseReceived.listen(countLine));
    subscriptions.push_back(controller->protocol().onReceivedError.listen(countLine));
    bool ticking = true;
    // A std::function, so that the lambda can name itself when it posts the next firing.
    std::function<void()> tick = [&] {
        if (!ticking) return;
        // Turns are counted from the first added line until the flood ends; quiet turns before and
        // after would make the count look better than it is.
        if (peer->addedLines() > 0 && !peer->floodOver()) {
            ++turnsDuringFlood;
            mostLinesInATurn = std::max(mostLinesInATurn, linesThisTurn);
        }
        // Reset on uncounted turns too, so lines that came in before the flood are not charged to
        // its first counted turn.
        linesThisTurn = 0;
        QTimer::singleShot(0, tick);
    };
    QTimer::singleShot(0, tick);

    const bool online = perform();
    // The run can finish while the flood is still going on, for instance after a failed read, so
    // the test waits here for the end before it judges the turn count.
    EXPECT_TRUE(waitUntil([&] { return peer->floodOver(); }, 60000));
    // The timer stops posting itself, and the short settling time lets a firing already queued run
    // out while the local variables it refers to still exist.
    ticking = false;
    settle(20);

    if (online) {
        EXPECT_TRUE(service->isConnecting());
        EXPECT_TRUE(measuring());
        EXPECT_THAT(answerer->alerts, IsEmpty()) << answerer->alertTexts().join("|").toStdString();
    } else {
        // The step whose request timed out tells its failure.
        EXPECT_THAT(answerer->alertTexts(),
                    AllOf(Not(IsEmpty()), Each(AnyOf(Eq("Failed to read the sensor information. "),
                                                     Eq("Due to losing the connection, failed to read settings.")))));
        EXPECT_TRUE(linkClosed());
    }
    // Makes sure that there was a flood to withstand. At 3 lines per millisecond for 3 seconds
    // about 9000 lines are nominal, so the bound leaves ample room for a slow machine.
    EXPECT_GT(peer->addedLines(), 1000u);
    // A window that handles the whole backlog at once gets a handful of turns (17 seen)
    // and thousands of lines in one; bounded turns give many more (80 and up seen).
    EXPECT_GE(turnsDuringFlood, 40) << mostLinesInATurn << " lines in the longest turn";
}

// One kind of flood at a time: the rate of the other is 0. The last argument uses each case's name
// as the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Floods, ConnectionFlood,
                         ::testing::Values(FloodCase{"unsolicitedLines", 3, 0}, FloodCase{"repeatedReplies", 0, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app::test
