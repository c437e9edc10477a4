/*
 * Renders the measurement canvas and its rulers into images and compares pixels at computed
 * positions, so a wrong transform, colour or label shows as a wrong colour in a known place. A
 * typical test builds a PaintRig, changes the state or the view, asks the controller for a repaint
 * where the geometry or rotation changed, and takes a frame. The helpers then read pixels, or list
 * the rows and columns that hold dark text. The geometry is static and outlives a test, which is
 * why the rig restores it. The thumbnail test uses a preview controller of its own instead of the
 * rig.
 */
#include <cmath>
#include <numbers>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <gtest/gtest.h>

#include "Model/CanvasGeometryValues.h"
#include "Painter/Compound/AreaPreviewCanvasUnit.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Element/AreaPreviewInternalProvider.h"
#include "Painter/Compound/Ruler.h"
#include "canvas/Translations.h"
#include "support/CanvasTestKit.h"

using namespace canvas;
using namespace canvas::test;

namespace {

// 30 m range on an 800 x 600 canvas area: R = 300 px, 10 m grid lines every 100 px
// from the sensor origin at (400, 300).
struct PaintRig {
    PaintRig() {
        // The member rig is already built when this body runs, so these values reach what is
        // painted later, not the rig's construction. The ranges are in mm: 30 m maximum, 20 m for
        // the area sector and 5 m for the minimum-range disc.
        CanvasGeometryValues::set(270, 30000, 20000, 5000);
        // The generator's scale has to match the geometry: 300 px / 30000 mm = 0.01, so a region
        // 10000 mm wide covers one 100 px grid step.
        rig.area->generator->pixelsPerMm = 0.01;
    }
    // Puts back the 60 m geometry, since the values are static and would otherwise carry over into
    // the next test.
    ~PaintRig() { CanvasGeometryValues::set(270, 60000, 60000, 0); }
    QImage frame() {
        // The flush and the event loop come before the grab, so that repaints still waiting after
        // a state change are in the picture.
        rig.flush();
        QApplication::processEvents();
        return rig.grabArea();
    }
    CanvasRig rig;
};

// Forces the alpha byte to opaque, so results compare directly with 0xFF...... constants whatever
// the image format keeps there.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// Accepts the colour anywhere in the 3 x 3 block about the point, because a thin line may land on
// either side of its exact coordinate. The point must lie at least one pixel inside the image.
bool nearColour(const QImage& image, int x, int y, QRgb colour) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (at(image, x + dx, y + dy) == colour) return true;
        }
    }
    return false;
}

// Columns (or rows) of a strip that hold dark (text) pixels.
std::vector<int> darkLines(const QImage& image, bool columns) {
    // Filled in ascending order with no index twice, as the inner loop stops at the first dark
    // pixel. Callers rely on this when they take front() and back() as the outermost text lines.
    std::vector<int> out;
    const int n = columns ? image.width() : image.height();
    const int m = columns ? image.height() : image.width();
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            const QColor c(columns ? image.pixel(i, j) : image.pixel(j, i));
            // Lightness runs from 0 to 255. The grid grey 0xC8 gives 200 and is passed over, while
            // 0x32 gives 50 and counts as dark.
            if (c.lightness() < 110) {
                out.push_back(i);
                break;
            }
        }
    }
    return out;
}

// Both ends are included, and an empty list gives false. An EXPECT_FALSE on this therefore also
// passes when no text was found at all, so the tests pair it with a check that text is present.
bool anyIn(const std::vector<int>& lines, int from, int to) {
    for (int v : lines) {
        if (v >= from && v <= to) return true;
    }
    return false;
}

TEST(CanvasPaintTest, TheBackgroundShowsTheSensorsReachAndTheGrid) {
    PaintRig p;
    p.rig.show();
    const QImage image = p.frame();
    ASSERT_EQ(image.size(), QSize(800, 600));
    struct Case { QPoint pixel; QRgb colour; const char* what; };
    // Each pixel is kept off the grid lines and isolates one rule. From the origin (400, 300),
    // (430, 50) is about 252 px or 25 m away, past the 20 m area but within 30 m. (430, 150) is 15
    // m away and (420, 310) only 2.2 m. (550, 550) is 29 m away, so range would admit it, but it
    // lies 31 degrees off straight back, inside the 45 degree half of the blind sector. The square
    // ends at x = 700, short of 780.
    const Case cases[] = {
        {{430, 50}, 0xFFF0F0F0, "field of view beyond the area range"},
        {{430, 150}, 0xFFFFFFFF, "area sector"},
        {{420, 310}, 0xFFD7D7D7, "minimum-range disc"},
        {{550, 550}, 0xFFD7D7D7, "behind the sensor, outside the field of view"},
        {{780, 50}, 0xFFD7D7D7, "outside the sensor's square"},
    };
    for (const auto& c : cases) EXPECT_EQ(at(image, c.pixel.x(), c.pixel.y()), c.colour) << c.what;
    // These three are thin lines and need the one-pixel tolerance. x = 500 is 10 m right of the
    // origin, x = 100 the left side of the square (400 - 300), and x = 400 the axis itself. The y
    // values fall between horizontal grid lines.
    EXPECT_TRUE(nearColour(image, 500, 150, 0xFFC8C8C8)) << "a 10 m grid line";
    EXPECT_TRUE(nearColour(image, 100, 450, 0xFF323232)) << "the frame";
    EXPECT_TRUE(nearColour(image, 400, 450, 0xFF323232)) << "the forward axis";
}

TEST(CanvasPaintTest, TheRotationTurnsTheFieldOfView) {
    PaintRig p;
    p.rig.show();
    // Half a turn swaps the roles of the two probes from the unrotated test: the point nearly
    // straight ahead drops into the blind sector, and the one behind comes into view beyond the 20
    // m area.
    p.rig.state->setRotation(std::numbers::pi);
    p.rig.controller->repaintBackground();
    const QImage image = p.frame();
    EXPECT_EQ(at(image, 430, 50), 0xFFD7D7D7u) << "the blind sector now faces up";
    EXPECT_EQ(at(image, 550, 550), 0xFFF0F0F0u);
}

TEST(CanvasPaintTest, GridStrokesStayOnePixelWideAtHighZoom) {
    PaintRig p;
    p.rig.show();
    // Zoom 50 about the sensor origin: the grid falls to 10 cm steps.
    p.rig.state->viewPortTransformation().set(QTransform(50, 0, 0, 50, 400 * (1 - 50), 300 * (1 - 50)));
    const QImage image = p.frame();
    int widest = 0;
    // Both rows must miss the horizontal grid lines, or a whole line would count as one long run.
    // A 10 cm step is 100 mm * 0.01 * 50 = 50 px, and the rows lie 260 and 180 px above the
    // origin, neither a multiple of 50.
    for (int y : {40, 120}) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = at(image, x, y) == 0xFFC8C8C8u ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    // Shows that a grid line was found at all; without it the upper limit would also hold for an
    // image with no grid. A stroke scaled with the view would be about 50 px wide.
    EXPECT_GE(widest, 1);
    EXPECT_LE(widest, 2) << "strokes are not scaled with the view";
}

TEST(CanvasPaintTest, RegionsFillUnderTheSceneMatrixAndMirrorWhenFlipped) {
    PaintRig p;
    CallLog log;
    const QRectF right(5000, -5000, 10000, 10000);  // scene x 450..550, y 250..350
    p.rig.area->generator->items = {std::make_shared<RectView>(nullptr, right, QColor(Qt::blue))};
    p.rig.show();
    QImage image = p.frame();
    EXPECT_EQ(at(image, 500, 320), QColor(Qt::blue).rgb());
    EXPECT_NE(at(image, 300, 320), QColor(Qt::blue).rgb());
    // The flip mirrors about the vertical line through the origin, so the square centred 100 px to
    // the right moves to 100 px to the left: x = 500 becomes 300, with y unchanged.
    p.rig.state->setIsFlip(true);
    p.rig.controller->repaintArea(true);
    image = p.frame();
    EXPECT_EQ(at(image, 300, 320), QColor(Qt::blue).rgb());
    EXPECT_NE(at(image, 500, 320), QColor(Qt::blue).rgb());
}

TEST(CanvasPaintTest, RulerLabelsSitAtTheirGridLines) {
    PaintRig p;
    p.rig.show();
    struct Case { QTransform view; int zeroAt; };
    const Case cases[] = {
        {QTransform(), 400},                          // 10 m labels: "0m" starts at the origin
        {QTransform(2, 0, 0, 2, -200, -100), 600},    // 1 m labels, panned
    };
    // The origin's column comes from the view: 400 * 2 - 200 = 600 in the second case. The text
    // has to start within three pixels after its line and leave the three before it empty, which
    // catches centred or shifted labels.
    for (const auto& c : cases) {
        p.rig.state->viewPortTransformation().set(c.view);
        p.frame();
        const QImage ruler = p.rig.widget->horizontalRuler()->grab().toImage();
        const auto columns = darkLines(ruler, true);
        EXPECT_TRUE(anyIn(columns, c.zeroAt, c.zeroAt + 3)) << c.zeroAt;
        EXPECT_FALSE(anyIn(columns, c.zeroAt - 3, c.zeroAt - 1)) << c.zeroAt;
    }
    // The loop leaves the panned view in place, so it is reset before the vertical ruler is
    // checked against y = 300.
    p.rig.state->viewPortTransformation().set(QTransform());
    p.frame();
    const auto rows = darkLines(p.rig.widget->verticalRuler()->grab().toImage(), false);
    EXPECT_TRUE(anyIn(rows, 300, 304));
    EXPECT_FALSE(anyIn(rows, 296, 299));
}

// What the window shows: its screen's copy of it, not a fresh paint of the widget.
QImage shownOnScreen(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage();
}

// The rows (vertical ruler) or columns (horizontal ruler) of a ruler that hold label
// text, as the window shows them.
std::vector<int> shownLabelLines(MeasurementCanvas& canvas, const Ruler& ruler) {
    const QImage window = shownOnScreen(canvas);
    // The ruler's place is given in widget coordinates and used as image pixels, which agree at a
    // device pixel ratio of 1.
    const QImage strip = window.copy(QRect(ruler.mapTo(&canvas, QPoint(0, 0)), ruler.size()));
    return darkLines(strip, ruler.orientation() == Qt::Horizontal);
}

// Started with the 60 m default and then given a 30 m sensor, the rulers label the
// 30 m grid (10 m every 100 px from the origin at (400, 300)) as soon as the grid is
// drawn, with no relayout in between: no label is left at a 60 m grid line.
TEST(CanvasPaintTest, TheWindowShowsRulerLabelsOfTheRangeTheGridIsDrawnFor) {
    PaintRig p;
    // Replaces the 30 m geometry from the rig's constructor before anything is shown, so the first
    // frame is laid out for 60 m.
    CanvasGeometryValues::set(270, 60000, 60000, 0);
    p.rig.show();
    p.frame();
    CanvasGeometryValues::set(270, 30000, 20000, 5000);
    p.rig.controller->repaintBackground();
    p.frame();
    // Confirms that the background was drawn for the new range before any label is compared with
    // it.
    ASSERT_EQ(p.rig.background->gridMaxRange(), std::optional<int>(30000));
    struct Case { const Ruler* ruler; int gridLine; int oldGridLine; const char* what; };
    // At 60 m the scale is 0.005 px per mm, so 10 m took 50 px and had labels at 450 and 250.
    // Position 500 carried the 20 m label then, so a label there proves little by itself; the
    // empty old position is what shows that the ruler changed.
    const Case cases[] = {
        {p.rig.widget->horizontalRuler(), 500, 450, "10m right of the origin"},
        {p.rig.widget->verticalRuler(), 200, 250, "10m ahead of the origin"},
    };
    for (const auto& c : cases) {
        const auto lines = shownLabelLines(*p.rig.widget, *c.ruler);
        EXPECT_TRUE(anyIn(lines, c.gridLine, c.gridLine + 3)) << c.what;
        EXPECT_FALSE(anyIn(lines, c.oldGridLine, c.oldGridLine + 3)) << c.what << ": a label of the 60 m grid";
    }
}

// Every label the vertical ruler can show keeps clear of its edges, the longest
// negative ones included, whichever range the grid is drawn for: 10 m, 10 cm and 1 cm
// labels at the far end of the sensor's square.
TEST(CanvasPaintTest, TheVerticalRulerIsWideEnoughForItsLongestLabels) {
    PaintRig p;
    p.rig.show();
    // Zooms about scene point (400, 600), the rear end of the square, which stays put: 600 * s +
    // 600 * (1 - s) = 600. At 60 m and zoom 600 the scale is 3 px per mm, so the 600 px high view
    // covers the last 20 cm, where the labels have the most digits.
    const auto bottom = [](double s) { return QTransform(s, 0, 0, s, 400 * (1 - s), 600 * (1 - s)); };
    struct Case { int maxRange; QTransform view; const char* what; };
    const Case cases[] = {
        {30000, QTransform(), "-20m"},
        {60000, QTransform(), "-50m"},
        {60000, bottom(60), "-59.xm"},
        {60000, bottom(600), "-599xcm"},
        {120000, bottom(600), "-1199xcm"},
    };
    for (const auto& c : cases) {
        CanvasGeometryValues::set(270, c.maxRange, c.maxRange, 0);
        p.rig.controller->repaintBackground();
        p.frame();
        p.rig.state->viewPortTransformation().set(c.view);
        p.frame();
        const QImage ruler = p.rig.widget->verticalRuler()->grab().toImage();
        const auto columns = darkLines(ruler, true);
        // Has to stop the test here, as front() and back() below are undefined on an empty list.
        ASSERT_FALSE(columns.empty()) << c.what << ": no label shown";
        EXPECT_GT(columns.front(), 0) << c.what << " is cut on the left";
        EXPECT_LT(columns.back(), ruler.width() - 1) << c.what << " is cut on the right";
        // The viewport must begin exactly where the ruler ends, so a ruler that changes width has
        // to move the viewport along with it.
        EXPECT_EQ(p.rig.widget->viewPort()->x(), ruler.width()) << c.what;
    }
}

class PreviewController : public AbstAreaPreviewPaintController {
public:
    using AbstAreaPreviewPaintController::AbstAreaPreviewPaintController;
    bool repaint(bool force) override {
        // Without a valid context nothing is generated and listeners are not told, and the caller
        // sees false.
        if (!isContextValid()) return false;
        setItems(generator->generateObjects(drawingContext(), force));
        auto g = generator;
        // The lambda holds the generator by shared_ptr and not the controller, so painting still
        // works if the controller's generator is replaced or the controller goes first.
        setPaintFunction([g](CanvasContext c, QPainter& p, QSizeF s, const ViewItems& items) { g->paintFunction(c, p, s, items); });
        notifyListeners();
        return true;
    }
    std::shared_ptr<ListGenerator> generator;
};

TEST(AreaPreviewCanvasUnitTest, AThumbnailPaintsItsControllerAt100Pixels) {
    auto state = std::make_shared<CanvasStateNotifier>(0);
    auto controller = std::make_shared<PreviewController>(3);
    controller->generator = std::make_shared<ListGenerator>(state);
    controller->generator->pixelsPerMm = 0.005;  // 10 m across the thumbnail
    controller->generator->items = {std::make_shared<RectView>(nullptr, QRectF(0, 0, 4000, 4000), QColor(Qt::blue))};
    // The generator is already set at this point, so false can only come from the missing context.
    // The unit shown below supplies it.
    EXPECT_FALSE(controller->repaint(false)) << "no thumbnail on the screen yet";
    AreaPreviewCanvasUnit unit(controller);
    EXPECT_EQ(unit.size(), QSize(100, 100));
    unit.show();
    ASSERT_TRUE(controller->repaint(false));
    QApplication::processEvents();
    const QImage image = unit.grab().toImage();
    // The 4000 mm square covers 20 px from the middle at (50, 50), and the probe lies 10 px inside
    // it both ways. The second probe is its mirror image through the middle, so a drawing turned
    // by half a turn fails both.
    EXPECT_EQ(at(image, 60, 40), QColor(Qt::blue).rgb()) << "front right of the sensor: up and right of the middle";
    EXPECT_NE(at(image, 40, 60), QColor(Qt::blue).rgb());
    EXPECT_EQ(controller->areaIndex(), 3);
    EXPECT_EQ(AreaPreviewInternalProvider::subGridPaint().color.rgba(), 0x42000000u);
    EXPECT_EQ(AreaPreviewInternalProvider::stopEmittingText().text, Translations::current().areaPreview().laserOff());
    EXPECT_EQ(Translations::forLocale(AppLocale::ja).areaPreview().laserOff(), QString::fromUtf8("発光停止"));
}

// Renders a canvas with a grid, three traces and regions; with KO_CANVAS_SCREENSHOT
// set to a file path the frame is written there for a person to look at.
TEST(CanvasPaintTest, AFullFrameRenders) {
    PaintRig p;
    ViewItems items;
    const QColor colours[] = {QColor(0x40, 0xC4, 0xFF, 150), QColor(0xFF, 0xFF, 0x00, 150), QColor(0xFF, 0x52, 0x52, 150)};
    for (int i = 0; i < 3; ++i) {
        // Steps of 4000 mm with a width of 3000 leave 1 m between the regions. Positive y puts
        // them behind the sensor before rotation.
        items.push_back(std::make_shared<RectView>(nullptr, QRectF(-6000 + 4000 * i, 3000 + 2000 * i, 3000, 5000), colours[i]));
    }
    p.rig.area->generator->items = items;
    p.rig.show(QSize(820, 620));
    p.rig.state->setRotation(0.3);
    p.rig.controller->repaintBackground();
    p.rig.state->viewPortTransformation().set(QTransform(1.5, 0, 0, 1.5, -150, -100));
    p.frame();
    const QImage image = p.rig.widget->grab().toImage();
    // The window of 820 x 620 leaves 20 px each way for the rulers around an 800 x 600 area.
    EXPECT_EQ(p.rig.grabArea().size(), QSize(800, 600));
    const QByteArray path = qgetenv("KO_CANVAS_SCREENSHOT");
    // Without the variable the test only renders. With it, a failed write fails the test.
    if (!path.isEmpty()) {
        EXPECT_TRUE(image.save(QString::fromLocal8Bit(path)));
    }
}

}  // namespace
