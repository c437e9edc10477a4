// The whole road as a user walks it: the real program (host window, data/app.so)
// run in this process, driven only through its widgets, found by their keys, with
// the loopback sensor emulator on the sensor port.
//
// When KO_WALK_SHOTS names a folder, the main window is saved there as a PNG at
// each mode the walk visits (the pictures of the README).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTask>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "DefaultSensor.h"
#include "HostProgram.h"
#include "HostWindow.h"
#include "Page/Keys/ConnectionSettingsDialogKey.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/LogPlayerKey.h"
#include "Page/Keys/SideMenuKey.h"
#include "Page/Keys/StatusLabelKey.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/RootEditState.h"
#include "Page/Main/RootPage.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "SensorEmulator.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "support/walk/ProgramWalkFixture.h"

using namespace std::chrono_literals;
using namespace hostwalk;

namespace {

class EndToEndWalkTest : public ProgramWalkFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramWalkFixture::SetUp());
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
    }
};

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The start-up sequence has ended: the status bar says online, the sensor was asked
// for scans, no dialog is left, and the monitor shows its canvases.
QCoro::Task<bool> reachMonitor(Walk& walk, emulator::SensorEmulator& sensor, const Shots& shots) {
    const app::StatusLabelKey status;
    if (!co_await walk.widget(status.online().value())) co_return false;
    const auto scanning = [&] {
        for (const char* header : {"GT", "cGT", "GR", "cGR"}) {
            if (!sensor.linesWithHeader(header).empty()) return true;
        }
        return false;
    };
    if (!co_await Walk::until(scanning)) {
        walk.fail(QStringLiteral("the start-up sequence did not start the measurement"));
        co_return false;
    }
    if (!co_await walk.noDialog()) co_return false;
    if (!co_await walk.widget(QStringLiteral("monitor.page"))) co_return false;
    QWidget* canvases = co_await walk.widget(QStringLiteral("multiMeasurementCanvas"));
    if (!canvases) co_return false;

    // A person walks in the emulated room: with each scan the canvases paint again
    // and the picture changes, again and again.
    PaintCounter counter;
    counter.watch(canvases);
    QPointer<QWidget> guard(canvases);
    for (int change = 0; change < 3; ++change) {
        const QImage before = canvases->grab().toImage();
        const int paintsBefore = counter.paints;
        const auto moved = [&] {
            return guard && counter.paints > paintsBefore && guard->grab().toImage() != before;
        };
        if (!co_await Walk::until(moved)) {
            walk.fail(QStringLiteral("the monitor does not show new scans (%1 paints)").arg(counter.paints));
            co_return false;
        }
    }
    shots.take(QStringLiteral("monitor"));
    co_return true;
}

// The numeric field of the setting of that id inside `scope` (a row or a page).
QLineEdit* numericField(const QString& scope, const QString& id) {
    QWidget* parent = Screen::find(scope);
    QWidget* item = parent ? parent->findChild<QWidget*>(id) : nullptr;
    return item ? item->findChild<QLineEdit*>(QStringLiteral("numericField")) : nullptr;
}

// Raises the numeric setting of that id inside `scope` by one with its up button.
QCoro::Task<bool> stepUp(Walk& walk, QString scope, QString id) {
    QWidget* item = nullptr;
    const auto present = [&] {
        QWidget* parent = Screen::find(scope);
        item = parent ? parent->findChild<QWidget*>(id) : nullptr;
        return item && item->isVisible();
    };
    if (!co_await Walk::until(present)) {
        walk.fail(QStringLiteral("no setting %1 in %2").arg(id, scope));
        co_return false;
    }
    auto* up = item->findChild<QAbstractButton*>(QStringLiteral("numericUp"));
    if (!up) {
        walk.fail(QStringLiteral("setting %1 has no up button").arg(id));
        co_return false;
    }
    up->click();
    co_return true;
}

// Opens a scan log from the operation dialog and plays it in the log player.
QCoro::Task<bool> replayLog(Walk& walk, QString file, const Shots& shots) {
    const app::InitialOperationKey operation;
    if (!co_await chooseOperation(walk, operation.playLog())) co_return false;
    if (!co_await walk.answerFileDialog(file)) co_return false;
    const auto loaded = [] { return Screen::find(app::LogPlayerKey::panel()) != nullptr; };
    if (!co_await answerUntil(walk, loaded)) co_return false;
    auto* slider = co_await walk.widget<QSlider>(app::LogPlayerKey::slider());
    if (!slider) co_return false;
    const int start = slider->value();
    if (!co_await press(walk, app::LogPlayerKey::play())) co_return false;
    QPointer<QSlider> guard(slider);
    const auto playing = [&] { return guard && guard->value() > start; };
    if (!co_await Walk::until(playing)) {
        walk.fail(QStringLiteral("the log player does not move on"));
        co_return false;
    }
    shots.take(QStringLiteral("log-player"));
    co_return true;
}

// The points of the current region of the area editor as the editor holds them, the
// trailing point last; empty when the region is not a polygon.
struct EditedRegion {
    int area = -1;
    int layer = -1;
    std::vector<qor::IntPoint> points;
};

EditedRegion editedRegion() {
    EditedRegion region;
    QWidget* window = Screen::mainWindow();
    auto* root = window ? window->findChild<app::RootPage*>() : nullptr;
    if (!root) return region;
    app::LayerDrawRecordNotifier& model = root->editState().areaModel();
    const app::EditorModePageNotifier& page = root->editState().editorPage();
    region.area = static_cast<int>(page.currentAreaId());
    region.layer = static_cast<int>(page.currentLayerIdValue());
    const qor::LayerRecord layer = model.editData(region.area, region.layer);
    if (layer.length() == 0) return region;
    if (const auto* polygon = layer[0]->as<qor::RegionPolygonRecord>()) region.points = polygon->vertices();
    return region;
}

// Drags with the left mouse button on the area editor's canvas from one point to
// another (millimetres in the sensor's frame), in small moves as a hand would. The
// canvas takes a press as a drag only once it has moved 10 pixels, so the point
// follows from there on.
QCoro::Task<bool> dragOnCanvas(Walk& walk, QPointF from, QPointF to) {
    QWidget* page = Screen::find(QStringLiteral("areaEditor"));
    canvas::MeasurementCanvas* canvas = nullptr;
    if (page) {
        for (auto* candidate : page->findChildren<canvas::MeasurementCanvas*>()) {
            if (candidate->isVisible()) {
                canvas = candidate;
                break;
            }
        }
    }
    if (!canvas || !canvas->viewPort()) {
        walk.fail(QStringLiteral("the area editor shows no canvas"));
        co_return false;
    }
    QPointer<QWidget> view(canvas->viewPort());
    const std::shared_ptr<canvas::CanvasStateNotifier> state = canvas->viewPort()->controller().canvasState();
    if (!state) {
        walk.fail(QStringLiteral("the canvas has no state"));
        co_return false;
    }
    // Where a point is on the canvas as it is drawn now (the page may still be settling).
    const auto screen = [&](QPointF at) {
        const QTransform map = state->sceneTransMat() * state->viewPortTransformation().value();
        return map.map(QPointF(at.x(), -at.y()));
    };
    static ulong clock = 1000;
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::MouseButton button) {
        if (!view) return;
        const QPointF point = screen(at);
        QMouseEvent event(type, point, view->mapToGlobal(point), button, buttons, Qt::NoModifier);
        event.setTimestamp(clock += 50);
        QApplication::sendEvent(view, &event);
    };
    // Waits until the canvas has kept its scale and place for a moment.
    QPointF shown = screen(from);
    int steady = 0;
    const auto settled = [&] {
        const QPointF now = screen(from);
        steady = now == shown ? steady + 1 : 0;
        shown = now;
        return steady >= 10;
    };
    if (!co_await Walk::until(settled)) {
        walk.fail(QStringLiteral("the canvas does not settle"));
        co_return false;
    }
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 20; ++i) {
        co_await Walk::pause(40ms);
        send(QEvent::MouseMove, from + (to - from) * (i / 20.0), Qt::LeftButton, Qt::NoButton);
    }
    co_await Walk::pause(40ms);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
    co_await Walk::pause(100ms);
    if (!view) {
        walk.fail(QStringLiteral("the canvas went away during a drag"));
        co_return false;
    }
    co_return true;
}

// The region text the sensor stores, as far as the walk reads it: the points of a
// polygon (millimetres; resolution 1) and the far distance of every step.
struct StoredPolygon {
    bool valid = false;
    std::vector<qor::IntPoint> points;
    std::vector<int> far;
};

StoredPolygon readStoredPolygon(const std::string& text) {
    StoredPolygon stored;
    std::size_t at = 8;  // on delay, off delay, hysteresis
    const auto hex = [&](std::size_t width, bool signedValue, int& value) {
        bool negative = false;
        if (signedValue && at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
        if (at + width > text.size()) return false;
        try {
            std::size_t used = 0;
            value = std::stoi(text.substr(at, width), &used, 16);
            if (used != width) return false;
        } catch (...) {
            return false;
        }
        at += width;
        if (negative) value = -value;
        return true;
    };
    int shiftX = 0;
    int shiftY = 0;
    if (!hex(4, true, shiftX) || !hex(4, true, shiftY) || shiftX != 0 || shiftY != 0) return stored;
    if (at >= text.size() || text[at++] != 'P') return stored;
    int count = 0;
    if (!hex(3, false, count)) return stored;
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        if (!hex(4, true, x) || !hex(4, true, y)) return stored;
        stored.points.push_back({x, y});
    }
    if (at + 2 > text.size() || text[at] != ':') return stored;
    at += 2;  // separator and range marker
    while (at + 4 <= text.size()) {
        int far = 0;
        if (!hex(4, false, far)) return stored;
        stored.far.push_back(far);
    }
    stored.valid = true;
    return stored;
}

// The farthest distance at which a ray from the sensor at `degrees` (0 ahead, the
// sign on either side) leaves the polygon, or 0 when it misses it.
double farthestCrossing(const std::vector<qor::IntPoint>& polygon, double degrees) {
    const double angle = degrees * 3.14159265358979323846 / 180.0;
    const double dx = std::sin(angle);
    const double dy = std::cos(angle);
    double farthest = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const qor::IntPoint a = polygon[i];
        const qor::IntPoint b = polygon[(i + 1) % polygon.size()];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double denominator = dx * ey - dy * ex;
        if (std::abs(denominator) < 1e-12) continue;
        const double t = (a.x * ey - a.y * ex) / denominator;  // along the ray
        const double u = (a.x * dy - a.y * dx) / denominator;  // along the edge
        if (t > 0 && u >= 0 && u <= 1) farthest = std::max(farthest, t);
    }
    return farthest;
}

// What the area leg of the walk saw.
struct AreaLeg {
    EditedRegion drawn;
    EditedRegion undone;
    EditedRegion redone;
    EditedRegion unwritten;
    EditedRegion readBack;
    StoredPolygon stored;
    QStringList writeMessages;
    QStringList readMessages;
};

// The area editor: a shape drawn by dragging the trailing point three times, one
// point dragged on, that drag undone and redone with the tool bar, the areas written
// to the sensor and read back.
QCoro::Task<bool> editAreas(Walk& walk, emulator::SensorEmulator& sensor, AreaLeg& leg, const Shots& shots) {
    const app::SideMenuKey side;
    if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), shots, QStringLiteral("area-editor-empty"))) {
        co_return false;
    }
    // The empty region holds only the trailing point, at the sensor; each drag of it
    // leaves a point where it ends and a new trailing point at the sensor.
    const auto regionIsEmpty = [] { return editedRegion().points == std::vector<qor::IntPoint>{{0, 0}}; };
    if (!co_await Walk::until(regionIsEmpty)) {
        walk.fail(QStringLiteral("the first region of the sensor's area is not empty"));
        co_return false;
    }
    for (const QPointF corner : {QPointF(-2000, 2000), QPointF(0, 4000), QPointF(2000, 2000)}) {
        if (!co_await dragOnCanvas(walk, QPointF(0, 0), corner)) co_return false;
    }
    // The far corner dragged further out: one step to undo and redo.
    if (!co_await dragOnCanvas(walk, QPointF(0, 4000), QPointF(0, 6500))) co_return false;
    leg.drawn = editedRegion();
    shots.take(QStringLiteral("area-editor"));
    if (!co_await press(walk, QStringLiteral("toolBar.edit.undo"))) co_return false;
    co_await Walk::pause(200ms);
    leg.undone = editedRegion();
    if (!co_await press(walk, QStringLiteral("toolBar.edit.redo"))) co_return false;
    co_await Walk::pause(200ms);
    leg.redone = editedRegion();

    // Written to the sensor: every message answered until the region is stored and
    // the measurement goes on.
    emulator::AreaCommands& areas = sensor.defaultSensor()->areas();
    const std::string emptyText = emulator::AreaCommands::kEmptyRegionText;
    const std::size_t scanRequests = sensor.linesWithHeader("cGT").size();
    if (!co_await press(walk, QStringLiteral("toolBar.sensor.writeAll"))) co_return false;
    const auto written = [&] {
        const std::string text = areas.regionText(leg.redone.area, leg.redone.layer, 0);
        return text != emptyText && !leg.writeMessages.isEmpty() &&
               sensor.linesWithHeader("cGT").size() > scanRequests;
    };
    if (!co_await answerUntil(walk, written, &leg.writeMessages)) co_return false;
    const std::string text = areas.regionText(leg.redone.area, leg.redone.layer, 0);
    leg.stored = readStoredPolygon(text);

    // Read back from the sensor over a change that was not written.
    if (!co_await dragOnCanvas(walk, QPointF(0, 6500), QPointF(0, 3000))) co_return false;
    leg.unwritten = editedRegion();
    const std::size_t readsBefore = sensor.linesWithHeader("cAR").size();
    const std::size_t scansBeforeRead = sensor.linesWithHeader("cGT").size();
    if (!co_await press(walk, QStringLiteral("toolBar.sensor.readAll"))) co_return false;
    const auto read = [&] {
        return sensor.linesWithHeader("cAR").size() > readsBefore &&
               sensor.linesWithHeader("cGT").size() > scansBeforeRead;
    };
    if (!co_await answerUntil(walk, read, &leg.readMessages)) co_return false;
    co_await Walk::pause(300ms);
    leg.readBack = editedRegion();
    co_return true;
}

}  // namespace

TEST_F(EndToEndWalkTest, AUserWalksTheWholeRoad) {
    Walk walk(files.path());
    const app::InitialOperationKey operation;
    const app::SideMenuKey side;

    const QString project = walk.path(QStringLiteral("walk.plom"));
    const auto sensorValue = [&](const char* name) {
        const auto* parameter = emulator::EmulatorModel::find(sensor.model().sensorParameters, name);
        return parameter ? parameter->value : std::string();
    };
    const std::string onDelayBefore = sensor.model().regionValue(0, 0, "on_delay");
    const std::string skipBefore = sensorValue("scan_skip_count");
    QString onDelayShown;
    QString skipShown;
    const QString logFolder = walk.path(QStringLiteral("logs"));
    QDir().mkpath(logFolder);
    QString logFile;
    QStringList writeMessages;
    QStringList savedMessages;
    AreaLeg areaLeg;

    // First run: connect to the emulated sensor, watch the scans, change a region
    // parameter and a sensor parameter and write them, save the project.
    const auto firstRun = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.connectSensor(), &shots)) co_return;
        if (!co_await connectTo(walk, QStringLiteral("127.0.0.1"), shots)) co_return;
        if (!co_await reachMonitor(walk, sensor, shots)) co_return;
        if (!co_await editAreas(walk, sensor, areaLeg, shots)) co_return;

        // The region parameters and the sensor parameters share the side menu's key.
        if (!co_await visit(walk, side.parameters(), QStringLiteral("regionParameter"), shots,
                            QStringLiteral("region-parameters"))) {
            co_return;
        }
        if (!co_await stepUp(walk, QStringLiteral("regionParameter.row.0"), QStringLiteral("on_delay"))) co_return;
        if (QLineEdit* field = numericField(QStringLiteral("regionParameter.row.0"), QStringLiteral("on_delay"))) {
            onDelayShown = field->text();
        }
        // "Write to sensor" writes the edited page, then the measurement goes on.
        const std::size_t scanRequests = sensor.linesWithHeader("cGT").size();
        if (!co_await press(walk, QStringLiteral("toolBar.sensor.writeAll"))) co_return;
        QStringList messages;
        const auto written = [&] {
            return sensor.model().regionValue(0, 0, "on_delay") != onDelayBefore && !messages.isEmpty() &&
                   sensor.linesWithHeader("cGT").size() > scanRequests;
        };
        if (!co_await answerUntil(walk, written, &messages)) co_return;
        writeMessages = messages;

        // Back on the monitor, a scan log is recorded for a few seconds.
        if (!co_await visit(walk, side.monitor(), QStringLiteral("monitor.page"), shots, QStringLiteral("monitor-again"))) {
            co_return;
        }
        logFile = co_await recordLog(walk, logFolder, shots);
        if (logFile.isEmpty()) co_return;
        // A sensor parameter changed on its page goes into the project (not to the sensor).
        if (!co_await visit(walk, side.parameters(), QStringLiteral("sensorParameter"), shots,
                            QStringLiteral("sensor-parameters"), 1)) {
            co_return;
        }
        if (!co_await stepUp(walk, QStringLiteral("sensorParameter"), QStringLiteral("scan_skip_count"))) co_return;
        if (QLineEdit* field = numericField(QStringLiteral("sensorParameter"), QStringLiteral("scan_skip_count"))) {
            skipShown = field->text();
        }

        // Save as: the host's save dialog takes the path.
        if (!co_await press(walk, QStringLiteral("toolBar.file.saveAs"))) co_return;
        if (!co_await walk.answerFileDialog(project)) co_return;
        QStringList saveMessages;
        const auto saved = [&] { return QFile::exists(project) && !saveMessages.isEmpty(); };
        if (!co_await answerUntil(walk, saved, &saveMessages)) co_return;
        savedMessages = saveMessages;

        if (!co_await visit(walk, side.options(), QStringLiteral("optionPage"), shots, QStringLiteral("options"))) {
            co_return;
        }
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(firstRun), 0);
    ASSERT_FALSE(walk.failed());
    // One step up on the page is one step more in the sensor; the sensor parameter
    // changed after the write stays in the project only.
    EXPECT_EQ(std::stoi(sensor.model().regionValue(0, 0, "on_delay"), nullptr, 16),
              std::stoi(onDelayBefore, nullptr, 16) + 1);
    EXPECT_EQ(sensorValue("scan_skip_count"), skipBefore);
    EXPECT_EQ(skipShown, QString::number(std::stoi(skipBefore, nullptr, 16) + 1));
    EXPECT_EQ(writeMessages, QStringList{QStringLiteral("Successfully wrote the all settings.")});
    EXPECT_EQ(savedMessages, QStringList{QStringLiteral("Project is saved successfully.")});

    // The area leg: four drags made three points and moved one; undo took the last
    // drag back, redo gave it again; the sensor stores the polygon the editor showed,
    // with ranges that follow its outline, and reading it back gives the same points.
    const auto near = [](qor::IntPoint p, qor::IntPoint q) { return std::abs(p.x - q.x) <= 60 && std::abs(p.y - q.y) <= 60; };
    ASSERT_EQ(areaLeg.drawn.points.size(), 4u);
    EXPECT_TRUE(near(areaLeg.drawn.points[0], {-2000, 2000}));
    EXPECT_TRUE(near(areaLeg.drawn.points[1], {0, 6500}));
    EXPECT_TRUE(near(areaLeg.drawn.points[2], {2000, 2000}));
    EXPECT_EQ(areaLeg.drawn.points[3], (qor::IntPoint{0, 0}));
    ASSERT_EQ(areaLeg.undone.points.size(), 4u);
    EXPECT_TRUE(near(areaLeg.undone.points[1], {0, 4000}));
    EXPECT_EQ(areaLeg.redone.points, areaLeg.drawn.points);
    EXPECT_EQ(areaLeg.writeMessages.size(), 1) << areaLeg.writeMessages.join('|').toStdString();
    ASSERT_TRUE(areaLeg.stored.valid);
    EXPECT_EQ(areaLeg.stored.points, areaLeg.drawn.points);
    // Steps 0 to 800, 2880 to a turn, step 400 straight ahead.
    ASSERT_EQ(areaLeg.stored.far.size(), 801u);
    for (const int step : {400, 300, 500, 200, 600, 90, 710, 20, 780}) {
        const double degrees = (step - 400) * 360.0 / 2880.0;
        const double expected = std::max(farthestCrossing(areaLeg.drawn.points, degrees),
                                          farthestCrossing(areaLeg.drawn.points, -degrees));
        const double tolerance = std::max(20.0, 0.01 * expected);
        EXPECT_NEAR(areaLeg.stored.far[step], expected, tolerance) << "step " << step;
    }
    ASSERT_EQ(areaLeg.unwritten.points.size(), 4u);
    EXPECT_TRUE(near(areaLeg.unwritten.points[1], {0, 3000}));
    EXPECT_EQ(areaLeg.readBack.points, areaLeg.drawn.points);

    // Second run, without the sensor: open the project and find the values as saved.
    sensor.stop();
    QString onDelayOpened;
    EditedRegion regionOpened;
    QString skipOpened;
    QString modelShown;
    bool modelFits = false;
    const auto secondRun = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.openProject())) co_return;
        if (!co_await walk.answerFileDialog(project)) co_return;
        const auto opened = [] { return Screen::find(QStringLiteral("statusBar")) != nullptr; };
        if (!co_await answerUntil(walk, opened)) co_return;
        if (!co_await visit(walk, side.parameters(), QStringLiteral("regionParameter"), shots,
                            QStringLiteral("region-parameters-opened"))) {
            co_return;
        }
        if (QLineEdit* field = numericField(QStringLiteral("regionParameter.row.0"), QStringLiteral("on_delay"))) {
            onDelayOpened = field->text();
        }
        regionOpened = editedRegion();
        // The status bar names the project's model in full.
        if (QWidget* model = Screen::find(app::StatusLabelKey().model().value())) {
            for (QLabel* label : model->findChildren<QLabel*>()) {
                if (label->text().isEmpty()) continue;
                modelShown = label->text();
                modelFits = label->width() >= label->fontMetrics().horizontalAdvance(label->text());
            }
        }
        if (!co_await visit(walk, side.parameters(), QStringLiteral("sensorParameter"), shots,
                            QStringLiteral("sensor-parameters-opened"), 1)) {
            co_return;
        }
        if (QLineEdit* field = numericField(QStringLiteral("sensorParameter"), QStringLiteral("scan_skip_count"))) {
            skipOpened = field->text();
        }
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(secondRun), 0);
    ASSERT_FALSE(walk.failed());
    EXPECT_EQ(onDelayOpened, onDelayShown);
    EXPECT_EQ(regionOpened.points, areaLeg.drawn.points);
    EXPECT_EQ(modelShown, QStringLiteral("Model : KRX-62TBN"));
    EXPECT_TRUE(modelFits);
    EXPECT_EQ(skipOpened, skipShown);

    // Third run: the recorded scan log plays in the log player.
    const auto thirdRun = [&]() -> QCoro::Task<> {
        if (!co_await replayLog(walk, logFile, shots)) co_return;
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(thirdRun), 0);
    ASSERT_FALSE(walk.failed());
}
