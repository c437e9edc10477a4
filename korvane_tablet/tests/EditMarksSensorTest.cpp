// The edited and error marks, and the questions they raise, across the exchanges with the
// loopback sensor in the running program: connecting to a sensor that already holds areas and
// a reference area, writing every setting, and a commit the sensor refuses for one layer.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "DefaultSensor.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/RootPage.h"
#include "SensorEmulator.h"
#include "VntLib/Controller/AreaCommand/RegionParser.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"
#include "i18n/LocaleSettings.h"
#include "support/DialogAnswerer.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"

using namespace app;

namespace {

// The emulated sensor: 3 layers, 2 areas of 5 regions, no laser-off area, steps 0 to 800.
constexpr int kLayers = 3;
constexpr int kAreas = 2;
constexpr int kSteps = 801;

const QString kDiscardQuestion = QStringLiteral("Following settings are changed.");

// A reference layer as the sensor sends it: a flat stretch at 3000 mm from step 300 to 500, its
// ends the vertices, tolerance 100.
std::string referenceLayerText(int id) {
    std::string text(1, "0123456789ABCDEF"[id]);
    for (int step = 0; step < kSteps; ++step) {
        if (step < 300 || step > 500) {
            text += "N000000000000";
        } else {
            text += (step == 300 || step == 500) ? "P" : "N";
            text += "0BB80B540C1C";
        }
    }
    return text;
}

// Five regions of every shape type between them; set picks one of two layers.
qor::LayerRecord everyShape(int set, int layerId) {
    const qor::RegionRecord b0(0), b1(1), b2(2), b3(3), b4(4);
    if (set == 0) {
        return qor::LayerRecord(layerId, std::vector<qor::RegionPtr>{
                                             std::make_shared<qor::RegionArcRecord>(b0, 3000.0, 40.0, 140.0),
                                             std::make_shared<qor::RegionFanRecord>(b1, 1000),
                                             std::make_shared<qor::RegionRatioRecord>(b2, 500),
                                             std::make_shared<qor::RegionRectRecord>(b3, qor::IntPoint{-1000, 2500},
                                                                                     qor::IntPoint{1000, 500}),
                                             std::make_shared<qor::RegionStraightRecord>(b4, 3000)});
    }
    std::vector<qor::IntPoint> outline{{0, 0}};
    for (int i = 0; i < 39; ++i) {
        const double t = 0.4 + 2.34 * i / 38.0;
        outline.push_back({static_cast<int>(std::lround(2500 * std::cos(t))), static_cast<int>(std::lround(2500 * std::sin(t)))});
    }
    return qor::LayerRecord(layerId, std::vector<qor::RegionPtr>{
                                         std::make_shared<qor::RegionPolygonRecord>(b0, outline),
                                         std::make_shared<qor::RegionPolygonRecord>(
                                             b1, std::vector<qor::IntPoint>{{0, 0}, {-3000, 1000}, {-2500, 6000}}),
                                         std::make_shared<qor::RegionArcRecord>(b2, 7000.0, -30.0, 200.0),
                                         qor::RegionPolygonRecord::empty(3), qor::RegionPolygonRecord::empty(4)});
}

qor::LayerRecord triangleLayer(int layerId, int reach) {
    std::vector<qor::RegionPtr> regions;
    regions.push_back(std::make_shared<qor::RegionPolygonRecord>(
        qor::RegionRecord(0), std::vector<qor::IntPoint>{{0, 0}, {-reach, reach}, {reach, reach}}));
    for (int r = 1; r < 5; ++r) regions.push_back(qor::RegionPolygonRecord::empty(r));
    return qor::LayerRecord(layerId, std::move(regions));
}

class EditMarksSensorTest : public shelltest::SensorWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
        // The sensor already holds a rectangle in area 1, layer 0.
        sensor.defaultSensor()->areas().store[{1, 0, 0}] = "0050100200000000R-006400C8012C0190:X";

        openWindow();
        answerer = std::make_unique<test::DialogAnswerer>(&window);
    }

    void TearDown() override {
        answerer.reset();
        SensorWindowFixture::TearDown();
    }

    LayerDrawRecordNotifier& areas() { return root().editState().areaModel(); }

    void connect() { connectByMenu(); }

    // Communication > Write to sensor, answered to its end.
    void writeAll() {
        answerer->alerts.clear();
        ASSERT_TRUE(shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::communication,
                                              QStringLiteral("menuBar.connection.writeAll")));
        ASSERT_TRUE(shelltest::runUntil([&] {
            return !answerer->alerts.empty() && !root().sharedState().rootPageNotifier().isWritingToSensor();
        }, 20000));
        ASSERT_TRUE(shelltest::waitForNoDialog());
    }

    static std::string lines(const test::DialogAnswerer::Alert& alert) {
        return alert.lines.join(QLatin1Char('|')).toStdString();
    }

    bool askedToDiscard() const {
        for (const auto& alert : answerer->alerts) {
            if (alert.lines.contains(kDiscardQuestion)) return true;
        }
        return false;
    }

    // The colour of a slot's mark in the preview list.
    std::string previewMark(int area, int layer) {
        auto* row = root().findChild<QWidget*>(AreaEditorKeys::previewRow(area, layer));
        if (!row) return "no row";
        auto* label = row->findChild<QLabel*>();
        return label ? label->property("editState").toString().toStdString() : "no label";
    }

    std::unique_ptr<test::DialogAnswerer> answerer;
};

}  // namespace

// A sensor holding areas and a reference area, nothing edited: the reads fill the pages, no page
// counts as edited, and the measurement starts without a question. Connecting again after a
// reference layer was edited still asks, naming that page.
TEST_F(EditMarksSensorTest, ConnectingAsksOnlyWhenAPageWasEdited) {
    auto& layers = sensor.defaultSensor()->reference().layers;
    for (int id = 0; id < kLayers; ++id) layers[id] = referenceLayerText(id);
    connect();
    ReferencePageNotifier& reference = root().editState().referencePage();
    EXPECT_FALSE(askedToDiscard()) << answerer->alertTexts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_FALSE(reference.isEdited());
    EXPECT_FALSE(areas().isEdited());
    ASSERT_EQ(reference.length(), kLayers);
    for (int id = 0; id < kLayers; ++id) {
        const auto shown = reference.layer(EditableObjectType::edit, id);
        ASSERT_EQ(shown.length(), kSteps);
        EXPECT_EQ(shown[400].distance, 3000) << "layer " << id;
        EXPECT_EQ(shown[400].distance, reference.layer(EditableObjectType::original, id)[400].distance);
    }
    EXPECT_EQ(areas().editData(1, 0)[0]->type(), qor::RegionType::rectangle);

    // An edit of reference layer 2 is pending when the link is made again; meanwhile area 0,
    // layer 0 was changed on the sensor by someone else.
    QCoro::waitFor(root().sensorState().sensorController().disconnect());
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().sensorState().connectingNotifier().value(); }, 10000));
    sensor.defaultSensor()->areas().store[{0, 0, 0}] = "0050100200000000R-0C8012C01F40258:X";
    auto edited = reference.layer(EditableObjectType::edit, 2);
    qor::ReferenceRange moved = edited[400];
    moved.distance = 2500;
    edited.setRange(400, moved);
    reference.updateEditLayer(2, edited);
    ASSERT_TRUE(reference.isEdited());
    answerer->alerts.clear();
    answerer->chooseButton = [](const test::DialogAnswerer::Alert&) { return 1; };  // keep the edits
    connect();
    ASSERT_TRUE(askedToDiscard());
    EXPECT_EQ(lines(answerer->alerts.front()),
              "Following settings are changed.|Do you want to discard the edit and load the settings?|"
              "- Reference Area Settings");
    EXPECT_TRUE(reference.isEdited());
    EXPECT_EQ(reference.layer(EditableObjectType::edit, 2)[400].distance, 2500);
    EXPECT_FALSE(reference.isEdited(GetReferenceLayerState(1)));
    EXPECT_FALSE(areas().isEdited());
    EXPECT_EQ(areas().editData(0, 0)[0]->type(), qor::RegionType::rectangle);
}

// Write to sensor: the written layers become the unedited ones, so nothing is left to save.
TEST_F(EditMarksSensorTest, WritingEverySettingLeavesTheWrittenAreasUnedited) {
    connect();
    switchTo(ViewMode::areaEditor);
    areas().updateEditLayer(0, 1, everyShape(0, 1));
    areas().updateEditLayer(1, 2, everyShape(1, 2));
    ASSERT_TRUE(areas().isEdited());
    writeAll();
    EXPECT_EQ(lines(answerer->alerts.front()), "Successfully wrote the all settings.");
    EXPECT_FALSE(areas().isEdited());
    EXPECT_FALSE(areas().isDirty());
    EXPECT_TRUE(areas().originalData(0, 1).equals(everyShape(0, 1)));
    EXPECT_TRUE(shelltest::sameOutlines(areas().originalData(1, 2), everyShape(1, 2)));
    for (int area = 0; area < kAreas; ++area) {
        for (int layer = 0; layer < kLayers; ++layer) {
            EXPECT_EQ(previewMark(area, layer), "transparent") << area << "," << layer;
        }
    }
}

// What the window shows, not what the list's labels say: the slot's row carries the edited bar
// on screen while its edit is pending and loses it once Write to sensor has written it. The
// window's backing store is read after the event loop ran, so a row left unpainted after the
// write would still show the bar there.
TEST_F(EditMarksSensorTest, TheWindowDropsTheEditedBarOfAWrittenSlot) {
    connect();
    switchTo(ViewMode::areaEditor);
    auto* row = root().findChild<QWidget*>(AreaEditorKeys::previewRow(1, 0));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, row->height() / 2));
    shelltest::spinEvents();
    ASSERT_EQ(root().editState().editorPage().currentAreaId(), 1);

    // The left edge of the row's label cell as the screen holds it.
    const auto barShown = [this] {
        shelltest::spinEvents();
        auto* current = root().findChild<QWidget*>(AreaEditorKeys::previewRow(1, 0));
        auto* label = current ? current->findChild<QLabel*>() : nullptr;
        if (!label || !label->isVisible()) return std::string("no label");
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        const QPoint at = label->mapTo(&window, QPoint(2, label->height() / 2)) * shown.devicePixelRatio();
        const QColor colour(shown.pixel(at));
        return std::string(colour.red() < 60 && colour.green() > 150 && colour.blue() > 120 ? "teal" : "none");
    };
    ASSERT_EQ(barShown(), "none");

    areas().updateEditLayer(1, 0, triangleLayer(0, 3000));
    ASSERT_EQ(barShown(), "teal");
    writeAll();
    EXPECT_EQ(lines(answerer->alerts.front()), "Successfully wrote the all settings.");
    EXPECT_EQ(barShown(), "none");
}

// A single-layer sensor (32 areas, area 0 laser-off, 3 regions) already holding regions
// of every type: connecting leaves nothing edited, and once an edited area is written
// no page is left to save, the region-parameter page included, since the region
// parameters travel inside the area records there.
TEST_F(EditMarksSensorTest, OnASingleLayerSensorWritingEverySettingLeavesNoPageEdited) {
    sensor.installDefaultSensor(emulator::SensorProfile{emulator::SensorModelKind::krx62tbm,
                                                        emulator::SensorProfile::Layout::singleLayer, true});
    connect();
    EXPECT_FALSE(askedToDiscard()) << answerer->alertTexts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(root().editState().project().editedPageNames().join('/').toStdString(), "");

    switchTo(ViewMode::areaEditor);
    std::vector<qor::RegionPtr> regions{std::make_shared<qor::RegionPolygonRecord>(
        qor::RegionRecord(0), std::vector<qor::IntPoint>{{0, 0}, {-2000, 2000}, {2000, 2000}})};
    for (int r = 1; r < 3; ++r) regions.push_back(qor::RegionPolygonRecord::empty(r));
    areas().updateEditLayer(5, 0, qor::LayerRecord(0, regions));
    ASSERT_TRUE(areas().isEdited());
    writeAll();
    EXPECT_EQ(lines(answerer->alerts.front()), "Successfully wrote the all settings.");
    EXPECT_FALSE(areas().isEdited());
    EXPECT_TRUE(areas().originalData(5, 0).equals(qor::LayerRecord(0, regions)));
    EXPECT_EQ(root().editState().project().editedPageNames().join('/').toStdString(), "");
    EXPECT_EQ(previewMark(5, 0), "transparent");
}

// The sensor refuses the commit and reports region 1 of area 1, layer 0: that slot alone is
// marked and keeps its edit; the other written slot is applied, the untouched ones stay clean.
TEST_F(EditMarksSensorTest, RefusedCommitMarksOnlyTheReportedSlot) {
    connect();
    switchTo(ViewMode::areaEditor);
    areas().updateEditLayer(0, 1, triangleLayer(1, 2000));
    areas().updateEditLayer(1, 0, triangleLayer(0, 3000));
    auto& store = sensor.defaultSensor()->areas();
    store.commitRefusal = "12";
    // Per area and layer one flag per region, "1" where it failed: group 3 is area 1, layer 0.
    std::string report(kAreas * kLayers * 5, '0');
    report[3 * 5 + 1] = '1';
    store.failureDataOverride = report;
    writeAll();
    EXPECT_NE(lines(answerer->alerts.front()), "Successfully wrote the all settings.");
    for (int area = 0; area < kAreas; ++area) {
        for (int layer = 0; layer < kLayers; ++layer) {
            const bool reported = area == 1 && layer == 0;
            EXPECT_EQ(areas().isErrorLayer(area, layer), reported) << area << "," << layer;
            EXPECT_EQ(previewMark(area, layer), reported ? "#F44336" : "transparent")
                << area << "," << layer;
        }
    }
    EXPECT_TRUE(areas().editData(1, 0).equals(triangleLayer(0, 3000)));
    EXPECT_TRUE(areas().originalData(0, 1).equals(triangleLayer(1, 2000)));
    EXPECT_FALSE(areas().isEditedLayer(0, 1));

    // The link is lost: the refused slot drops its red mark at once, no tap needed, and shows
    // the edit it still holds.
    sensor.closeClients();
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().sensorState().connectingNotifier().value(); }, 60000));
    EXPECT_TRUE(shelltest::runUntil([&] { return previewMark(1, 0) == "#00BFA5"; }, 60000))
        << previewMark(1, 0);
    EXPECT_EQ(previewMark(0, 0), "transparent");
}

// The sensor's information allows no detached region, yet it holds one (a shifted arc in area 1,
// layer 2). An edit of area 1, layer 0 written whole is a success: the slot loses its edited
// mark, and the editor still shows the arc the sensor holds, its neighbour in the same area.
TEST_F(EditMarksSensorTest, AWriteTheSensorTookIsASuccessBesideADetachedRegionItHolds) {
    qor::RegionArcRecord arc(qor::RegionRecord(0), 2500.0, 30.0, 150.0);
    arc.setShiftX(400);
    const std::optional<std::string> arcText = qor::RegionParser::merge(arc, 1);
    ASSERT_TRUE(arcText);
    sensor.defaultSensor()->areas().store[{1, 2, 0}] = *arcText;
    connect();
    ASSERT_EQ(root().sensorState().sensorInformationNotifier().value()->supportsDetached(), false);
    ASSERT_TRUE(areas().editData(1, 2)[0]->isDetached());

    switchTo(ViewMode::areaEditor);
    areas().updateEditLayer(1, 0, triangleLayer(0, 2500));
    writeAll();
    ASSERT_FALSE(answerer->alerts.empty());
    EXPECT_EQ(lines(answerer->alerts.front()), "Successfully wrote the all settings.");
    EXPECT_FALSE(areas().isEdited());
    EXPECT_FALSE(areas().isDirty());
    EXPECT_EQ(previewMark(1, 0), "transparent");
    EXPECT_TRUE(areas().editData(1, 0).equals(triangleLayer(0, 2500)));
    const qor::RegionPtr kept = areas().editData(1, 2)[0];
    EXPECT_EQ(kept->type(), qor::RegionType::arc);
    EXPECT_EQ(kept->shiftX(), 400);
    EXPECT_EQ(root().editState().project().editedPageNames().join('/').toStdString(), "");
}
