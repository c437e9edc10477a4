// The scene of the area-drag benchmarks: the program's own window against the loopback sensor
// (on a thread of its own), the area editor open on an area holding ten shifted concave regions,
// one of them current, and a vertex of it to drag round a circle and back.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "EmulatorModel.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "Page/Main/RootPage.h"
#include "Painter/Compound/AreaPreviewCanvasUnit.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "SensorEmulator.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"


namespace areadrag {

using namespace app;

// Runs the event loop until `done` holds; false when it did not within the time.
inline bool runUntil(const std::function<bool()>& done, int timeoutMs = 120000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

inline QDialog* openDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

// The loopback sensor on a thread of its own, so that what it does is not the window thread's
// work: a single-layer sensor of 270 degrees (2161 steps in the areas), 20 m of area range, ten
// regions per area and shifted regions allowed.
class SensorThread {
public:
    SensorThread() {
        _thread.start();
        _context.moveToThread(&_thread);
        QMetaObject::invokeMethod(
            &_context,
            [this] {
                _sensor = std::make_unique<emulator::SensorEmulator>();
                _sensor->installDefaultSensor(emulator::SensorModelKind::krx62tbn);
                emulator::EmulatorModel& held = _sensor->model();
                held.setInformation("field_of_view", "2", "10E");
                held.setInformation("last_step", "2", "870");
                held.setInformation("front_step", "2", "438");
                held.setInformation("area_max_range", "2", "4E20");
                held.setInformation("max_regions", "1", "10");
                held.setInformation("supports_detached", "0", "1");
                _started = _sensor->start(0);
                _port = _sensor->port();
            },
            Qt::BlockingQueuedConnection);
    }
    ~SensorThread() {
        QMetaObject::invokeMethod(&_context, [this] { _sensor.reset(); }, Qt::BlockingQueuedConnection);
        _thread.quit();
        _thread.wait();
    }
    bool started() const { return _started; }
    quint16 port() const { return _port; }

private:
    QThread _thread;
    QObject _context;
    std::unique_ptr<emulator::SensorEmulator> _sensor;
    bool _started = false;
    quint16 _port = 0;
};

// Ten concave regions, each with its origin shifted: combs, stars and notched outlines spread
// over the area ahead of the sensor.
inline qor::LayerRecord tenShiftedConcaveRegions(int layer) {
    std::vector<qor::RegionPtr> regions;
    for (int r = 0; r < 10; ++r) {
        const int cx = -13500 + 3000 * r;
        const int cy = 6000 + 2500 * (r % 3);
        const int shiftX = 1000 + 300 * r;
        const int shiftY = (r % 2 == 0 ? -1 : 1) * 800;
        std::vector<qor::IntPoint> points;
        const int count = 12 + 2 * (r % 4);
        for (int k = 0; k < count; ++k) {
            const double a = 2 * std::numbers::pi * k / count;
            const double radius = (k % 2 == 0 ? 1600.0 : 700.0) + 100.0 * (r % 3);
            points.push_back(qor::IntPoint::rounded(cx + radius * std::cos(a), cy + radius * std::sin(a)));
        }
        regions.push_back(std::make_shared<qor::RegionPolygonRecord>(
            qor::RegionRecord({.id = r, .shiftX = shiftX, .shiftY = shiftY}), points));
    }
    return qor::LayerRecord(layer, std::move(regions));
}

// Communication > Connect to the loopback sensor, until the monitor measures.
inline bool connectToSensor(RootPage& root) {
    auto* menuBar = root.findChild<MenuBarWidget*>(QStringLiteral("menuBar"));
    if (!menuBar) return false;
    menuBar->titleButton(MenuBarWidget::Menu::communication)->click();
    auto* popup = menuBar->findChild<QMenu*>(MenuBarWidget::menuKey(MenuBarWidget::Menu::communication) +
                                              QStringLiteral(".popup"));
    QAction* action = popup ? popup->findChild<QAction*>(QStringLiteral("menuBar.connection.connect")) : nullptr;
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    popup->close();
    QDialog* dialog = nullptr;
    if (!runUntil([&] { return (dialog = openDialog()) && dialog->objectName() == QStringLiteral("connectionDialog"); })) {
        return false;
    }
    dialog->findChild<QRadioButton*>(QStringLiteral("connectionDialog.lan"))->click();
    QWidget* address = dialog->findChild<QWidget*>(WidgetTestKeys::connectionDialog().ipAddress().value());
    auto* field = address ? address->findChild<QLineEdit*>() : nullptr;
    if (!field) return false;
    field->clear();
    QTest::keyClicks(field, QStringLiteral("127.0.0.1"));
    dialog->findChild<QPushButton*>(WidgetTestKeys::connectionDialog().connect().value())->click();
    const bool measuring = runUntil([&root] {
        return root.sensorState().sensorController().measurementMonitoringTask().isRunning &&
               !root.contentView().isSwitching() &&
               root.sharedState().contentViewNotifier().currentViewMode() == ViewMode::monitor && !openDialog();
    });
    if (!measuring) {
        QStringList lines;
        if (QDialog* open = openDialog()) {
            lines << open->objectName();
            for (QLabel* label : open->findChildren<QLabel*>(QStringLiteral("messageLine"))) lines << label->text();
        }
        std::printf("not measuring; open dialog: %s\n", qPrintable(lines.join(QLatin1Char('|'))));
    }
    return measuring;
}

// The processor time the calling thread (the window thread) has used, in nanoseconds: its work,
// without the time it waited for events or for a processor.
inline qint64 threadWorkNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Counts the paints of the thumbnails of one slot.
class ThumbnailPaints : public QObject {
public:
    explicit ThumbnailPaints(std::shared_ptr<canvas::AbstAreaPreviewPaintController> painter)
        : _painter(std::move(painter)) {
        qApp->installEventFilter(this);
    }
    ~ThumbnailPaints() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* unit = qobject_cast<canvas::AreaPreviewCanvasUnit*>(watched);
            if (unit && unit->controller() == _painter) ++count;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::shared_ptr<canvas::AbstAreaPreviewPaintController> _painter;
};

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}


// Area 1 (area 0 is the laser-off area where the sensor has one) holds the ten regions; region 4
// is edited, its first vertex dragged.
constexpr int kArea = 1;
constexpr int kRegion = 4;
constexpr int kMoves = 90;

class Scene {
public:
    // Opens the window at `size`, connects, stops the measurement unless `liveScan`, opens the
    // area editor on the ten regions. Empty when ready, else what failed.
    QString open(bool liveScan, QSize size = QSize(1920, 1080)) {
        _liveScan = liveScan;
        qputenv("HOME", _dir.path().toUtf8());
        if (!AppInfo::isProductNameSet()) AppInfo::setProductName(QStringLiteral("Korvane Ostrel"));
        if (!_sensor.started()) return QStringLiteral("the loopback sensor did not start");
        AppWidget::Setup setup;
        setup.preferenceFile = _dir.filePath(QStringLiteral("preferences.kop"));
        setup.rootPage.runFirstFrameTask = false;
        const quint16 port = _sensor.port();
        setup.rootPage.makeSensorController = [port] {
            qor::SensorController::Options options;
            options.tcpPort = port;
            options.bleKeySource = [] { return std::optional<qor::BluetoothPasswordKey>(); };
            return std::make_unique<qor::SensorController>(std::move(options));
        };
        _frame = new AppWidget(nullptr, std::move(setup));
        _window.setCentralWidget(_frame);
        _window.resize(size);
        _window.show();
        RootPage& root = _frame->rootPage();
        runUntil([] { return false; }, 200);
        if (!connectToSensor(root)) return QStringLiteral("the connection to the loopback sensor did not reach the monitor");
        qor::SensorController& controller = root.sensorState().sensorController();
        if (!liveScan) {
            controller.measurementMonitoringTask().isStopRequested = true;
            runUntil([&] { return !controller.measurementMonitoringTask().isRunning; });
        }
        root.sharedState().rootPageNotifier().setViewMode(ViewMode::areaEditor);
        if (!runUntil([&] {
                return !root.contentView().isSwitching() &&
                       root.sharedState().contentViewNotifier().currentViewMode() == ViewMode::areaEditor;
            })) {
            return QStringLiteral("the area editor did not open");
        }
        LayerDrawRecordNotifier& model = root.editState().areaModel();
        EditorModePageNotifier& page = root.editState().editorPage();
        if (model.regionsPerLayer() < 10) return QStringLiteral("the sensor does not hold ten regions per area");
        const qor::LayerRecord regions = tenShiftedConcaveRegions(0);
        model.updateEditLayer(kArea, 0, regions);
        model.clearAllHistory();
        // The area chosen in the preview list, the region as the region list sets it.
        QWidget* row = nullptr;
        if (!runUntil([&] {
                row = root.findChild<QWidget*>(AreaEditorKeys::previewRow(kArea, 0));
                return row && row->isVisible();
            })) {
            return QStringLiteral("the preview list shows no row of the area");
        }
        QTest::mouseClick(row, Qt::LeftButton);
        if (!runUntil([&] { return page.currentAreaId() == kArea; })) return QStringLiteral("the area was not chosen");
        root.canvasController().setCurrentRegionId(kRegion);
        page.setCurrentRegionId(kRegion);
        root.canvasController().repaintAll(true);
        root.editState().previews().repaintAll();
        runUntil([] { return false; }, 500);

        canvas::MeasurementCanvas* canvasWidget = nullptr;
        for (auto* candidate : root.contentView().findChildren<canvas::MeasurementCanvas*>()) {
            if (candidate->isVisible()) canvasWidget = candidate;
        }
        if (!canvasWidget || !canvasWidget->isVisible()) return QStringLiteral("the area editor shows no canvas");
        _view = canvasWidget->viewPort();
        _canvasState = root.canvasController().canvases()[0]->canvasState().get();
        // The dragged vertex moves round a circle of 1.2 m and back to where it started, so
        // that every drag starts from the same outline.
        const auto* dragged = regions[kRegion]->as<qor::RegionPolygonRecord>();
        _start = QPointF(dragged->vertices()[0].x, dragged->vertices()[0].y);
        for (int i = 1; i <= kMoves; ++i) {
            const double a = 2 * std::numbers::pi * i / kMoves;
            _path.push_back(_start + QPointF(1200 * std::sin(a), 600 * (1 - std::cos(a))));
        }
        _thumbnails = std::make_unique<ThumbnailPaints>(root.editState().previews().painter(model.slotOf(kArea, 0)));
        return QString();
    }

    // Stops the live scan, disconnects and closes the window.
    void close() {
        if (!_frame) return;
        qor::SensorController& controller = _frame->rootPage().sensorState().sensorController();
        if (_liveScan) {
            controller.measurementMonitoringTask().isStopRequested = true;
            runUntil([&] { return !controller.measurementMonitoringTask().isRunning; });
        }
        QCoro::waitFor(controller.disconnect());
        delete _window.takeCentralWidget();
        _frame = nullptr;
        runUntil([] { return false; }, 100);
    }

    RootPage& root() { return _frame->rootPage(); }
    // The canvas's view, which takes the pointer.
    QWidget* view() const { return _view; }
    // A point of the sensor's frame in the view's coordinates.
    QPointF inView(QPointF sensorPoint) const {
        return _canvasState->viewPortTransformation().value().map(
            _canvasState->sceneTransMat().map(QPointF(sensorPoint.x(), -sensorPoint.y())));
    }
    QPointF start() const { return _start; }
    const std::vector<QPointF>& path() const { return _path; }
    ThumbnailPaints& thumbnails() { return *_thumbnails; }

private:
    QTemporaryDir _dir;
    SensorThread _sensor;
    QMainWindow _window;
    AppWidget* _frame = nullptr;
    bool _liveScan = false;
    QWidget* _view = nullptr;
    const canvas::CanvasStateNotifier* _canvasState = nullptr;
    QPointF _start;
    std::vector<QPointF> _path;
    std::unique_ptr<ThumbnailPaints> _thumbnails;
};

}  // namespace areadrag
