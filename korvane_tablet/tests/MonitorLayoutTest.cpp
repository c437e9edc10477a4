// The monitor of a three-layer sensor laid out in the running root page, at the smallest and a
// large window size, in both languages: the displayed layer's canvas and the other layers' canvases
// beside it all lie inside the window, each with its rulers and drawing area whole, and the other
// layers' drawing areas wide enough for the whole square of the sensor's range.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoroTask>
#include <QMainWindow>
#include <QTemporaryDir>

#include "DefaultSensor.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/RootPage.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "Painter/Compound/Ruler.h"
#include "SensorEmulator.h"
#include "i18n/LocaleSettings.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"

using namespace app;

namespace {

struct LayoutCase {
    QSize window;
    AppLocale locale;
};

std::string caseName(const LayoutCase& c) {
    return std::to_string(c.window.width()) + "x" + std::to_string(c.window.height()) +
           (c.locale == AppLocale::ja ? "_ja" : "_en");
}

class MonitorLayoutTest : public shelltest::SensorWindowFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        LocaleSettings::instance().useLocale(GetParam().locale);
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);  // three layers
        openWindow({.size = GetParam().window});
    }

    void switchTo(ViewMode mode) {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::switchTo(mode));
        shelltest::spinEvents(20);
    }

    // A widget's rectangle in the window's coordinates.
    QRect inWindow(const QWidget* widget) const { return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()); }

    // The three canvases on the monitor, the displayed layer's first.
    void expectEveryCanvasWhole(const char* when) {
        SCOPED_TRACE(when);
        std::vector<canvas::MeasurementCanvas*> shown;
        for (auto* canvas : window.findChildren<canvas::MeasurementCanvas*>()) {
            if (canvas->isVisibleTo(&window)) shown.push_back(canvas);
        }
        ASSERT_EQ(shown.size(), 3u) << "the displayed layer and the two others";
        std::sort(shown.begin(), shown.end(), [&](auto* a, auto* b) { return inWindow(a).x() < inWindow(b).x(); });
        const QRect inside = window.rect();
        for (auto* canvas : shown) {
            const std::string name = canvas->objectName().toStdString();
            const QRect r = inWindow(canvas);
            EXPECT_TRUE(inside.contains(r)) << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                            << r.height();
            // Its parts fill it: the ruler along the top and the drawing area reach its right edge.
            for (QWidget* part : {static_cast<QWidget*>(canvas->horizontalRuler()), static_cast<QWidget*>(canvas->viewPort())}) {
                EXPECT_TRUE(part->isVisibleTo(&window)) << name;
                EXPECT_EQ(inWindow(part).right(), r.right()) << name;
            }
        }
        // The displayed layer's canvas is the large one; beside it the range square of each other
        // layer is as high as its drawing area and fits across it with room to spare.
        const QWidget* main = shown.front()->viewPort();
        for (std::size_t i = 1; i < shown.size(); ++i) {
            const QWidget* area = shown[i]->viewPort();
            const std::string name = shown[i]->objectName().toStdString();
            EXPECT_GT(area->width(), area->height()) << name << " " << area->width() << "x" << area->height();
            EXPECT_GT(area->height(), 150) << name;
            EXPECT_GT(main->width(), 2 * area->width()) << name;
        }
    }
};

TEST_P(MonitorLayoutTest, EveryLayersCanvasLiesWholeInsideTheWindow) {
    ASSERT_TRUE(shelltest::startConnectingByMenu(root(), QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(shelltest::waitForMonitorMeasuring(root(), 60000));  // slow under a loaded machine
    ASSERT_TRUE(shelltest::waitForNoDialog());
    shelltest::spinEvents(20);
    ASSERT_EQ(window.size(), GetParam().window);
    expectEveryCanvasWhole("connected");
    shelltest::grabIfAsked(&window, QStringLiteral("monitor-3-layers-") + QString::fromStdString(caseName(GetParam())));

    // The canvases pass through the editor's narrower page and come back as they were.
    switchTo(ViewMode::areaEditor);
    switchTo(ViewMode::monitor);
    expectEveryCanvasWhole("back from the area editor");

    window.resize(GetParam().window.width() / 2 + 400, GetParam().window.height());
    shelltest::spinEvents(20);
    window.resize(GetParam().window);
    shelltest::spinEvents(20);
    expectEveryCanvasWhole("window narrowed and widened again");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MonitorLayoutTest,
                         ::testing::Values(LayoutCase{{1280, 720}, AppLocale::en}, LayoutCase{{1280, 720}, AppLocale::ja},
                                           LayoutCase{{1920, 1080}, AppLocale::en},
                                           LayoutCase{{1920, 1080}, AppLocale::ja}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return caseName(info.param); });

}  // namespace
