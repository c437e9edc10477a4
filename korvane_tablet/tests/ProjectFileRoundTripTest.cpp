// Project files through the whole shell against the loopback sensor: what the sensor
// holds and what the editors hold is saved, opened and saved again to the same bytes,
// and the saved text reads as the file format has it, checked here line by line with
// a checksum computed by the test itself.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "DefaultSensor.h"
#include "File/QlxLog/GetQlx.h"
#include "File/SerializableAreaData.h"
#include "Messenger.h"
#include "Model/CanvasGeometryValues.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/RootRecordingState.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/SensorModelBase.h"
#include "RegionText.h"
#include "SensorEmulator.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"
#include "i18n/LocaleSettings.h"
#include "support/DialogAnswers.h"
#include "support/ScanLogText.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

// The sensors a project is saved from.
struct SensorProfile {
    const char* name;
    emulator::SensorModelKind model;
    bool multiLayer;
};

const SensorProfile kThreeLayers{"threeLayers", emulator::SensorModelKind::krx62tbn, true};
const SensorProfile kThreeLayersOtherModel{"threeLayersOtherModel", emulator::SensorModelKind::krx62tbm, true};
const SensorProfile kSingleLayer{"singleLayerLaserOff", emulator::SensorModelKind::krx62tbm, false};

// CRC-16/CCITT-FALSE: polynomial 0x1021, start 0xFFFF, not reflected, no final xor.
QString crc16(const QByteArray& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c) << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
        }
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

// A project text read without the program's reader: the section headers in order,
// the lines of each, and whether the last line is the checksum of everything before it.
struct ReadProject {
    QStringList headers;
    std::map<QString, QStringList> sections;
    bool checksumMatches = false;
};

ReadProject readIndependently(const QByteArray& bytes) {
    ReadProject project;
    const qsizetype lastBreak = bytes.lastIndexOf('\n');
    if (lastBreak < 0) return project;
    const QByteArray body = bytes.left(lastBreak + 1);
    const QString checksum = QString::fromUtf8(bytes.mid(lastBreak + 1));
    project.checksumMatches = checksum == crc16(body) && body.endsWith("\n[Checksum]\n");
    QString current;
    for (const QString& line : QString::fromUtf8(body).split('\n')) {
        if (line.startsWith('[')) {
            current = line;
            project.headers << line;
        } else if (!current.isEmpty() && !line.isEmpty()) {
            project.sections[current] << line;
        }
    }
    return project;
}

// A project text with the outline of every free region (more than 30 points) left out, and
// with it the checksum: a free region reaches the sensor as step ranges and comes back as their
// outline, which a second pass through the sensor may move by a millimetre or two.
QString withoutFreeOutlines(const QByteArray& bytes) {
    QStringList lines;
    for (const QString& line : QString::fromUtf8(bytes).split('\n')) {
        const qsizetype points = line.indexOf(QStringLiteral(":Points="));
        if (points >= 0 && line.mid(points).count('|') >= 30) {
            lines << line.left(points) + QStringLiteral(":Points=<free>");
        } else {
            lines << line;
        }
    }
    if (!lines.isEmpty()) lines.removeLast();
    return lines.join('\n');
}

// A reference layer with a bump of steps at distance 3000 and the bounds the tolerance gives.
std::string projectFileRoundTripReferenceLayerText(int id, int steps, int tolerance) {
    static const char* kHex = "0123456789ABCDEF";
    const auto hex4 = [](int value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper().toStdString(); };
    std::string text(1, kHex[id]);
    for (int s = 0; s < steps; ++s) {
        const int distance = 3000 + id * 100;
        if (s >= 100 + id * 10 && s < 300) {
            text += "P" + hex4(distance) + hex4(distance - tolerance) + hex4(distance + tolerance);
        } else {
            text += "N000000000000";
        }
    }
    return text;
}

qor::RegionRecord base(int id, int delay, int shiftX = 0, int shiftY = 0) {
    return qor::RegionRecord({.id = id, .hysteresis = delay % 4, .offDelay = delay + 1, .onDelay = delay,
                              .shiftX = shiftX, .shiftY = shiftY});
}

// Regions of every type, dependent ones after an independent one, some with shifts.
std::vector<std::vector<qor::RegionPtr>> regionSets(int delay) {
    std::vector<qor::IntPoint> free;
    for (int i = 0; i < 32; ++i) free.push_back({-1500 + i * 100, 2000 + (i % 5) * 150});
    return {
        {std::make_shared<qor::RegionRectRecord>(base(0, delay, 300, -200), qor::IntPoint{-1000, 500}, qor::IntPoint{1000, 3000}),
         std::make_shared<qor::RegionFanRecord>(base(1, delay), 250),
         std::make_shared<qor::RegionArcRecord>(base(2, delay, 400, 100), 2500.0, -12.5, 191.25)},
        {std::make_shared<qor::RegionArcRecord>(base(0, delay), 3000.0, 10.0, 170.0),
         std::make_shared<qor::RegionRatioRecord>(base(1, delay), 300),
         std::make_shared<qor::RegionPolygonRecord>(base(2, delay, -250, 600),
                                                    std::vector<qor::IntPoint>{{-1000, 3000}, {1000, 3000}, {0, 1200}})},
        {std::make_shared<qor::RegionPolygonRecord>(base(0, delay), free),
         std::make_shared<qor::RegionStraightRecord>(base(1, delay), 2000),
         qor::RegionPolygonRecord::empty(2)},
    };
}

class ProjectFileRoundTripTest : public shelltest::SensorWindowFixture,
                                 public ::testing::WithParamInterface<SensorProfile> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        describeSensor(GetParam());
    }

    // The emulated sensor: detached regions, non-default sensor, region and reference
    // parameters and a reference area; one layer of 32 areas with a laser-off area 0,
    // or three layers.
    void describeSensor(const SensorProfile& profile) {
        emulator::DefaultSensor& defaults = sensor.installDefaultSensor(profile.model);
        emulator::EmulatorModel& model = sensor.model();
        model.setInformation("supports_detached", "0", "1");
        if (!profile.multiLayer) {
            model.setInformation("max_areas", "1", "32");
            model.setInformation("max_regions", "2", "3");
            model.setInformation("supports_multi_layer", "0", "0");
            model.setInformation("number_of_layers", "2", "1");
            model.setInformation("supports_laser_off_area", "0", "1");
        }
        emulator::EmulatorModel::find(model.sensorParameters, "invert_outputs")->value = "1";
        emulator::EmulatorModel::find(model.sensorParameters, "echo_select")->value = "0";
        emulator::EmulatorModel::find(model.sensorParameters, "irg_filter_on")->value = "1";
        emulator::EmulatorModel::find(model.referenceParameters, "tolerance")->value = "00C8";
        emulator::EmulatorModel::find(model.referenceParameters, "on_delay")->value = "005";
        for (int area = 0; area < 2; ++area) {
            for (int region = 0; region < 3; ++region) {
                model.regionValues[{area, region, "on_delay"}] = "00" + std::to_string(area + region + 1);
                model.regionValues[{area, region, "minimum_detect_size"}] = "0032";
            }
        }
        const int layers = profile.multiLayer ? 3 : 1;
        for (int id = 0; id < layers; ++id) {
            defaults.reference().layers[id] =
                projectFileRoundTripReferenceLayerText(id, defaults.reference().stepCount, 200);
        }
    }

    void openApp(bool withSensor) { openWindow({.withSensor = withSensor, .messenger = &messenger}); }

    void closeApp() { closeWindow(); }

    // The same sensor holding nothing: empty areas and reference area, every parameter
    // at its default.
    void emptySensor() {
        emulator::DefaultSensor& defaults = *sensor.defaultSensor();
        defaults.areas().store.clear();
        defaults.reference().layers.clear();
        emulator::EmulatorModel& model = sensor.model();
        emulator::EmulatorModel::find(model.sensorParameters, "invert_outputs")->value = "0";
        emulator::EmulatorModel::find(model.sensorParameters, "echo_select")->value = "1";
        emulator::EmulatorModel::find(model.sensorParameters, "irg_filter_on")->value = "0";
        emulator::EmulatorModel::find(model.referenceParameters, "tolerance")->value = "0064";
        emulator::EmulatorModel::find(model.referenceParameters, "on_delay")->value = "000";
        model.regionValues.clear();
    }

    // Connects through the menu; the question on the way (the sensor's values against
    // pages that count as edited) is answered with the button at `answer`: 0 loads the
    // sensor's values, 1 keeps the edits. Every other message is closed.
    void connectToSensor(int answer = 0) {
        ASSERT_TRUE(shelltest::startConnectingByMenu(root(), QStringLiteral("127.0.0.1")));
        const auto choose = [answer](const QStringList& lines) {
            return lines.contains(QStringLiteral("Following settings are changed.")) ? answer : 0;
        };
        const bool measuring = shelltest::runUntil([&] {
            if (auto dialog = answerDialogBy(choose, 50)) connectionDialogs << dialog->lines;
            return shelltest::waitForMonitorMeasuring(root(), 100);
        }, shelltest::kConnectPatienceMs);
        ASSERT_TRUE(measuring) << connectionDialogs.join('|').toStdString();
        ASSERT_TRUE(shelltest::waitForNoDialog());
    }
    QStringList connectionDialogs;

    // The regions of every type go into the first areas after the laser-off one (all
    // layers, the sets turned round from layer to layer), as edits of the area editor.
    void editAreas() {
        LayerDrawRecordNotifier& model = root().editState().areaModel();
        const int layers = model.layerCount();
        ASSERT_GE(model.regionsPerLayer(), 3);
        const int first = model.laserOff() ? 1 : 0;
        const int last = std::min(model.slotCount() / layers, first + 3);
        ASSERT_GE(last - first, 2);
        for (int area = first; area < last; ++area) {
            for (int layer = 0; layer < layers; ++layer) {
                auto regions = regionSets(area * 10 + layer)[static_cast<std::size_t>((area + layer) % 3)];
                for (int r = 3; r < model.regionsPerLayer(); ++r) regions.push_back(qor::RegionPolygonRecord::empty(r));
                model.updateEditLayer(area, layer, qor::LayerRecord(layer, regions));
            }
        }
        shelltest::spinEvents();
    }

    // Runs a file action, answering each dialog it shows with its first button.
    template <class Task>
    std::vector<ShownDialog> run(Task task) {
        std::vector<ShownDialog> shown;
        while (!task.isReady()) {
            if (auto dialog = answerDialog(0, 200)) shown.push_back(*dialog);
        }
        QCoro::waitFor(task);
        return shown;
    }

    std::vector<ShownDialog> saveAs(const QString& name) {
        host.dialogAnswer = host.path(name);
        return run(root().editState().fileActions().saveAs(&root()));
    }

    // Communication > Read All or Write All, each message answered with its first button,
    // until the transfer has ended; the lines of the messages.
    QStringList transfer(const char* item) {
        QStringList shown;
        EXPECT_TRUE(shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::communication, QString::fromLatin1(item)));
        const RootPageNotifier& state = root().sharedState().rootPageNotifier();
        bool began = false;
        const bool ended = shelltest::runUntil([&] {
            if (auto dialog = answerDialog(0, 50)) shown << dialog->lines;
            const bool busy = state.isWritingToSensor() || state.isReadingFromSensor();
            began = began || busy;
            return began && !busy;
        }, shelltest::kConnectPatienceMs);
        EXPECT_TRUE(ended) << item << ": " << shown.join('|').toStdString();
        EXPECT_TRUE(shelltest::waitForNoDialog());
        return shown;
    }

    // Read All and Write All belong to the editors.
    void showAreaEditor() {
        root().sharedState().rootPageNotifier().setViewMode(ViewMode::areaEditor);
        ASSERT_TRUE(shelltest::runUntil([&] {
            return !root().contentView().isSwitching() &&
                   root().sharedState().contentViewNotifier().currentViewMode() == ViewMode::areaEditor;
        }));
    }

    std::vector<ShownDialog> open(const QString& name) {
        host.dialogAnswer = host.path(name);
        return run(root().editState().fileActions().open(&root()));
    }

    static QStringList linesOf(const std::vector<ShownDialog>& shown) {
        QStringList lines;
        for (const auto& dialog : shown) lines << dialog.lines;
        return lines;
    }

    engine::Messenger messenger;
    TempFolderHost host{messenger};
};

}  // namespace

TEST_P(ProjectFileRoundTripTest, SavedOpenedAndSavedAgainGivesTheSameBytesInTheFormatsOrder) {
    openApp(true);
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(editAreas());

    EXPECT_EQ(linesOf(saveAs("first.plom")), QStringList{"Project is saved successfully."});
    const QByteArray first = host.contents(host.path("first.plom"));
    const ReadProject read = readIndependently(first);
    EXPECT_TRUE(read.checksumMatches) << first.toStdString();
    EXPECT_EQ(read.headers,
              (QStringList{"[Information]", "[Settings]", "[Areas]", "[ReferenceArea]", "[Checksum]"}));
    // What the sensor answered for its parameters, not the defaults.
    const QStringList settings = read.sections.count("[Settings]") ? read.sections.at("[Settings]") : QStringList{};
    for (const char* line : {"invert_outputs=1", "echo_select=0", "irg_filter_on=1"}) {
        EXPECT_TRUE(settings.contains(QString::fromLatin1(line))) << line << " in " << settings.join('|').toStdString();
    }
    const QStringList reference =
        read.sections.count("[ReferenceArea]") ? read.sections.at("[ReferenceArea]") : QStringList{};
    EXPECT_TRUE(reference.contains("tolerance=200")) << reference.join('|').toStdString();
    EXPECT_EQ(reference.filter(QRegularExpression("^steps=")).size(), GetParam().multiLayer ? 3 : 1);

    const std::vector<ShownDialog> opened = open("first.plom");
    EXPECT_TRUE(linesOf(opened).filter("compatible").isEmpty()) << linesOf(opened).join('|').toStdString();
    EXPECT_EQ(linesOf(saveAs("second.plom")), QStringList{"Project is saved successfully."});
    EXPECT_EQ(host.contents(host.path("second.plom")).toStdString(), first.toStdString());
}

// The next start, without a sensor: the project opens with the areas, layers and regions
// of the sensor it was saved from (a single-layer sensor's 32 areas with its laser-off
// area 0, or three layers), every shifted region included, and is saved again unchanged.
TEST_P(ProjectFileRoundTripTest, OpenedAtTheNextStartWithoutTheSensorItSavesTheSameBytes) {
    openApp(true);
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(editAreas());
    EXPECT_EQ(linesOf(saveAs("connected.plom")), QStringList{"Project is saved successfully."});
    const QByteArray saved = host.contents(host.path("connected.plom"));
    const LayerDrawRecordNotifier& connected = root().editState().areaModel();
    const int slotCount = connected.slotCount();
    const int layers = connected.layerCount();
    const int regions = connected.regionsPerLayer();
    const bool laserOff = connected.laserOff();
    const std::vector<qor::AreaRecord> areas = connected.getAllData();
    closeApp();

    openApp(false);
    const std::vector<ShownDialog> opened = open("connected.plom");
    EXPECT_TRUE(linesOf(opened).isEmpty()) << linesOf(opened).join('|').toStdString();
    const LayerDrawRecordNotifier& offline = root().editState().areaModel();
    EXPECT_EQ(offline.slotCount(), slotCount);
    EXPECT_EQ(offline.layerCount(), layers);
    EXPECT_EQ(offline.regionsPerLayer(), regions);
    EXPECT_EQ(offline.laserOff(), laserOff);
    // Region for region as they were, delays included where the areas carry them (one
    // layer); with layers the region parameters come back on their own page.
    const std::vector<qor::AreaRecord> shown = offline.getAllData();
    ASSERT_EQ(shown.size(), areas.size());
    for (std::size_t a = 0; !GetParam().multiLayer && a < areas.size(); ++a) {
        ASSERT_EQ(shown[a].length(), areas[a].length()) << "area " << a;
        for (int l = 0; l < areas[a].length(); ++l) {
            EXPECT_TRUE(shelltest::sameOutlines(shown[a][l], areas[a][l])) << "area " << a << " layer " << l;
        }
    }
    EXPECT_EQ(root().sensorState().sensorInformationNotifier().value()->supportsMultiLayer(), GetParam().multiLayer);
    EXPECT_TRUE(root().editState().project().editedPageNames().isEmpty())
        << root().editState().project().editedPageNames().join('|').toStdString();
    EXPECT_EQ(linesOf(saveAs("offline.plom")), QStringList{"Project is saved successfully."});
    EXPECT_EQ(host.contents(host.path("offline.plom")).toStdString(), saved.toStdString());

    // Saved again and again with no edit between: the same bytes each time, every area where
    // it was in the editor, and nothing counts as edited.
    for (const char* again : {"again1.plom", "again2.plom"}) {
        EXPECT_EQ(linesOf(saveAs(again)), QStringList{"Project is saved successfully."}) << again;
        EXPECT_EQ(host.contents(host.path(again)).toStdString(), saved.toStdString()) << again;
    }
    const std::vector<qor::AreaRecord> afterSaves = offline.getAllData();
    ASSERT_EQ(afterSaves.size(), shown.size());
    for (std::size_t a = 0; a < shown.size(); ++a) {
        ASSERT_EQ(afterSaves[a].length(), shown[a].length()) << "area " << a;
        for (int l = 0; l < shown[a].length(); ++l) {
            EXPECT_TRUE(afterSaves[a][l].equals(shown[a][l])) << "area " << a << " layer " << l;
        }
    }
    EXPECT_TRUE(root().editState().project().editedPageNames().isEmpty())
        << root().editState().project().editedPageNames().join('|').toStdString();
}

// Without a sensor, projects of one model saved from a single-layer and a three-layer
// sensor, opened in turn: each shows (one canvas per layer) and saves again as the
// sensor it came from, though the model, already chosen, is not installed again.
TEST_P(ProjectFileRoundTripTest, ProjectsOfBothLayoutsOfOneModelOpenInTurn) {
    if (GetParam().multiLayer) GTEST_SKIP() << "run once, from the single-layer sensor";
    const auto saveFrom = [&](const SensorProfile& profile, const QString& name) {
        describeSensor(profile);
        openApp(true);
        ASSERT_NO_FATAL_FAILURE(connectToSensor());
        ASSERT_NO_FATAL_FAILURE(editAreas());
        EXPECT_EQ(linesOf(saveAs(name)), QStringList{"Project is saved successfully."});
        closeApp();
    };
    ASSERT_NO_FATAL_FAILURE(saveFrom(kSingleLayer, "single.plom"));
    ASSERT_EQ(kThreeLayersOtherModel.model, kSingleLayer.model);
    ASSERT_NO_FATAL_FAILURE(saveFrom(kThreeLayersOtherModel, "three.plom"));

    openApp(false);
    for (const char* name : {"single.plom", "three.plom", "single.plom"}) {
        const std::vector<ShownDialog> opened = open(name);
        EXPECT_TRUE(linesOf(opened).isEmpty()) << name << ": " << linesOf(opened).join('|').toStdString();
        const int layers = QString::fromLatin1(name).startsWith("three") ? 3 : 1;
        EXPECT_EQ(root().editState().areaModel().layerCount(), layers) << name;
        EXPECT_EQ(root().canvasController().canvasCount(), layers) << name;
        EXPECT_EQ(linesOf(saveAs("again.plom")), QStringList{"Project is saved successfully."}) << name;
        EXPECT_TRUE(host.contents(host.path("again.plom")) == host.contents(host.path(name))) << name << " saved again differs";
    }
}

// The sensor's information read again while connected (a reconnection, a reboot, a
// simulation) leaves the pages with the values the sensor answered: the settings are saved.
TEST_P(ProjectFileRoundTripTest, InformationReadAgainKeepsTheSettingsThatAreSaved) {
    openApp(true);
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_TRUE(QCoro::waitFor(root().sensorState().sensorController().loadInformation()));
    shelltest::spinEvents();
    EXPECT_EQ(linesOf(saveAs("again.plom")), QStringList{"Project is saved successfully."});
    const ReadProject read = readIndependently(host.contents(host.path("again.plom")));
    const QStringList settings = read.sections.count("[Settings]") ? read.sections.at("[Settings]") : QStringList{};
    for (const char* line : {"invert_outputs=1", "echo_select=0", "irg_filter_on=1"}) {
        EXPECT_TRUE(settings.contains(QString::fromLatin1(line))) << line << " in " << settings.join('|').toStdString();
    }
}

// New while connected: the canvases show the connected sensor's reach and layers,
// whatever they showed before (here the program's start-up view with the other number
// of canvases), not those of the model's built-in description.
TEST_P(ProjectFileRoundTripTest, NewProjectWhileConnectedShowsTheConnectedSensorOnTheCanvases) {
    emulator::EmulatorModel& model = sensor.model();
    model.setInformation("field_of_view", "2", "5A");
    model.setInformation("max_range", "2", "4E20");
    model.setInformation("area_max_range", "2", "1388");
    openApp(true);
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    MultiMeasurementCanvasController& canvases = root().canvasController();
    const int layers = GetParam().multiLayer ? 3 : 1;
    if (GetParam().multiLayer) {
        canvases.shrinkTo(1);
    } else {
        canvases.growTo(3);
    }
    canvas::CanvasGeometryValues::set(270, 60000, 60000, 0);
    canvases.repaintBackground();

    const std::vector<ShownDialog> shown = run(root().editState().fileActions().createNew(&root()));
    EXPECT_TRUE(linesOf(shown).isEmpty()) << linesOf(shown).join('|').toStdString();
    EXPECT_EQ(canvases.canvasCount(), layers);
    EXPECT_EQ(canvas::CanvasGeometryValues::fieldOfView(), 90);
    EXPECT_EQ(canvas::CanvasGeometryValues::maxRange(), 20000);
    EXPECT_EQ(canvas::CanvasGeometryValues::areaRange(), 5000);
    EXPECT_TRUE(shelltest::runUntil([&] {
        for (const auto& canvas : canvases.canvases()) {
            if (canvas->backgroundPaintController()->gridMaxRange() != 20000) return false;
        }
        return true;
    })) << "every canvas draws its grid for the sensor's range";
}

// A project saved from one sensor and opened without a sensor, taken to a sensor of the
// same kind that holds nothing. Connecting names every page the project changes; keeping the
// edits keeps all of them, Write All puts the whole project on the sensor and Read All then
// gives the project back with nothing edited. Loading the sensor's values instead drops the
// project and writes nothing.
TEST_P(ProjectFileRoundTripTest, OpenedOfflineThenConnectedTheProjectReachesTheSensorWhole) {
    const bool multiLayer = GetParam().multiLayer;
    openApp(true);
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(editAreas());
    EXPECT_EQ(linesOf(saveAs("project.plom")), QStringList{"Project is saved successfully."});
    const QByteArray project = host.contents(host.path("project.plom"));
    closeApp();

    const QStringList question{QStringLiteral("Following settings are changed."),
                               QStringLiteral("Do you want to discard the edit and load the settings?"),
                               QStringLiteral("- Area Settings"), QStringLiteral("- Reference Area Settings")};
    QStringList named = question;
    if (multiLayer) named << QStringLiteral("- Region Settings");
    named << QStringLiteral("- Sensor Settings");

    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer == 1 ? "keeping the edits" : "loading the sensor's values");
        emptySensor();
        const std::size_t areaWritesBefore = sensor.linesWithHeader(multiLayer ? "cAW" : "AW").size();
        openApp(true);
        const std::vector<ShownDialog> opened = open("project.plom");
        EXPECT_TRUE(linesOf(opened).isEmpty()) << linesOf(opened).join('|').toStdString();
        connectionDialogs.clear();
        ASSERT_NO_FATAL_FAILURE(connectToSensor(answer));
        EXPECT_EQ(connectionDialogs.join('|').toStdString(), named.join('|').toStdString());
        if (answer == 1) {
            ASSERT_NO_FATAL_FAILURE(showAreaEditor());
            EXPECT_EQ(transfer("menuBar.connection.writeAll").join('|').toStdString(), "Successfully wrote the all settings.");
            EXPECT_TRUE(root().editState().project().editedPageNames().isEmpty())
                << root().editState().project().editedPageNames().join('|').toStdString();
            EXPECT_GT(sensor.linesWithHeader(multiLayer ? "cAW" : "AW").size(), areaWritesBefore);
            EXPECT_EQ(transfer("menuBar.connection.readAll").join('|').toStdString(), "");
            EXPECT_TRUE(root().editState().project().editedPageNames().isEmpty())
                << root().editState().project().editedPageNames().join('|').toStdString();
            EXPECT_EQ(linesOf(saveAs("read.plom")), QStringList{"Project is saved successfully."});
            EXPECT_EQ(withoutFreeOutlines(host.contents(host.path("read.plom"))).toStdString(),
                      withoutFreeOutlines(project).toStdString());
        } else {
            EXPECT_TRUE(root().editState().project().editedPageNames().isEmpty())
                << root().editState().project().editedPageNames().join('|').toStdString();
            EXPECT_TRUE(root().editState().areaModel().isDefault());
            EXPECT_EQ(sensor.linesWithHeader(multiLayer ? "cAW" : "AW").size(), areaWritesBefore);
            EXPECT_TRUE(sensor.defaultSensor()->areas().store.empty());
        }
        closeApp();
    }
}

namespace {

// The same shape and shift, whatever region parameters each carries: a sensor with layers keeps
// them on the region parameter page, one without in the areas.
bool sameShape(const qor::RegionPtr& shown, const qor::RegionPtr& expected) {
    if (!shown || !expected) return false;
    qor::MutableRegionPtr copy = shown->clone();
    copy->pullMap(*expected);
    return copy->equals(*expected);
}

// A project saved from one sensor, opened without a sensor, and the next connection going to
// a sensor of another layout or another model.
struct HeldProjectMeeting {
    const char* name;
    SensorProfile project;
    SensorProfile sensor;
};

}  // namespace

// The project held offline meets the sensor connected next as opening it there would. Another
// layout: the compatibility warning, the areas mapped as an opened file's are (an area's layer
// 0 onto the one layer, one layer onto every layer), the reference layers the project has onto
// the sensor's own, the others kept; No and Write All put exactly that on the sensor and say
// so. Another model: refused with the opened file's message, nothing of it edited or written.
TEST_P(ProjectFileRoundTripTest, AProjectHeldOfflineMeetsAnotherLayoutOrModelAsOpeningItThereWould) {
    if (GetParam().multiLayer) GTEST_SKIP() << "run once, from the single-layer sensor";
    const HeldProjectMeeting meetings[] = {
        {"three layers onto one", kThreeLayersOtherModel, kSingleLayer},
        {"one layer onto three", kSingleLayer, kThreeLayersOtherModel},
        {"another model", kThreeLayers, kThreeLayersOtherModel},
    };
    const QString question = QStringLiteral("Following settings are changed.");
    const QString incompatible =
        QStringLiteral("Some settings are not compatible, please check the following settings.");
    for (const HeldProjectMeeting& meeting : meetings) {
        SCOPED_TRACE(meeting.name);
        const bool otherModel = meeting.project.model != meeting.sensor.model;
        describeSensor(meeting.project);
        openApp(true);
        ASSERT_NO_FATAL_FAILURE(connectToSensor());
        ASSERT_NO_FATAL_FAILURE(editAreas());
        const std::vector<qor::AreaRecord> projectAreas = root().editState().areaModel().getAllData();
        const qor::ReferenceLayerRecord projectReference =
            root().editState().referencePage().layer(EditableObjectType::edit, 0);
        EXPECT_EQ(linesOf(saveAs("held.plom")), QStringList{"Project is saved successfully."});
        closeApp();

        // The sensor: nothing in its areas but a rectangle in area 1, layer 0; its own
        // reference layer 0 narrower than the project's, its other layers as they were.
        describeSensor(meeting.sensor);
        emulator::DefaultSensor& defaults = *sensor.defaultSensor();
        defaults.areas().store[{1, 0, 0}] = "0050100200000000R-006400C8012C0190:X";
        defaults.reference().layers[0] = projectFileRoundTripReferenceLayerText(0, defaults.reference().stepCount, 100);
        const std::string areaHeader = meeting.sensor.multiLayer ? "cAW" : "AW";
        const std::size_t areaWritesBefore = sensor.linesWithHeader(areaHeader).size();

        openApp(true);
        const std::vector<ShownDialog> opened = open("held.plom");
        EXPECT_TRUE(linesOf(opened).isEmpty()) << linesOf(opened).join('|').toStdString();
        connectionDialogs.clear();
        ASSERT_NO_FATAL_FAILURE(connectToSensor(1));
        const std::string shown = connectionDialogs.join('|').toStdString();
        const int sensorLayers = meeting.sensor.multiLayer ? 3 : 1;
        std::vector<qor::ReferenceLayerRecord> sensorReference;
        for (int layer = 0; layer < sensorLayers; ++layer) {
            sensorReference.push_back(root().editState().referencePage().layer(EditableObjectType::original, layer));
        }

        if (otherModel) {
            EXPECT_NE(shown.find("The opened project is for a different sensor."), std::string::npos) << shown;
            EXPECT_FALSE(connectionDialogs.contains(question)) << shown;
            EXPECT_TRUE(root().editState().project().editedPageNames().isEmpty())
                << root().editState().project().editedPageNames().join('|').toStdString();
            EXPECT_EQ(root().editState().selectedModel()->information().modelName(), "KRX-62TBM");
            EXPECT_EQ(root().editState().areaModel().editData(1, 0)[0]->type(), qor::RegionType::rectangle);
            EXPECT_EQ(sensor.linesWithHeader(areaHeader).size(), areaWritesBefore);
            closeApp();
            continue;
        }

        EXPECT_TRUE(connectionDialogs.contains(incompatible)) << shown;
        EXPECT_TRUE(connectionDialogs.contains(question)) << shown;
        EXPECT_TRUE(connectionDialogs.contains(QStringLiteral("- Area Settings"))) << shown;
        ASSERT_NO_FATAL_FAILURE(showAreaEditor());
        EXPECT_EQ(transfer("menuBar.connection.writeAll").join('|').toStdString(),
                  "Successfully wrote the all settings.");
        EXPECT_TRUE(root().editState().project().editedPageNames().isEmpty())
            << root().editState().project().editedPageNames().join('|').toStdString();
        // Only area 1 is written: the project's area 0 is the single-layer sensor's laser-off
        // area, or empty like the sensor's own.
        for (const auto& [key, text] : defaults.areas().store) {
            EXPECT_LE(std::get<0>(key), 1) << "area " << std::get<0>(key) << " written: " << text;
        }
        EXPECT_EQ(transfer("menuBar.connection.readAll").join('|').toStdString(), "");

        const LayerDrawRecordNotifier& areas = root().editState().areaModel();
        const qor::LayerRecord& projectLayer = projectAreas[1][0];
        for (int layer = 0; layer < sensorLayers; ++layer) {
            const qor::LayerRecord held = areas.editData(1, layer);
            for (int r = 0; r < 3; ++r) {
                EXPECT_TRUE(sameShape(held[r], projectLayer[r])) << "area 1 layer " << layer << " region " << r;
            }
        }
        const ReferencePageNotifier& reference = root().editState().referencePage();
        EXPECT_EQ(reference.length(), sensorLayers);
        EXPECT_EQ(reference.layer(EditableObjectType::original, 0), projectReference);
        for (int layer = 1; layer < sensorLayers; ++layer) {
            EXPECT_EQ(reference.layer(EditableObjectType::original, layer),
                      sensorReference[static_cast<std::size_t>(layer)])
                << "reference layer " << layer;
        }
        closeApp();
    }
}

// A scan log replayed without a sensor, then a connection: the log's areas give way to the
// sensor's whole, with no question and nothing edited, so nothing of the log can be written
// to the sensor as a project's would be.
TEST_P(ProjectFileRoundTripTest, AScanLogsAreasGiveWayToTheSensorsAtTheNextConnection) {
    if (GetParam().model != kThreeLayers.model) GTEST_SKIP() << "run once, on the model the log was recorded with";
    sensor.defaultSensor()->areas().store[{1, 0, 0}] = "0050100200000000R-006400C8012C0190:X";

    // The log: a recording of this model whose areas hold a triangle in area 1, layer 0.
    const std::unique_ptr<SensorModelBase> plugin = PluginFactory::make("KRX-62TBN");
    ASSERT_TRUE(plugin);
    const qor::VntInformation information(plugin->information().records());
    const int layers = std::max(information.numberOfLayers(), 1);
    const int regions = information.maxRegions();
    qor::AreaData logged = qor::AreaData::empty(information.maxAreas(), regions, layers);
    std::vector<qor::RegionPtr> triangle{std::make_shared<qor::RegionPolygonRecord>(
        qor::RegionRecord(0), std::vector<qor::IntPoint>{{0, 0}, {-1500, 2500}, {1500, 2500}})};
    for (int r = 1; r < regions; ++r) triangle.push_back(qor::RegionPolygonRecord::empty(r));
    logged.areas[1].layers[0] = qor::LayerRecord(0, triangle);
    const qor::SerializableAreaData areaBlock(logged.clone().areas, information.supportsMultiLayer(),
                                              information.areaMaxRange());
    std::string text =
        qor::GetQlx::header("Korvane Ostrel", "1.0.0", information, 1, {{qor::HeaderTags::areaRecord, &areaBlock}});
    text += ScanLogText::body({{.timestamp = 0}, {.timestamp = 100}});
    QFile file(host.path("replay.qlx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();

    openApp(true);
    host.dialogAnswer = host.path("replay.qlx");
    RootRecordingState& recording = root().recordingState();
    const std::vector<ShownDialog> loaded = run(recording.logExtractor().loadAndApply(recording.player()));
    ASSERT_TRUE(recording.player().isLoaded()) << linesOf(loaded).join('|').toStdString();
    ASSERT_EQ(root().editState().areaModel().editData(1, 0)[0]->type(), qor::RegionType::polygon);

    connectionDialogs.clear();
    ASSERT_NO_FATAL_FAILURE(connectToSensor(1));
    EXPECT_FALSE(connectionDialogs.contains(QStringLiteral("Following settings are changed.")))
        << connectionDialogs.join('|').toStdString();
    EXPECT_EQ(root().editState().areaModel().editData(1, 0)[0]->type(), qor::RegionType::rectangle);
    EXPECT_TRUE(root().editState().project().editedPageNames().isEmpty())
        << root().editState().project().editedPageNames().join('|').toStdString();
}

namespace {

// A detached free region as the emulated three-layer sensor holds it: shifted 500 mm forward,
// from `nearDistance` to 3000 mm on steps 300 to 500 of its 801.
std::string detachedFreeRegion(int nearDistance) {
    emulator::RegionText region;
    region.type = 'F';
    region.shiftX = 500;
    for (int k = 0; k <= 800; ++k) {
        region.ranges.emplace_back(k >= 300 && k <= 500 ? std::pair{nearDistance, 3000} : std::pair{0, 0});
    }
    return region.encode();
}

// The near distances a region text held by the emulator gives its steps 300 to 500 (-1 where
// they are not all alike, or the text does not read).
int heldNearDistance(emulator::DefaultSensor& defaults, std::tuple<int, int, int> slot) {
    const auto found = defaults.areas().store.find(slot);
    if (found == defaults.areas().store.end()) return -1;
    const auto region = emulator::RegionText::decode(found->second);
    if (!region || region->ranges.size() != 801) return -1;
    const int nearDistance = region->ranges[300].first;
    for (int k = 300; k <= 500; ++k) {
        if (region->ranges[static_cast<std::size_t>(k)] != std::pair{nearDistance, 3000}) return -1;
    }
    return nearDistance;
}

// The free region line of area 0, layer 0 in a saved project's Areas section.
QString firstRegionLine(const QByteArray& bytes) {
    const QStringList lines = QString::fromUtf8(bytes).split('\n');
    const qsizetype areas = lines.indexOf(QStringLiteral("[Areas]"));
    for (qsizetype i = areas + 1; areas >= 0 && i < lines.size() && !lines[i].startsWith('['); ++i) {
        if (lines[i].startsWith(QStringLiteral("Type="))) return lines[i];
    }
    return {};
}

}  // namespace

// A project held offline whose detached free region differs from the sensor's only in its near
// distance (the outline, made of the far distances, is the same): the connection's question
// names the areas, and the edits kept and written put the project's near distance on the sensor.
TEST_P(ProjectFileRoundTripTest, AFreeRegionThatDiffersOnlyInItsNearDistanceIsWrittenAtTheNextConnection) {
    if (std::string(GetParam().name) != kThreeLayers.name) GTEST_SKIP() << "run once, on the three-layer sensor";
    emulator::DefaultSensor& defaults = *sensor.defaultSensor();
    defaults.areas().store[{0, 0, 0}] = detachedFreeRegion(1000);
    openApp(true);
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    EXPECT_EQ(linesOf(saveAs("near1000.plom")), QStringList{"Project is saved successfully."});
    closeApp();

    defaults.areas().store[{0, 0, 0}] = detachedFreeRegion(3000);
    openApp(true);
    const std::vector<ShownDialog> opened = open("near1000.plom");
    EXPECT_TRUE(linesOf(opened).isEmpty()) << linesOf(opened).join('|').toStdString();
    connectionDialogs.clear();
    ASSERT_NO_FATAL_FAILURE(connectToSensor(1));
    EXPECT_EQ(connectionDialogs.join('|').toStdString(),
              "Following settings are changed.|Do you want to discard the edit and load the settings?|- Area Settings");
    ASSERT_NO_FATAL_FAILURE(showAreaEditor());
    EXPECT_EQ(transfer("menuBar.connection.writeAll").join('|').toStdString(), "Successfully wrote the all settings.");
    EXPECT_EQ(heldNearDistance(defaults, {0, 0, 0}), 1000);
}

// Connected, project A and then project B opened, the two differing only in the near distance of
// a detached free region: the pages take B, and Save As and Write All put B's ranges in the file
// and on the sensor.
TEST_P(ProjectFileRoundTripTest, AProjectOpenedOverOneThatDiffersOnlyInAFreeRegionsNearDistanceReplacesIt) {
    if (std::string(GetParam().name) != kThreeLayers.name) GTEST_SKIP() << "run once, on the three-layer sensor";
    emulator::DefaultSensor& defaults = *sensor.defaultSensor();
    defaults.areas().store[{0, 0, 0}] = detachedFreeRegion(500);
    openApp(true);
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(showAreaEditor());
    EXPECT_EQ(linesOf(saveAs("a.plom")), QStringList{"Project is saved successfully."});
    defaults.areas().store[{0, 0, 0}] = detachedFreeRegion(2500);
    EXPECT_EQ(transfer("menuBar.connection.readAll").join('|').toStdString(), "");
    EXPECT_EQ(linesOf(saveAs("b.plom")), QStringList{"Project is saved successfully."});
    const QString lineA = firstRegionLine(host.contents(host.path("a.plom")));
    const QString lineB = firstRegionLine(host.contents(host.path("b.plom")));
    ASSERT_TRUE(lineA.contains(QStringLiteral(",500/3000,"))) << lineA.toStdString();
    ASSERT_TRUE(lineB.contains(QStringLiteral(",2500/3000,"))) << lineB.toStdString();
    closeApp();

    // The sensor holds A; so do the pages once A is opened. Then B.
    defaults.areas().store[{0, 0, 0}] = detachedFreeRegion(500);
    openApp(true);
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_NO_FATAL_FAILURE(showAreaEditor());
    open("a.plom");
    open("b.plom");
    EXPECT_EQ(root().editState().areaModel().editData(0, 0)[0]->range()[300], (qor::RangePair{2500, 3000}));
    EXPECT_EQ(linesOf(saveAs("saved.plom")), QStringList{"Project is saved successfully."});
    EXPECT_EQ(firstRegionLine(host.contents(host.path("saved.plom"))).toStdString(), lineB.toStdString());
    EXPECT_EQ(transfer("menuBar.connection.writeAll").join('|').toStdString(), "Successfully wrote the all settings.");
    EXPECT_EQ(heldNearDistance(defaults, {0, 0, 0}), 2500);
}

// A sensor that says it takes no detached region, yet holds one: the project saved from it holds
// the region, and opened without the sensor and saved again it holds the same areas.
TEST_P(ProjectFileRoundTripTest, ADetachedRegionOfASensorThatReportsNoneKeepsItsAreaThroughOpenAndSave) {
    if (std::string(GetParam().name) != kThreeLayers.name) GTEST_SKIP() << "run once, on the three-layer sensor";
    sensor.model().setInformation("supports_detached", "0", "0");
    emulator::RegionText arc;
    arc.type = 'A';
    arc.shiftX = 400;
    arc.radius = 2500;
    arc.startAngle = 30000;
    arc.endAngle = 150000;
    sensor.defaultSensor()->areas().store[{1, 2, 0}] = arc.encode();
    openApp(true);
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    ASSERT_FALSE(root().sensorState().sensorInformationNotifier().value()->supportsDetached());
    ASSERT_TRUE(root().editState().areaModel().editData(1, 2)[0]->isDetached());
    EXPECT_EQ(linesOf(saveAs("connected.plom")), QStringList{"Project is saved successfully."});
    const QByteArray saved = host.contents(host.path("connected.plom"));
    ASSERT_TRUE(QString::fromUtf8(saved).contains(QStringLiteral("Supports_detached=false")));
    closeApp();

    openApp(false);
    const std::vector<ShownDialog> opened = open("connected.plom");
    EXPECT_TRUE(linesOf(opened).isEmpty()) << linesOf(opened).join('|').toStdString();
    const qor::RegionPtr kept = root().editState().areaModel().editData(1, 2)[0];
    EXPECT_EQ(kept->type(), qor::RegionType::arc);
    EXPECT_EQ(kept->shiftX(), 400);
    EXPECT_EQ(linesOf(saveAs("offline.plom")), QStringList{"Project is saved successfully."});
    EXPECT_EQ(host.contents(host.path("offline.plom")).toStdString(), saved.toStdString());
}

// A checksummed project whose Areas section holds thousands of area blocks, twenty times what any
// sensor holds: no more areas are built than a sensor can hold, and the user is told the areas
// were not all taken. (What a file of 200 000 blocks costs is the project reader's own test.)
TEST_P(ProjectFileRoundTripTest, AProjectWithFarMoreAreaBlocksThanASensorHoldsOpensWithAWarning) {
    if (std::string(GetParam().name) != kThreeLayers.name) GTEST_SKIP() << "run once, on the three-layer sensor";
    openApp(true);
    ASSERT_NO_FATAL_FAILURE(connectToSensor());
    EXPECT_EQ(linesOf(saveAs("few.plom")), QStringList{"Project is saved successfully."});
    closeApp();

    // The saved file with its area 0 repeated as areas up to 2 000, and its checksum made again.
    const QStringList lines = QString::fromUtf8(host.contents(host.path("few.plom"))).split('\n');
    const qsizetype areasAt = lines.indexOf(QStringLiteral("[Areas]"));
    const qsizetype firstArea = lines.indexOf(QStringLiteral("Area=0"), areasAt);
    const qsizetype secondArea = lines.indexOf(QStringLiteral("Area=1"), areasAt);
    qsizetype end = areasAt + 1;
    while (end < lines.size() && !lines[end].startsWith('[')) ++end;
    ASSERT_TRUE(areasAt >= 0 && firstArea > areasAt && secondArea > firstArea && end < lines.size());
    QSet<QString> numbers;  // the area line stands before each layer of its area
    for (qsizetype i = areasAt + 1; i < end; ++i) {
        if (lines[i].startsWith(QStringLiteral("Area="))) numbers.insert(lines[i]);
    }
    const int count = static_cast<int>(numbers.size());
    constexpr int kAreas = 2000;
    ASSERT_GE(kAreas, 20 * qor::VntInformation::mostAreas());
    QString text = lines.mid(0, end - 1).join('\n') + '\n';
    for (int area = count; area < kAreas; ++area) {
        for (qsizetype i = firstArea; i < secondArea; ++i) {
            text += lines[i] == QStringLiteral("Area=0") ? QStringLiteral("Area=%1").arg(area) : lines[i];
            text += '\n';
        }
    }
    for (qsizetype i = end - 1; i < lines.size() - 1; ++i) text += lines[i] + '\n';
    QByteArray bytes = text.toUtf8();
    ASSERT_TRUE(bytes.endsWith("\n[Checksum]\n"));
    bytes += crc16(bytes).toUtf8();
    QFile file(host.path("many.plom"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    openApp(false);
    const int kept = qor::VntInformation::mostAreas();
    EXPECT_EQ(linesOf(open("many.plom")).join('|').toStdString(),
              QStringLiteral("Some settings are not compatible, please check the following settings.|- Area Settings|"
                             "%1 areas past the first %2 were left out: the sensor holds no more.")
                  .arg(kAreas - kept)
                  .arg(kept)
                  .toStdString());
    const LayerDrawRecordNotifier& areas = root().editState().areaModel();
    EXPECT_EQ(areas.slotCount() / std::max(areas.layerCount(), 1), qor::VntInformation::mostAreas());
    EXPECT_EQ(root().editState().plomNotifier().plomFileName(), QStringLiteral("many.plom"));
}

INSTANTIATE_TEST_SUITE_P(Sensors, ProjectFileRoundTripTest, ::testing::Values(kThreeLayers, kThreeLayersOtherModel, kSingleLayer),
                         [](const auto& info) { return std::string(info.param.name); });
