// The first frame a page paints when it comes on screen is already the page of the sensor:
// the shared canvas and the area thumbnails do not show, for a frame, what they held on another
// page (another field of view, no areas) before their batched redraw catches up. Read from
// the window's backing store, as the screen holds it.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QScreen>

#include <functional>
#include <optional>

#include "DefaultSensor.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/RootPage.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Page/Main/ViewModeExtension.h"
#include "SensorEmulator.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"

using namespace app;

namespace {

// Catches the first frame the window paints once `ready` holds: that paint is let through at
// once and the backing store read right after it, before any timer could run.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget* window, std::function<bool()> ready) : _window(window), _ready(std::move(ready)) {
        window->installEventFilter(this);
    }
    std::optional<QImage> image;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != _window || event->type() != QEvent::UpdateRequest || image || !_ready()) return false;
        static_cast<QObject*>(_window)->event(event);
        image = _window->screen()->grabWindow(_window->winId()).toImage();
        return true;
    }

private:
    QWidget* _window;
    std::function<bool()> _ready;
};

// Where two pictures of one size differ: the count of pixels and the box around them.
std::string differences(const QImage& a, const QImage& b) {
    QRect box;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            ++count;
            box |= QRect(x, y, 1, 1);
        }
    }
    if (count == 0) return {};
    return QStringLiteral("%1 pixels in (%2,%3) %4x%5")
        .arg(count).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()).toStdString();
}

class PageFirstFrameTest : public shelltest::SensorWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
        // Area 0 of layer 0 holds a rectangle ahead of the sensor.
        sensor.defaultSensor()->areas().store[{0, 0, 0}] = "0050100200000000R-006400C8012C0190:X";
        openWindow();
    }
};

// Every page with a canvas or area thumbnails, reached from another page twice (the first
// visit builds the page, the second finds it built): its first frame is the one it settles on.
TEST_F(PageFirstFrameTest, APagesFirstFrameIsTheOneItSettlesOn) {
    connectByMenu();
    ASSERT_TRUE(shelltest::waitForMonitorMeasuring(root()));
    // Scans keep coming: the frames are compared without them.
    root().canvasController().visibleCanvasLayer(CanvasLayerType::measurement, false);
    const struct {
        ViewMode page;
        ViewMode from;
    } visits[] = {{ViewMode::areaEditor, ViewMode::monitor},      {ViewMode::refAreaEditor, ViewMode::monitor},
                  {ViewMode::regionParameter, ViewMode::monitor}, {ViewMode::areaEditor, ViewMode::monitor},
                  {ViewMode::monitor, ViewMode::areaEditor},      {ViewMode::refAreaEditor, ViewMode::areaEditor}};
    int index = 0;
    for (const auto& visit : visits) {
        const std::string name = ViewModeExtension::toString(visit.page).toStdString() + " #" + std::to_string(index++);
        ASSERT_TRUE(shelltest::showViewMode(root(), visit.from));
        shelltest::runUntil([] { return false; }, 300);
        const auto shown = [this, page = visit.page] {
            return !root().contentView().isSwitching() &&
                   root().sharedState().contentViewNotifier().currentViewMode() == page;
        };
        FirstFrame first(&window, shown);
        root().sharedState().rootPageNotifier().setViewMode(visit.page);
        ASSERT_TRUE(shelltest::runUntil([&] { return first.image.has_value(); })) << name;
        // Whatever was left to redraw, redrawn: the frame the page settles on.
        shelltest::runUntil([] { return false; }, 300);
        window.repaint();
        const QImage settled = window.screen()->grabWindow(window.winId()).toImage();
        // The canvas and the area thumbnails: what they show is what the sensor holds.
        QList<QWidget*> views;
        for (auto* view : window.findChildren<canvas::CanvasViewPort*>()) views << view;
        for (auto* list : window.findChildren<QWidget*>(AreaEditorKeys::previewList())) views << list;
        int compared = 0;
        for (QWidget* view : views) {
            if (!view->isVisible()) continue;
            ++compared;
            const QRect area(view->mapTo(&window, QPoint(0, 0)), view->size());
            EXPECT_EQ(differences(first.image->copy(area), settled.copy(area)), "")
                << name << ", " << view->metaObject()->className();
        }
        EXPECT_GT(compared, 0) << name;
    }
}

}  // namespace
