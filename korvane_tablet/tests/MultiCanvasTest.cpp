// The multi-canvas controller, the measurement and monitor generators, region objects and
// step selection, on real canvases laid out offscreen.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QTest>
#include <array>
#include <optional>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "Page/Main/ContentView/AreaDrawData/AreaLayerRanges.h"
#include "RegionPath/StepRangeGeometry.h"
#include "Page/Main/ContentView/DataTable/DataTableCell.h"
#include "Page/Main/ContentView/FeatureChannels/CanvasStateClient.h"
#include "Page/Main/ContentView/FeatureChannels/RepaintClient.h"
#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementPaintState.h"
#include "Page/Main/ContentView/MeasurementCanvas/MonitorViewItemGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MeasurementCanvas/PainterUtility.h"
#include "Page/Main/ContentView/MeasurementCanvas/ResizableRowController.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MeasurementWaveView.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/EditorMergedRegionGroupService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/EditorSelectRegionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/FillPolygonModel.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/HitTestRegionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MergedRegionView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PassiveRegionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PointCloudView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PolygonView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SelectedStepService.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace app;

namespace {

// A batch timer that never fires. Repaint requests therefore stay queued on a canvas until a test
// flushes it, which makes pendingCount() exact and keeps the tests free of real time.
class HandTimer : public canvas::IBatchTimer {
public:
    // The interval and the callback are dropped; only the active state is kept for whoever asks
    // isActive().
    void start(int, std::function<void()>) override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    bool active = false;
};

// Builds sensor information from just the pairs given, each recorded as an unsigned decimal. A key
// left out is absent from the records, which lets a test see how the code under test copes with
// little information.
std::shared_ptr<const qor::VntInformation> multiCanvasInformation(
    std::vector<std::pair<std::string, std::string>> values) {
    std::vector<qor::InformationRecord> records;
    for (const auto& [key, value] : values) records.push_back({key, qor::ParameterType::unsignedDecimal, value});
    return std::make_shared<const qor::VntInformation>(records);
}

// The sensor most tests assume. 2880 steps to a full turn make 0.125 degrees a step, so area steps
// 0 to 2160 span the 270 degree field, and front step 1080 is its middle. Scans reach 30000 mm,
// areas only 20000 mm; many expected values below rest on these numbers.
std::shared_ptr<const qor::VntInformation> standardInformation() {
    return multiCanvasInformation({{"num_steps", "2880"},
                                   {"front_step", "1080"},
                                   {"max_range", "30000"},
                                   {"area_max_range", "20000"},
                                   {"min_range", "0"},
                                   {"field_of_view", "270"},
                                   {"area_first_step", "0"},
                                   {"area_last_step", "2160"},
                                   {"max_outputs", "3"}});
}

// A multi-canvas controller with its sensor information and the widgets showing its canvases. A
// test builds one, shows the canvases it needs, changes something, and calls flush() so that the
// change is built and painted. The binding below captures this, so a Rig has to stay where it was
// made.
struct Rig {
    explicit Rig(std::shared_ptr<const qor::VntInformation> info = standardInformation()) : info(std::move(info)) {
        // The paint state is shared by the whole process. Resetting it here keeps one test's draw
        // modes, grouping or error setting out of the next, and it means that a test must set its
        // own values after making the Rig.
        MeasurementPaintState::instance() = MeasurementPaintState();
        provider = std::make_shared<MeasurementCanvasProvider>(CanvasColors{}, MeasurementWaveColors{}, OutputColors{},
                                                               RegionEditColors{});
        // The factory hands each canvas a HandTimer, so that nothing is repainted behind a test's
        // back.
        controller = std::make_unique<MultiMeasurementCanvasController>(
            provider, std::make_shared<canvas::CanvasStateNotifier>(0), [] { return std::make_unique<HandTimer>(); });
        // Inside the constructor the plain name info is the parameter, which has already been
        // moved from; this->info is the member that holds the information.
        controller->sensorInformationClient().bindSensorInformation([this] { return this->info; });
    }
    // The widgets were made on the controller's canvases, so they go before the controller is
    // disposed of.
    ~Rig() {
        widgets.clear();
        controller->dispose();
    }
    // Lays canvas i out offscreen at the given size and paints every layer once.
    canvas::MeasurementCanvas& show(int index, QSize size = {800, 600}) {
        // Widgets are stored in the order of the calls, not by canvas index. The returned
        // reference survives later calls, because the vector holds pointers and only those move
        // when it grows.
        auto canvas = std::make_unique<canvas::MeasurementCanvas>(controller->canvases()[index]);
        canvas->resize(size);
        canvas->show();
        // Delivers the show and resize events first, so that the flush below builds the layers for
        // the real size of the canvas.
        QApplication::processEvents();
        widgets.push_back(std::move(canvas));
        flush();
        return *widgets.back();
    }
    // Queues a repaint of every layer, runs each canvas's queue by hand in place of the timer, and
    // then lets Qt deliver the resulting paint events.
    void flush() {
        controller->repaintAll();
        for (const auto& c : controller->canvases()) c->flush();
        QApplication::processEvents();
    }
    // Shows canvas 0 with the layer as the sensor's and gives its merged region view.
    MergedRegionView& showRegions(const qor::LayerRecord& layer) {
        // The layer is captured by value, so the caller's layer may go out of scope while the rig
        // lives on.
        controller->environment().originalLayer = [layer](int, int) { return std::optional<qor::LayerRecord>(layer); };
        show(0);
        // The cast is unchecked: it relies on the area layer holding its merged region view as the
        // first object.
        return *static_cast<MergedRegionView*>(controller->areaPaintControllerOf(0)->items()[0].get());
    }
    // Gives the generator behind the canvas's measurement layer. Data set on it goes straight to
    // that canvas, without the routing by layer that setMeasurementSource() does.
    MeasurementViewItemGenerator& generator(int index = 0) {
        return *controller->measurementPaintControllerOf(index)->generator();
    }
    std::shared_ptr<const qor::VntInformation> info;
    std::shared_ptr<MeasurementCanvasProvider> provider;
    std::unique_ptr<MultiMeasurementCanvasController> controller;
    std::vector<std::unique_ptr<canvas::MeasurementCanvas>> widgets;
};

// Looks up the drawn object of one trace. at() throws for a kind the generator has not made, which
// happens when no canvas has been shown yet or the sensor has no positive range.
MeasurementWaveView& wave(MeasurementViewItemGenerator& g, MeasurementViewKind kind) {
    return static_cast<MeasurementWaveView&>(*g.objects().at(kind));
}
// The points are in sensor millimetres, before any scene matrix. Tests fetch them again after each
// setDataSource() call and do not hold on to an older reference.
const std::vector<QPointF>& points(MeasurementViewItemGenerator& g, MeasurementViewKind kind) {
    return *wave(g, kind).waveService()->model()->fillPolygonModel->points();
}

void expectNear(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << "y";
}

// ---- Scan placement and the measurement generator ------------------------------------------

TEST(MeasurementGenerator, DataPointsLieAtTheirStepAngles) {
    // The arguments are index, distance, steps per turn, front step and grouping. The front lies
    // at 90 degrees, and each step adds 0.125 degrees. Index 360 is 720 steps before the front,
    // hence 90 degrees less, and lands on +x; index 1800 lands on -x. With grouping 4, index 270
    // is step 1080 again.
    struct Case {
        int index, grouping;
        QPointF expected;
    };
    const Case cases[] = {{1080, 1, {0, 1000}}, {360, 1, {1000, 0}}, {1800, 1, {-1000, 0}}, {270, 4, {0, 1000}}};
    for (const auto& c : cases) {
        expectNear(MeasurementViewItemGenerator::place(c.index, 1000, 2880, 1080, c.grouping), c.expected);
    }
    // No step count or grouping: the defaults, never a division by zero.
    expectNear(MeasurementViewItemGenerator::place(1080, 1000, 0, 1080, 0), {0, 1000});
}

TEST(MeasurementGenerator, ErrorValuesAtMaxRangeOrAtTheOrigin) {
    Rig rig;
    rig.show(0);
    auto& g = rig.generator();
    // The list straddles the limit: 29999 is the last valid distance, while 30000 itself and 45000
    // beyond it both count as errors.
    const std::vector<int> ranges = {1000, 30000, 45000, 29999};  // steps 0..3, max range 30000
    for (const bool asMax : {true, false}) {
        // The setting is applied while the points are built, so the same scan has to be handed
        // over again after each change.
        MeasurementPaintState::instance().errorAsMaxValue = asMax;
        g.setDataSource(ranges, {});
        const auto& p = points(g, MeasurementViewKind::range);
        ASSERT_EQ(p.size(), 4u);
        // With the setting on, an error is pulled to 30000 mm along its own ray, so 45000 is
        // shortened; with it off, the point falls onto the sensor itself.
        const double error = asMax ? 30000 : 0;
        EXPECT_NEAR(std::hypot(p[0].x(), p[0].y()), 1000, 1e-6);
        EXPECT_NEAR(std::hypot(p[1].x(), p[1].y()), error, 1e-6) << "exactly the maximum range is an error value";
        EXPECT_NEAR(std::hypot(p[2].x(), p[2].y()), error, 1e-6);
        EXPECT_NEAR(std::hypot(p[3].x(), p[3].y()), 29999, 1e-6);
        EXPECT_TRUE(points(g, MeasurementViewKind::intensity).empty()) << "no intensity list, no intensity trace";
    }
}

TEST(MeasurementGenerator, GroupedScanPlacesEveryDataPointGStepsApart) {
    Rig rig;
    rig.show(0);
    // Set before the scan is handed over, as the points are placed at that moment. 720 data points
    // of 4 steps each fill the same 2880 steps as an ungrouped scan.
    MeasurementPaintState::instance().grouping = 4;
    auto& g = rig.generator();
    std::vector<int> ranges(720, 5000);
    std::vector<int> intensities(720, 700);
    g.setDataSource(ranges, intensities);
    const auto& r = points(g, MeasurementViewKind::range);
    ASSERT_EQ(r.size(), 720u);
    // Data point 270 is step 1080, straight ahead; data point 90 is step 360, a quarter turn to
    // the right.
    expectNear(r[270], {0, 5000});
    expectNear(r[90], {5000, 0});
    expectNear(points(g, MeasurementViewKind::intensity)[270], {0, 700});
}

TEST(MeasurementGenerator, AScanIsOneDrawnObjectPerTraceAndReusesItsObjects) {
    Rig rig;
    rig.show(0);
    auto& layer = *rig.controller->measurementPaintControllerOf(0);
    // A copy of the list, taken before the scan. It keeps the old objects alive, so an equal
    // pointer afterwards means the same object and not a new one at a reused address.
    const auto before = layer.items();
    ASSERT_EQ(before.size(), 4u);
    // A full turn with both traces present. Even 2880 data points must not add objects: each trace
    // stays one object, whatever the length of the scan.
    rig.generator().setDataSource(std::vector<int>(2880, 8000), std::vector<int>(2880, 900));
    rig.controller->repaintMeasurement();
    rig.flush();
    ASSERT_EQ(layer.items().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(layer.items()[i], before[i]);
    EXPECT_TRUE(layer.items()[0]->visible());
    EXPECT_FALSE(layer.items()[3]->visible()) << "the selected-step ray only with a selection in the data table";
}

TEST(MeasurementGenerator, FanFillOutlineIsThinnedToAboutAPixelKeepingItsEnds) {
    // Distance counts from the last point kept, not from the neighbour. (10.3, 0.2) is 0.36 from
    // (10, 0) and goes. (10.6, 0.5) is only 0.42 from that dropped point, but 0.78 from (10, 0),
    // and stays. (11.2, 0.5) is 0.6 from it and goes. The last point is kept in any case, as the
    // outline ends there.
    const QPolygonF fan{{0, 0}, {10, 0}, {10.3, 0.2}, {10.6, 0.5}, {11.2, 0.5}, {20, 5}, {20.1, 5}, {0, 0.2}};
    const QPolygonF thinned = PolygonView::reduced(fan, 1.0);
    EXPECT_EQ(thinned, (QPolygonF{{0, 0}, {10, 0}, {10.6, 0.5}, {20, 5}, {0, 0.2}}));
}

// Declared ahead because the pixel comparison below needs it; the definition stands with the
// canvas picture tests.
int largestDifference(const QImage& a, const QImage& b);

// What `view` paints on an image is what a recording of it (which leaves nothing out) paints
// when played back, in views that zoom, rotate, mirror and push the drawing past every side.
void expectPixelsAsRecorded(canvas::AbstViewItem& view) {
    // The callers centre their drawing on (200, 150), the middle of this size, so the views below
    // turn and mirror it about its own centre.
    const QSize size(400, 300);
    const struct {
        double zoom;
        double rotationDeg;
        bool flip;
        QPointF shift;
    } cases[] = {
        {1, 0, false, {0, 0}},
        {1, 30, false, {40, -20}},
        {2.5, 0, false, {-300, -200}},
        {4, 0, true, {-400, -450}},
        {8, 75, false, {-2360, -900}},
        {3, 200, true, {-150, 80}},
        // Rows wholly inside the drawing, its sides beyond both sides of the device.
        {8, 0, false, {-1400, -140}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", rotation " << c.rotationDeg << ", flip " << c.flip);
        // QTransform calls apply to a point in reverse order: it is moved so that (200, 150)
        // becomes the origin, mirrored, rotated, moved back, then zoomed, and last shifted by
        // whole device pixels. Changing the order of the calls would move the drawing out of the
        // views the cases aim at.
        QTransform world = QTransform::fromTranslate(c.shift.x(), c.shift.y());
        world.scale(c.zoom, c.zoom);
        world.translate(200, 150);
        world.rotate(c.rotationDeg);
        if (c.flip) world.scale(-1, 1);
        world.translate(-200, -150);
        QImage direct(size, QImage::Format_ARGB32_Premultiplied);
        QImage replayed(size, QImage::Format_ARGB32_Premultiplied);
        // Both images start from the same opaque grey, so a translucent fill blends with equal
        // ground and any difference comes from the drawing.
        direct.fill(QColor(215, 215, 215));
        replayed.fill(QColor(215, 215, 215));
        {
            // The inner scope ends the painter before the image is read; the recorder and the
            // replaying painter below are closed in the same way.
            QPainter painter(&direct);
            painter.setTransform(world);
            view.paint(nullptr, painter, QSizeF(size));
        }
        // QPicture stores the drawing commands and not pixels, so the view cannot take its pixel
        // device shortcuts and records its whole outline.
        QPicture picture;
        {
            QPainter recorder(&picture);
            recorder.setTransform(world);
            view.paint(nullptr, recorder, QSizeF(size));
        }
        {
            QPainter painter(&replayed);
            picture.play(&painter);
        }
        // The tolerance is zero: a shortcut may save time, but it may not change a single channel
        // value.
        EXPECT_EQ(largestDifference(direct, replayed), 0);
        // Two empty images would agree as well, so the drawing must also differ from the bare
        // ground.
        QImage blank(size, QImage::Format_ARGB32_Premultiplied);
        blank.fill(QColor(215, 215, 215));
        EXPECT_NE(direct, blank) << "the drawing shows";
    }
}

// A jagged trace around (200, 150): many short spans in each row it crosses.
std::vector<QPointF> jaggedTrace() {
    // Centred on the origin; the callers move it to (200, 150). The angle follows the scan's own
    // rule, with step 1080 at 90 degrees.
    std::vector<QPointF> trace;
    for (int s = 0; s < 2880; ++s) {
        const double a = 2 * std::numbers::pi * (s - 1080) / 2880 + std::numbers::pi / 2;
        // The radius swings slowly by 25 around 120, and neighbouring points jump by 8 between
        // plus and minus 4. It stays between 91 and 149, so at zoom 1 the whole trace still fits
        // an image 300 pixels high.
        const double r = 120 + 25 * std::sin(s / 37.0) + (s % 2 == 0 ? 4 : -4);
        trace.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return trace;
}

// On a pixel device a filled fan leaves out the edges out of sight and, when its rows hold many
// short spans, is filled in bands of rows: it colours the pixels the whole outline filled at once
// colours (a recording keeps the whole outline), also where its edges leave the device on every
// side, under rotation and mirroring.
TEST(MeasurementGenerator, AFanFilledOnAPixelDeviceColoursThePixelsOfTheWholeOutline) {
    // The fill is translucent (alpha 120), so a pixel coloured by two bands would come out darker
    // than in the recording and be noticed.
    auto model = std::make_shared<FillPolygonModel>(std::make_shared<const std::vector<QPointF>>(jaggedTrace()),
                                                    PaintSupport::makeFill(QColor(0x69, 0xF0, 0xAE, 120)),
                                                    PaintSupport::makeFill(QColor(0x69, 0xF0, 0xAE, 120)));
    // Leaves the model a single paint, so the comparison is about one fill and not about two laid
    // over each other.
    model->paints.resize(1);
    PolygonView view(std::make_shared<PolygonView::Service>(std::shared_ptr<AbstPolygonModel>(model)));
    // The view draws from the screen points that transform() works out, so this call has to come
    // before any painting.
    view.transform(nullptr, QTransform::fromTranslate(200, 150));
    expectPixelsAsRecorded(view);
}

// The squares of a dense cloud, filled in bands of rows on a pixel device, colour each pixel
// the whole cloud colours, once (the colour is translucent: a pixel coloured twice shows).
TEST(MeasurementGenerator, ADotCloudOnAPixelDeviceColoursThePixelsOfTheWholeCloud) {
    // The same jagged trace as for the fan, now with one square for each of its 2880 points.
    // Neighbouring squares overlap heavily, which is where colouring a pixel once or twice makes a
    // difference.
    auto model = std::make_shared<PointCloudModel>(PaintSupport::makeFill(QColor(0x69, 0xF0, 0xAE, 120)));
    model->setPoints(std::make_shared<const std::vector<QPointF>>(jaggedTrace()));
    // The size counts from the centre to a side, so each square is 3 units wide.
    model->dotSize = 1.5;
    PointCloudView view(std::make_shared<PointCloudView::Service>(model));
    view.transform(nullptr, QTransform::fromTranslate(200, 150));
    expectPixelsAsRecorded(view);

    // The same view on a device, then on a taller one: the lower rows are filled too.
    const QTransform world = QTransform::fromTranslate(0, 40);
    // The same view object paints both heights in turn. Moved down by 40, the trace reaches to
    // about row 339: cut off on the first image, visible on the second. Anything kept from the
    // first painting and reused unchanged would lack the rows below 300.
    std::vector<QImage> direct;
    for (const int height : {300, 340}) {
        direct.emplace_back(400, height, QImage::Format_ARGB32_Premultiplied);
        direct.back().fill(Qt::white);
        QPainter painter(&direct.back());
        painter.setTransform(world);
        view.paint(nullptr, painter, QSizeF(direct.back().size()));
    }
    QPicture picture;
    {
        QPainter recorder(&picture);
        recorder.setTransform(world);
        // One recording, made at the larger size, serves as the reference for both images; the
        // smaller one simply clips it.
        view.paint(nullptr, recorder, QSizeF(400, 340));
    }
    for (const QImage& shown : direct) {
        SCOPED_TRACE(testing::Message() << "height " << shown.height());
        QImage replayed(shown.size(), QImage::Format_ARGB32_Premultiplied);
        replayed.fill(Qt::white);
        {
            QPainter painter(&replayed);
            picture.play(&painter);
        }
        EXPECT_EQ(largestDifference(shown, replayed), 0);
    }
}

// The fan on the screen holds the very numbers QTransform gives for the fan in model
// coordinates, under every kind of scene matrix (the fill and the outline are drawn from it).
TEST(MeasurementGenerator, AFanOnTheScreenIsItsModelMappedByTheSceneMatrix) {
    // As with every QTransform, the last call acts first: the points are mirrored and scaled, then
    // rotated, then moved.
    QTransform turned;
    turned.translate(200.5, 150.25);
    turned.rotate(33);
    turned.scale(0.37, -0.37);
    // One matrix for each kind QTransform tells apart: a pure move, a scale, a rotation, and a
    // projection through its small third-column entries. A shortcut written for one kind has to
    // agree with the general mapping in all four.
    const QTransform matrices[] = {QTransform::fromTranslate(200.5, 150.25), QTransform(0.37, 0, 0, -0.37, 200.5, 150.25),
                                   turned, QTransform(0.4, 0.01, 0.0002, 0.03, -0.4, 0.0001, 200, 150, 1)};
    auto model = std::make_shared<FillPolygonModel>(std::make_shared<const std::vector<QPointF>>(jaggedTrace()),
                                                    PaintSupport::makeFill(QColor(0x69, 0xF0, 0xAE, 120)),
                                                    PaintSupport::makeStroke(QColor(0x1B, 0x5E, 0x20), 1));
    // An origin away from zero makes the model polygon differ from the raw trace, so a mapping
    // that forgot the offset would fail.
    model->origin = QPointF(3.25, -1.5);
    PolygonView view(std::make_shared<PolygonView::Service>(std::shared_ptr<AbstPolygonModel>(model)));
    for (const QTransform& matrix : matrices) {
        SCOPED_TRACE(testing::Message() << "matrix type " << matrix.type());
        // Marks the model as changed, so that the same view works out its screen polygon anew for
        // each matrix.
        model->dirty = true;
        view.transform(nullptr, matrix);
        const QPolygonF expected = matrix.map(PolygonView::modelPolygon(*model));
        ASSERT_EQ(view.screenPolygon().size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // Compared for equality and not for nearness: the points must come from the same
            // arithmetic as QTransform::map(), not merely lie close by.
            ASSERT_EQ(view.screenPolygon()[i].x(), expected[i].x()) << "point " << i;
            ASSERT_EQ(view.screenPolygon()[i].y(), expected[i].y()) << "point " << i;
        }
    }
}

// Upright on a pixel device the squares are filled as rectangles of whole pixels: they must be
// the pixels an unsmoothed fill of the squares as one path colours, once each, also where the
// sides fall on pixel centres or just beside them (the fill's coordinates are rounded to 1/64
// of a pixel), squares overlap, the view mirrors or the painter is moved by a part of a pixel.
TEST(MeasurementGenerator, UprightDotsColourThePixelsOfTheirSquaresFilledAsAPath) {
    // 40 columns 3 units apart in 10 rows 2.5 units apart. i / 40 is an integer division and gives
    // the row, so point 41 lies at (3, 2.5) plus the shift.
    const auto grid = [](double shift) {
        std::vector<QPointF> points;
        for (int i = 0; i < 400; ++i) points.emplace_back(i % 40 * 3.0 + shift, i / 40 * 2.5 + shift);
        return points;
    };
    // Two matrices take part: matrix goes into the view's transform(), world is set on the
    // painter. In the first case the point (0, 0) lands on (120, 80), and a half side of 0.5 puts
    // its sides at 119.5 and 120.5, exactly on pixel centres, where the rounding of the fill
    // decides.
    const struct {
        const char* what;
        std::vector<QPointF> points;
        double dotSize;
        QTransform matrix;
        QTransform world;
    } cases[] = {
        {"sides on pixel centres", grid(0), 0.5, QTransform::fromTranslate(120, 80), QTransform()},
        {"sides 1/200 of a pixel short of the centres", grid(0.005), 0.5, QTransform::fromTranslate(120, 80),
         QTransform()},
        {"sides 1/100 of a pixel past the centres", grid(-0.01), 0.51, QTransform::fromTranslate(120, 80), QTransform()},
        {"overlapping squares, mirrored", grid(0.3), 2.2, QTransform(-1, 0, 0, 1, 260, 80), QTransform()},
        {"squares smaller than a pixel, zoomed", grid(0.1), 0.2, QTransform::fromTranslate(10, 10),
         QTransform(2.5, 0, 0, 2.5, -0.37, 3.21)},
        {"a scan's dots, flipped upside down", jaggedTrace(), 1.5, QTransform(1, 0, 0, -1, 200, 150),
         QTransform(3, 0, 0, 3, -300.25, -200.5)},
    };
    // Alpha 200 keeps the colour translucent, so a pixel painted twice where squares overlap
    // stands out.
    const QColor colour(0xE0, 0x40, 0xFB, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = std::make_shared<PointCloudModel>(PaintSupport::makeFill(colour));
        model->setPoints(std::make_shared<const std::vector<QPointF>>(c.points));
        model->dotSize = c.dotSize;
        PointCloudView view(std::make_shared<PointCloudView::Service>(model));
        view.transform(nullptr, c.matrix);
        QImage direct(400, 300, QImage::Format_ARGB32_Premultiplied);
        direct.fill(Qt::white);
        {
            QPainter painter(&direct);
            painter.setTransform(c.world);
            view.paint(nullptr, painter, QSizeF(direct.size()));
        }
        QImage filled(direct.size(), QImage::Format_ARGB32_Premultiplied);
        filled.fill(Qt::white);
        {
            QPainterPath squares;
            // With winding fill an overlap of two squares is still inside. The path's default
            // odd-even rule would leave a hole there and make the reference itself wrong.
            squares.setFillRule(Qt::WindingFill);
            for (const QPointF& p : c.points) {
                // The dot size is half the side: the reference square runs from p - h to p + h.
                const double h = c.dotSize;
                // Each square is mapped by the view's matrix before it joins the path, and the
                // painter's world matrix is applied on top, in the same order as for the view.
                squares.addPolygon(c.matrix.map(QPolygonF(QRectF(p.x() - h, p.y() - h, 2 * h, 2 * h))));
                squares.closeSubpath();
            }
            QPainter painter(&filled);
            painter.setTransform(c.world);
            // No antialiasing hint is set on this painter, so the reference is the unsmoothed fill
            // that the dots are held against.
            painter.fillPath(squares, colour);
        }
        EXPECT_EQ(largestDifference(direct, filled), 0);
        // Squares smaller than a pixel could vanish from both images alike, so the picture must
        // also differ from plain white.
        QImage blank(direct.size(), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::white);
        EXPECT_NE(largestDifference(direct, blank), 0) << "the squares are painted";
    }
}

TEST(MeasurementGenerator, NoPositiveMaximumRangeDrawsNothing) {
    // The information holds a maximum range of 0 and nothing else. The canvas must still lay out
    // and paint, with no objects at all in its measurement layer.
    Rig rig(multiCanvasInformation({{"max_range", "0"}}));
    rig.show(0);
    EXPECT_TRUE(rig.controller->measurementPaintControllerOf(0)->items().empty());
}

// ---- Controller routing and display settings -----------------------------------------------

TEST(MultiCanvasController, ScansGoToTheCanvasShowingTheirLayer) {
    Rig rig;
    // Three canvases for layers 0 to 2. With sub-plots each canvas shows the layer of its own
    // index; without them only canvas 0 is in use, and it shows the displayed layer.
    rig.controller->growTo(3);
    for (int i = 0; i < 3; ++i) rig.show(i, {300, 300});
    const std::vector<int> scan(10, 1000);
    rig.controller->setMeasurementSource(1, scan, scan);  // sub-plots off: canvas 0 shows layer 0
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(points(rig.generator(i), MeasurementViewKind::range).empty()) << i;
    // An index past the last canvas is dropped without a trace, and no other canvas takes the scan
    // in its place.
    rig.controller->setMeasurementSource(7, scan, scan);  // no such layer
    rig.controller->visibleSubPlot(true);
    rig.controller->setMeasurementSource(1, scan, scan);
    EXPECT_EQ(points(rig.generator(1), MeasurementViewKind::range).size(), 10u);
    EXPECT_TRUE(points(rig.generator(0), MeasurementViewKind::range).empty());

    // Switching off the range display acts on the next scan handed over: its distances are left
    // out, while the intensities still arrive.
    rig.controller->setDisplayRange(false);
    rig.controller->setMeasurementSource(1, scan, scan);
    EXPECT_TRUE(points(rig.generator(1), MeasurementViewKind::range).empty());
    EXPECT_EQ(points(rig.generator(1), MeasurementViewKind::intensity).size(), 10u);

    // The repaint after a scan goes to the canvas that took it, and only to it.
    const auto pending = [&] {
        std::vector<std::size_t> counts;
        for (const auto& c : rig.controller->canvases()) counts.push_back(c->pendingCount());
        return counts;
    };
    // Empties what the steps above have queued, so that the counts below start from zero.
    for (const auto& c : rig.controller->canvases()) c->flush();
    rig.controller->repaintMeasurementOf(1);
    EXPECT_EQ(pending(), (std::vector<std::size_t>{0, 1, 0}));
    rig.controller->repaintMeasurementOf(7);
    // Nothing has been flushed since the last check, so the 1 is still the request from before;
    // the index 7 added none.
    EXPECT_EQ(pending(), (std::vector<std::size_t>{0, 1, 0}));
    for (const auto& c : rig.controller->canvases()) c->flush();
    rig.controller->visibleSubPlot(false);
    rig.controller->repaintMeasurementOf(1);
    // The zeros also show that switching the sub-plots off queued nothing by itself.
    EXPECT_EQ(pending(), (std::vector<std::size_t>{0, 0, 0})) << "without sub-plots only the displayed layer is drawn";
    rig.controller->repaintMeasurementOf(0);
    EXPECT_EQ(pending(), (std::vector<std::size_t>{1, 0, 0}));
}

TEST(MultiCanvasController, GrowingAndShrinkingKeepsTheFirstCanvas) {
    Rig rig;
    // Rotation and mirroring are set while only one canvas exists, so the canvases added later
    // must take over the current view instead of starting from the defaults.
    rig.controller->setRotRad(1.0);
    rig.controller->flip();
    // A copy of the pointer, so it can still be compared after the list of canvases has grown and
    // shrunk.
    const auto first = rig.controller->canvases().front();
    rig.controller->growTo(3);
    ASSERT_EQ(rig.controller->canvasCount(), 3);
    EXPECT_NEAR(rig.controller->canvases()[2]->canvasState()->rotation(), 1.0, 1e-12);
    EXPECT_TRUE(rig.controller->canvases()[2]->canvasState()->isFlip());
    // Names are shown only while several canvases stand side by side; back at a single canvas the
    // first one loses its name again.
    EXPECT_TRUE(first->canvasState()->showName);
    // Asking for zero canvases leaves one: the first is never removed, and the widget on it stays
    // valid.
    rig.controller->shrinkTo(0);
    ASSERT_EQ(rig.controller->canvasCount(), 1);
    EXPECT_EQ(rig.controller->canvases().front(), first);
    EXPECT_FALSE(first->canvasState()->showName);
}

TEST(MultiCanvasController, SettersIgnoreInvalidValuesAndOutOfRangeIndices) {
    Rig rig;
    int told = 0;
    // The subscription is kept in a variable so that the listener stays registered for the whole
    // test.
    auto sub = rig.controller->listen([&] { ++told; });
    rig.controller->setGrouping(0);
    rig.controller->setGrouping(-3);
    // Neither 0 nor -3 replaces the default grouping of 1, and neither tells the listeners. A
    // grouping of zero would turn up as a divisor when steps are worked out.
    EXPECT_EQ(rig.controller->grouping(), 1);
    EXPECT_EQ(told, 0);
    // Setting the value already in force counts as no change and causes no notification.
    rig.controller->setRotRad(rig.controller->rotRad());
    EXPECT_EQ(told, 0);
    // Only one canvas exists, so index 5 points at none. Every question about the displayed canvas
    // must then get a neutral answer: a scale of 1, a centre at the origin, no transform
    // controller and no paths.
    rig.controller->displayedCanvasIndex().set(5);
    EXPECT_EQ(rig.controller->mmPerPx(), 1);
    EXPECT_EQ(rig.controller->canvasCenter(5), QPointF(0, 0));
    EXPECT_EQ(rig.controller->transformController(), nullptr);
    EXPECT_TRUE(rig.controller->currentPaths().empty());
    rig.controller->setMeasurementSource(0, {1}, {1});  // displayed canvas missing: nothing
}

TEST(MultiCanvasController, HostsTheCanvasStateAndRepaintChannels) {
    Rig rig;
    // Each client is connected once and from then on follows the controller: rotation and
    // mirroring set afterwards show up in the state client without a further call.
    CanvasStateClient state;
    RepaintClient repaint;
    rig.controller->connectClient(state);
    rig.controller->connectClient(repaint);
    rig.controller->setRotRad(0.5);
    rig.controller->flip();
    EXPECT_NEAR(state.rotRad(), 0.5, 1e-12);
    EXPECT_TRUE(state.isFlip());
    ASSERT_TRUE(repaint.isBound());
    repaint.repaintArea(true);
    // A request made through the repaint client ends in the queue of the canvas, where it waits
    // because the timer never fires.
    EXPECT_GE(rig.controller->canvases().front()->pendingCount(), 1u);
}

TEST(MultiCanvasController, DataTableShowsOneRowPerDataPointWithErrorsInRed) {
    Rig rig;
    // With two steps to a data point, row n is labelled with step 2n, so the third row reads "4".
    rig.controller->setGrouping(2);
    // The arguments are intensities, maximum range and distances; in the table the distance stands
    // in column 0 and the intensity in column 1.
    rig.controller->updateDataTable({10, 20, 30}, 30000, {29999, 30000, 30001});
    auto& table = rig.controller->dataTableController();
    ASSERT_EQ(table.rowCount(), 3);
    // Reads the rows anew at each call, so the same helper still works after the table has been
    // filled again.
    auto cell = [&](int row, int column) {
        return std::static_pointer_cast<const DataTableCell>(table.rows()[row].cell(column));
    };
    EXPECT_EQ(table.rows()[2].label(), "4");
    // The table's limit is strict: only a distance above the maximum turns red, whereas the drawn
    // trace already treats the maximum itself as an error.
    EXPECT_EQ(cell(1, 0)->color(), QColor(Qt::black)) << "equal to the maximum range";
    EXPECT_EQ(cell(2, 0)->color(), QColor(Qt::red));
    EXPECT_EQ(cell(2, 1)->text(), "30");
    // Takes effect with the next update: the rows then hold the distance cell alone, and the empty
    // intensity list does no harm.
    rig.controller->setDistanceOnly(true);
    rig.controller->updateDataTable({}, 30000, {5, 6, 7});
    EXPECT_EQ(table.rows()[0].cellCount(), 1);
    // An empty scan keeps the three rows and blanks their texts, so the table does not collapse
    // between scans.
    rig.controller->updateDataTable({}, 30000, {});
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(cell(0, 0)->text(), "");
}

TEST(ResizableRowController, LayoutAndDragFollowTheMinimumPaneWidths) {
    int starts = 0, ends = 0;
    ResizableRowController row([&] { ++ends; }, [&] { ++starts; });
    // Without a chosen split the left pane gets the row less 216: 200 for the right pane and 16
    // between the two, so 1000 gives 784.
    EXPECT_EQ(row.layoutLeftWidth(1000), 784);
    row.setLeftWidth(600);
    // 600 - 500 would leave 100, and the drag stops at the minimum of 200 for the left pane.
    row.dragUpdate(-500, 1000);
    EXPECT_EQ(*row.leftWidth(), 200);
    // From 200, a drag of 700 would reach 900, which the right pane's share limits to 784.
    row.dragUpdate(700, 1000);
    EXPECT_EQ(*row.leftWidth(), 784);
    // A width set directly is not limited at once; the layout finds just 50 px left for the right
    // pane and uses the default split instead.
    row.setLeftWidth(950);
    EXPECT_EQ(row.layoutLeftWidth(1000), 784) << "less than 100 px on the right";
    // Each callback has run exactly once at the end, so the dragUpdate() calls above triggered
    // neither of them.
    row.dragStart();
    row.dragEnd();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
}

// A split nobody chose follows the row, so that a layout at a passing size (a page on its way
// out) does not stay; one the user dragged stays while it fits.
TEST(ResizableRowController, AnUnchosenSplitFollowsTheRowAndADraggedOneStays) {
    // Both callbacks may be null; dragging then simply reports to nobody.
    ResizableRowController row(nullptr, nullptr);
    // 600 - 216 = 384, and the next call with 1000 gives 784 again: the width worked out for one
    // layout is not remembered as a choice.
    EXPECT_EQ(row.layoutLeftWidth(600), 384);
    EXPECT_EQ(row.layoutLeftWidth(1000), 784);
    EXPECT_EQ(row.layoutLeftWidth(1000, 300), 684) << "a right pane asking for 300 px";
    // The drag starts from the split last laid out, 684, and turns it into a chosen one of 584.
    row.dragUpdate(-100, 1000);
    EXPECT_EQ(*row.leftWidth(), 584);
    EXPECT_EQ(row.layoutLeftWidth(1200), 584);
    // A chosen split holds even when the right pane asks for 300 px, since 1200 - 584 leaves it
    // more than that.
    EXPECT_EQ(row.layoutLeftWidth(1200, 300), 584);
    EXPECT_EQ(row.layoutLeftWidth(650), 434) << "less than 100 px on the right: the default again";
    // Once the chosen split has failed to fit, it is forgotten: 584 would fit a row of 1000 again,
    // yet the default of 784 is used.
    EXPECT_EQ(row.layoutLeftWidth(1000), 784);
}

// ---- Paints and paths ----------------------------------------------------------------------

TEST(PainterUtility, RegionEdgesTakeTheOutputColourAndKeepTheirScreenWidth) {
    const MeasurementCanvasProvider provider(CanvasColors{}, MeasurementWaveColors{}, OutputColors{}, RegionEditColors{});
    // The colour index is region + 5 - count, so the highest region always takes the last of the
    // five colours. With 3 regions, region 0 gets 0 + 5 - 3 = 2 and region 2 gets 4; with 5
    // regions, region 0 gets 0.
    EXPECT_EQ(PainterUtility::regionEdgePaint(provider, 3, 0, 1).color.rgb(), provider.outputPaint(2).color.rgb());
    EXPECT_EQ(PainterUtility::regionEdgePaint(provider, 3, 2, 1).color.rgb(), provider.outputPaint(4).color.rgb());
    EXPECT_EQ(PainterUtility::regionEdgePaint(provider, 5, 0, 1).color.rgb(), provider.outputPaint(0).color.rgb());
    // The width is 2 divided by the zoom, so an edge looks equally thick at any zoom: 0.5 at zoom
    // 4. A zoom of 0 gives the plain 2 and no division by zero.
    EXPECT_EQ(PainterUtility::regionEdgePaint(provider, 3, 0, 0).width, 2);
    EXPECT_EQ(PainterUtility::regionEdgePaint(provider, 3, 0, 4).width, 0.5);
    // The name "Line" selects DrawMode::polygon and not DrawMode::line, so names and enumerators
    // must not be matched by their spelling.
    EXPECT_EQ(DrawModeName::fromName("Line"), DrawMode::polygon);
    EXPECT_EQ(DrawModeName::fromName("dot"), DrawMode::dot);
}

TEST(DrawablePath, DetectableAreaAndTeachingArea) {
    // 270 degrees: everything but the quarter behind the sensor (y down: behind is +y).
    const auto wide = DrawablePath::maxArea(*standardInformation());
    EXPECT_TRUE(wide.contains(QPointF(0, -10000)));
    // This point lies about 6 degrees behind the sensor's side. The 270 degree field reaches 45
    // degrees behind it and holds the point; the 180 degree field below ends at the side and does
    // not.
    EXPECT_TRUE(wide.contains(QPointF(10000, 1000)));
    EXPECT_FALSE(wide.contains(QPointF(0, 10000)));
    const auto half =
        DrawablePath::maxArea(*multiCanvasInformation({{"field_of_view", "180"}, {"area_max_range", "20000"}}));
    EXPECT_TRUE(half.contains(QPointF(0, -10000)));
    EXPECT_FALSE(half.contains(QPointF(10000, 1000)));
    const auto ring =
        DrawablePath::maxArea(*multiCanvasInformation({{"min_range", "500"}, {"area_max_range", "20000"}}));
    // The minimum range cuts a hole around the sensor, and 100 mm lies inside the 500 mm hole.
    EXPECT_FALSE(ring.contains(QPointF(0, -100)));
    // Four equal points enclose nothing and must give an empty path, not a degenerate one that
    // still counts as a shape.
    EXPECT_TRUE(DrawablePath::teachingArea({{0, 0}, {0, 0}, {0, 0}, {0, 0}}).isEmpty());
    EXPECT_FALSE(DrawablePath::teachingArea({{0, 0}, {100, 0}, {0, 100}}).isEmpty());
}

// ---- Region objects -------------------------------------------------------------------------

struct RegionCase {
    const char* name;
    std::vector<qor::RegionPtr> regions;
};

// The monitor draws each region as the field that is written to the sensor: a sensor point on a
// grid is drawn exactly when the step nearest its direction holds its distance between the
// written near and far (points within 2 mm + 0.1 % of either are left out).
TEST(MonitorRegions, EveryShapeIsDrawnAsTheFieldThatIsWritten) {
    using namespace qor;
    const RegionRecord plain(0);
    // The shift is given in the sensor's axes: shiftX runs forward and shiftY to the left, so
    // (3000, -2000) moves the origin to x = 2000, y = 3000.
    const RegionRecord shifted({.id = 0, .shiftX = 3000, .shiftY = -2000});  // origin (2000, 3000)
    // The corners are the same for either base, so the plain and the detached rectangle differ by
    // nothing but the shift.
    auto rect = [](const RegionRecord& base) {
        return std::make_shared<RegionRectRecord>(base, IntPoint{-1000, 1000}, IntPoint{1000, 4000});
    };
    // A straight, fan or ratio region takes its shape from the region before it, which is why
    // those cases start with a rectangle. Each region is checked against its own written ranges,
    // the first one included.
    const RegionCase cases[] = {
        {"polygon", {std::make_shared<RegionPolygonRecord>(plain, std::vector<IntPoint>{{-1000, 1000}, {1000, 1000}, {0, 5000}})}},
        {"rectangle", {rect(plain)}},
        {"arc", {std::make_shared<RegionArcRecord>(plain, 3000, 45, 135)}},
        {"detached rectangle", {rect(shifted)}},
        {"straight after a rectangle", {rect(plain), std::make_shared<RegionStraightRecord>(RegionRecord(1), 1000)}},
        {"fan after a rectangle", {rect(plain), std::make_shared<RegionFanRecord>(RegionRecord(1), 1000)}},
        {"ratio after a rectangle", {rect(plain), std::make_shared<RegionRatioRecord>(RegionRecord(1), 1500)}},
        {"straight after a detached rectangle", {rect(shifted), std::make_shared<RegionStraightRecord>(RegionRecord(1), 1000)}},
        {"shifted fan after a rectangle",
         {rect(plain), std::make_shared<RegionFanRecord>(RegionRecord({.id = 1, .shiftX = 500, .shiftY = 800}), 1000)}},
    };
    // Collects the first region's path of each case, in the order of the cases, for the comparison
    // after the loop.
    std::vector<QPainterPath> drawnRegion0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        const qor::LayerRecord layer(0, c.regions);
        // Has to be in place before show(), because showing the canvas already builds the region
        // objects from it.
        rig.controller->environment().originalLayer = [&](int, int) { return std::optional<qor::LayerRecord>(layer); };
        rig.show(0);
        const auto& items = rig.controller->areaPaintControllerOf(0)->items();
        ASSERT_EQ(items.size(), 1u);
        auto* merged = dynamic_cast<MergedRegionView*>(items[0].get());
        ASSERT_NE(merged, nullptr);
        const auto& members = merged->groupService()->members();
        ASSERT_EQ(members.size(), c.regions.size());
        EXPECT_EQ(rig.controller->currentPaths().size(), c.regions.size());
        // One list per region with a (near, far) pair for each step. This is the reference: the
        // drawn path is judged against it and not against the ideal shape.
        const auto written = AreaLayerRanges::ranges(*rig.info, layer);
        ASSERT_EQ(written.size(), members.size());
        const qor::StepRangeGeometry geometry(*rig.info);
        const double stepDegrees = 360.0 / geometry.totalSteps();
        for (std::size_t r = 0; r < members.size(); ++r) {
            const auto& raw = members[r]->model()->rawPath();
            int mismatches = 0;
            int inside = 0;
            // The odd starting values keep the grid off both axes: x passes from -113 to 137 and y
            // from -52 to 198. No sample sits on the origin, where a direction would have no
            // meaning.
            for (double x = -19863; x < 20000; x += 250) {
                for (double y = -9802; y < 20000; y += 250) {
                    const double distance = std::hypot(x, y);
                    double degrees = std::atan2(y, x) * 180 / std::numbers::pi;
                    // atan2 gives -180 to 180 degrees, while the steps count upwards from the
                    // field's start at -45. A point at -170 degrees becomes 190, which is step
                    // (190 + 45) / 0.125 = 1880. The allowance of one step keeps points just
                    // before the start from being sent round to the far end.
                    if (degrees < geometry.frontOffsetDegrees() - stepDegrees) degrees += 360;
                    const int k = static_cast<int>(std::lround((degrees - geometry.frontOffsetDegrees()) / stepDegrees));
                    // Directions behind the sensor fall outside the list and count as (0, 0), the
                    // pair of a step that holds nothing. The drawn path must be empty there too.
                    const qor::RangePair pair = k >= 0 && k < static_cast<int>(written[r].size())
                                                    ? written[r][static_cast<std::size_t>(k)]
                                                    : qor::RangePair{0, 0};
                    // The margin grows with the distance, to 12 mm at 10 m. Closer than that to a
                    // limit, the outline drawn between two steps and the limit of the nearest step
                    // may rightly disagree.
                    const double tolerance = 2 + 0.001 * distance;
                    if (pair.second > 0 && (std::abs(distance - pair.first) < tolerance ||
                                            std::abs(distance - pair.second) < tolerance)) {
                        continue;
                    }
                    // A far of 0 marks an unused step, so it is tested first; otherwise a limit of
                    // zero would be taken for a range.
                    const bool held = pair.second > 0 && distance > pair.first && distance < pair.second;
                    inside += held ? 1 : 0;
                    // Region paths are drawn in the canvas's downward frame.
                    if (held != raw.contains(QPointF(x, -y))) ++mismatches;
                }
            }
            EXPECT_EQ(mismatches, 0) << "region " << r;
            // Without at least one sample inside, a region that was neither written nor drawn
            // would pass with no mismatch.
            EXPECT_GT(inside, 0) << "region " << r;
        }
        EXPECT_FALSE(members.front()->model()->rawPath().isEmpty());
        drawnRegion0.push_back(members.front()->model()->rawPath());
    }
    // The detached rectangle is not drawn where the plain one is.
    EXPECT_NE(drawnRegion0[1], drawnRegion0[3]);
}

TEST(MonitorRegions, OverlapShowsOnlyTheLaterFillAndObjectsAreKeptUntilTheAreaChanges) {
    using namespace qor;
    Rig rig;
    const qor::LayerRecord layer(0, std::vector<RegionPtr>{
        std::make_shared<RegionRectRecord>(RegionRecord(0), IntPoint{-3000, 1000}, IntPoint{1000, 5000}),
        std::make_shared<RegionRectRecord>(RegionRecord(1), IntPoint{-1000, 2000}, IntPoint{3000, 6000})});
    int builds = 0;
    rig.controller->environment().originalLayer = [&](int, int) {
        ++builds;
        return std::optional<qor::LayerRecord>(layer);
    };
    auto& canvas = rig.show(0);
    auto& area = *rig.controller->areaPaintControllerOf(0);
    // A copy that keeps the first objects alive, so the later pointer comparisons cannot be fooled
    // by a new object at a freed address.
    const auto first = area.items();
    ASSERT_EQ(first.size(), 1u);
    auto* merged = static_cast<MergedRegionView*>(first[0].get());
    // Takes region paths, in millimetres with y downwards, to the scene in which the fill paths
    // lie.
    const QTransform scene = canvas.controller()->canvasState()->sceneTransMat();
    // 3000 mm ahead on the centre line, which lies in both rectangles; the next point is 2500 mm
    // to the left and only 1500 mm ahead, where only the first rectangle reaches.
    const QPointF overlap = scene.map(QPointF(0, -3000));
    const QPointF onlyFirst = scene.map(QPointF(-2500, -1500));
    EXPECT_FALSE(merged->fillPaths()[0].contains(overlap));
    EXPECT_TRUE(merged->fillPaths()[1].contains(overlap));
    EXPECT_TRUE(merged->fillPaths()[0].contains(onlyFirst));

    rig.controller->repaintArea(false);
    rig.flush();
    EXPECT_EQ(area.items()[0], first[0]) << "same area, layer and region count: objects kept";
    // Another area id makes the objects stale even though the environment answers with the same
    // layer, so new ones have to be built.
    rig.controller->setCurrentAreaId(2);
    rig.flush();
    EXPECT_NE(area.items()[0], first[0]);
    EXPECT_EQ(canvas.controller()->canvasState()->currentAreaId(), 2);
}

TEST(MonitorRegions, RegionsRepaintedFromTheKeptDrawingLookLikeTheShapesAndFollowPaintChanges) {
    using namespace qor;
    Rig rig;
    const qor::LayerRecord layer(0, std::vector<RegionPtr>{
        std::make_shared<RegionRectRecord>(RegionRecord(0), IntPoint{-3000, 1000}, IntPoint{1000, 5000}),
        std::make_shared<RegionRectRecord>(RegionRecord(1), IntPoint{-1000, 2000}, IntPoint{3000, 6000})});
    MergedRegionView* merged = &rig.showRegions(layer);
    ASSERT_EQ(merged->screenPaths().size(), 2u);
    const QSize size(800, 600);
    // A picture is no pixel device: played back, it shows the shapes drawn one by one.
    auto drawn = [&](bool asShapes) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(250, 250, 250));
        if (asShapes) {
            QPicture picture;
            {
                QPainter recorder(&picture);
                merged->paint(nullptr, recorder, QSizeF(size));
            }
            QPainter painter(&image);
            picture.play(&painter);
        } else {
            QPainter painter(&image);
            merged->paint(nullptr, painter, QSizeF(size));
        }
        return image;
    };
    // This local helper hides the file's function of the same name; it leaves out the size check,
    // as every image here has the same size.
    auto largestDifference = [](const QImage& a, const QImage& b) {
        int largest = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            }
        }
        return largest;
    };
    // 5 pixels in from the upper left corner of the first region. The second region begins further
    // right and overlaps only the opposite part, so this pixel shows the first fill alone.
    const QPoint onlyFirst = merged->fillPaths()[0].boundingRect().topLeft().toPoint() + QPoint(5, 5);
    ASSERT_TRUE(merged->fillPaths()[0].contains(onlyFirst));

    // Drawing through the picture draws the shapes themselves: each check below first paints
    // once more on an image so that the next paint can come from the kept drawing.
    const QImage first = drawn(false);
    const QImage again = drawn(false);
    EXPECT_EQ(first, again);
    // Blending on a kept image and then onto the ground rounds once more than painting directly,
    // so a difference of up to 2 per channel is accepted.
    EXPECT_LE(largestDifference(again, drawn(true)), 2);
    EXPECT_NE(first.pixel(onlyFirst), qRgb(250, 250, 250)) << "the fill shows";

    // A new fill colour with the same outlines is drawn anew.
    drawn(false);
    // The paint is changed directly in the model, with neither a dirty mark nor a new transform(),
    // so the view has to notice the colour when it paints.
    merged->groupService()->members()[0]->model()->fillPaint.color = QColor(255, 0, 0, 200);
    const QImage recoloured = drawn(false);
    // The new colour has no green, so the green channel must drop by more than 50; a drawing
    // reused by mistake would leave it as it was.
    EXPECT_LT(qGreen(recoloured.pixel(onlyFirst)) + 50, qGreen(first.pixel(onlyFirst)));
    EXPECT_LE(largestDifference(recoloured, drawn(true)), 2);

    // Moved outlines too.
    drawn(false);
    auto& area = *rig.controller->areaPaintControllerOf(0);
    // Asks the generator for the scene matrix again, so that the move below starts exactly from
    // the current placement.
    const QTransform scene =
        area.currentGenerator()->generateTransformMatrix(area.drawingContext(), QSizeF(area.drawingContext()->size()));
    // In Qt's order of products the scene matrix acts first, so the move is 40 and 30 pixels on
    // the screen and not in millimetres.
    merged->transform(nullptr, scene * QTransform::fromTranslate(40, 30));
    const QImage moved = drawn(false);
    EXPECT_NE(moved, recoloured);
    EXPECT_LE(largestDifference(moved, drawn(true)), 2);
}

// The overlap fills are kept from one rebuild to the next where their outlines stayed: after an
// edit of any one member, or a new view transformation, every member fills what a view made
// afresh for the same outlines and transformation fills.
TEST(MonitorRegions, FillsAfterAnEditOrViewChangeAreTheFillsMadeAfresh) {
    const auto outline = [](std::initializer_list<QPointF> points) {
        QPainterPath path;
        path.addPolygon(QPolygonF(points));
        path.closeSubpath();
        return path;
    };
    // Three outlines, each overlapping the others; one of them concave.
    const std::vector<QPainterPath> start = {
        outline({{0, 0}, {600, 0}, {600, 400}, {0, 400}}),
        outline({{300, 100}, {900, 100}, {900, 250}, {500, 250}, {500, 600}, {300, 600}}),
        outline({{200, 300}, {700, 300}, {450, 700}})};
    const QPainterPath moved = outline({{100, 50}, {800, 200}, {650, 650}, {150, 500}});
    // Scales by 2.5 and turns y over, so a new view changes the orientation of the outlines as
    // well as their size.
    const QTransform zoomed(2.5, 0, 0, -2.5, 40, 1900);

    struct Case {
        const char* what;
        int member;  // the member whose outline changes, none for -1
        bool newView;
    };
    const Case cases[] = {{"first member edited", 0, false}, {"middle member edited", 1, false},
                          {"last member edited", 2, false},  {"view zoomed and moved", -1, true},
                          {"nothing changed", -1, false}};
    // Builds the group and runs transform() once, so the returned view has already worked out its
    // fills. For the kept view, these are the fills that a later edit may reuse.
    const auto viewOf = [](const std::vector<QPainterPath>& paths, const QTransform& matrix) {
        MergedRegionGroupService::Members members;
        for (const auto& path : paths) {
            members.push_back(std::make_shared<PassiveRegionService>(
                std::make_shared<RegionModel>(path, canvas::CanvasPaint{}, canvas::CanvasPaint{}),
                PassiveRegionService::Role::preview));
        }
        auto view = std::make_unique<MergedRegionView>(
            std::make_shared<MergedRegionGroupService>(std::move(members), false));
        view->transform(nullptr, matrix);
        return view;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the old outlines in every case; the edit comes after its fills exist, which
        // is the situation under test.
        auto kept = viewOf(start, QTransform());
        std::vector<QPainterPath> now = start;
        if (c.member >= 0) {
            now[static_cast<std::size_t>(c.member)] = moved;
            kept->groupService()->members()[static_cast<std::size_t>(c.member)]->model()->setRawPath(moved);
        }
        const QTransform matrix = c.newView ? zoomed : QTransform();
        // Every member is marked as changed even where its outline stayed. The view must find out
        // by comparing outlines which fills it can keep, and must still arrive at the right ones.
        for (const auto& m : kept->groupService()->members()) m->model()->dirty = true;
        kept->transform(nullptr, matrix);
        // The reference has never seen the old outlines, so it cannot hold anything left over from
        // them.
        const auto fresh = viewOf(now, matrix);
        ASSERT_EQ(kept->fillPaths().size(), 3u);
        ASSERT_EQ(fresh->fillPaths().size(), 3u);
        // Off the grid of the outlines' corners, so that no sample lies on an edge.
        int inside = 0;
        for (double x = -50.37; x < 1000; x += 23.1) {
            for (double y = -50.41; y < 800; y += 19.7) {
                // The samples are chosen in outline coordinates and mapped, so the same places are
                // probed in both views.
                const QPointF p = matrix.map(QPointF(x, y));
                int filling = 0;
                for (std::size_t i = 0; i < 3; ++i) {
                    ASSERT_EQ(kept->fillPaths()[i].contains(p), fresh->fillPaths()[i].contains(p))
                        << "member " << i << " at " << x << ", " << y;
                    filling += kept->fillPaths()[i].contains(p) ? 1 : 0;
                }
                // The members share the ground between them: wherever any outline lies, one member
                // fills and the others leave the place free, so translucent colours never add up.
                ASSERT_LE(filling, 1) << "filled twice at " << x << ", " << y;
                inside += filling;
            }
        }
        EXPECT_GT(inside, 0);
        // Where all three lie, only the last fills.
        const QPointF overlap = matrix.map(QPointF(450, 350));
        EXPECT_TRUE(kept->fillPaths()[2].contains(overlap));
        EXPECT_FALSE(kept->fillPaths()[0].contains(overlap) || kept->fillPaths()[1].contains(overlap));
    }
}

// Regions drawn from their per-step ranges are cut step by step: on every step each range is
// filled by the last region that holds it and by no other, an earlier range split by a later one
// keeps both of its parts, and an edit of any member leaves the fills a view made afresh would make.
TEST(MonitorRegions, RangesOfAStepAreFilledByTheLastRegionHoldingThem) {
    const qor::StepRangeGeometry geometry(*standardInformation());
    const int n = geometry.entryCount();
    ASSERT_GT(n, 400);
    // (first step, last step, near, far) of each region's ranges; (0, 0) elsewhere.
    const auto ranges = [n](std::initializer_list<std::array<int, 4>> runs) {
        qor::RangeList list(static_cast<std::size_t>(n));
        for (const auto& [from, to, near, far] : runs) {
            for (int k = from; k <= to; ++k) list[static_cast<std::size_t>(k)] = qor::RangePair{near, far};
        }
        return list;
    };
    // At step 200 all three regions meet: 1250 mm belongs to the first, 2250 mm to the second, and
    // 2750 mm to the third, which covers the end of the band. At step 182 the third is absent, so
    // the first fills both sides of the band from 2000 to 3000.
    const std::vector<qor::RangeList> start = {
        ranges({{100, 300, 0, 6000}}),                        // split by the next one on steps 150..250
        ranges({{150, 250, 2000, 3000}, {280, 350, 0, 1500}}), // a band, then a near run
        ranges({{200, 400, 2500, 9000}}),                     // over the band's far part and beyond
    };
    const qor::RangeList edited = ranges({{120, 330, 1000, 4000}});
    const auto viewOf = [&geometry](const std::vector<qor::RangeList>& lists) {
        MergedRegionGroupService::Members members;
        for (const auto& list : lists) {
            // The step source gives the view the ranges behind the path. It has to match the path
            // passed beside it, because the cutting works on the ranges while the outline comes
            // from the path.
            auto source = std::make_shared<const RegionModel::StepSource>(RegionModel::StepSource{geometry, list});
            members.push_back(std::make_shared<PassiveRegionService>(
                std::make_shared<RegionModel>(DrawablePath::stepField(geometry, list), canvas::CanvasPaint{},
                                              canvas::CanvasPaint{}, source),
                PassiveRegionService::Role::preview));
        }
        auto view = std::make_unique<MergedRegionView>(
            std::make_shared<MergedRegionGroupService>(std::move(members), false));
        // The identity matrix leaves the fills in millimetres, so the probe points can be used
        // without mapping.
        view->transform(nullptr, QTransform());
        return view;
    };
    // The point of step k at distance d, on the step's own ray.
    const auto at = [&geometry](int k, double d) {
        const double a = geometry.stepDegrees(k) * std::numbers::pi / 180.0;
        // The sine is negated because region paths run downwards, while angles count upwards from
        // +x.
        return QPointF(d * std::cos(a), -d * std::sin(a));
    };
    const auto expectFills = [&](const MergedRegionView& view, const std::vector<qor::RangeList>& lists) {
        ASSERT_EQ(view.fillPaths().size(), lists.size());
        // The probes lie in the middle of the 500 mm grid that all limits stand on: 250, 750, 1250
        // and so on. None comes closer than 250 mm to a limit, so no edge case blurs the answer.
        for (int k = 50; k < 450; k += 3) {
            for (double d = 250; d < 9800; d += 500) {
                int expected = -1;
                for (std::size_t i = 0; i < lists.size(); ++i) {
                    const qor::RangePair& r = lists[i][static_cast<std::size_t>(k)];
                    // A later region overwrites an earlier one here, so the last holder wins; -1
                    // remains where no region reaches.
                    if (r.second > 0 && d > std::max(r.first, 0) && d < r.second) expected = static_cast<int>(i);
                }
                for (std::size_t i = 0; i < lists.size(); ++i) {
                    // Each member is asked, not only the expected one, so a second member filling
                    // the same place fails as well.
                    ASSERT_EQ(view.fillPaths()[i].contains(at(k, d)), expected == static_cast<int>(i))
                        << "member " << i << ", step " << k << ", " << d << " mm";
                }
            }
        }
    };
    // The fresh view is checked first: a fault in the cutting itself then shows up before the
    // edits are blamed.
    expectFills(*viewOf(start), start);
    for (std::size_t member = 0; member < start.size(); ++member) {
        SCOPED_TRACE(member);
        auto kept = viewOf(start);
        std::vector<qor::RangeList> now = start;
        now[member] = edited;
        auto source = std::make_shared<const RegionModel::StepSource>(RegionModel::StepSource{geometry, edited});
        // Path and step source are replaced together; an old source beside a new path would leave
        // the fills cut by the former ranges.
        kept->groupService()->members()[member]->model()->setRawPath(DrawablePath::stepField(geometry, edited), source);
        for (const auto& m : kept->groupService()->members()) m->model()->dirty = true;
        kept->transform(nullptr, QTransform());
        expectFills(*kept, now);
    }
}

// An outline far larger than the device is cut to the device before its edges are stroked: inside
// the kept rectangle the cut outline holds exactly the points the outline holds.
TEST(MonitorRegions, OutlinesCutToTheDeviceKeepWhatLiesOnIt) {
    QPainterPath outline;
    // The winding rule is part of what must survive the cut: the small triangle lies inside the
    // big outline, and the cut path has to answer for it as the whole one does.
    outline.setFillRule(Qt::WindingFill);
    // A concave outline reaching far beyond the rectangle on every side, and a second one inside it.
    outline.addPolygon(QPolygonF({{-5000, -300}, {7000, -200}, {400, 250}, {6000, 4000}, {-3000, 5000}, {-5000, -300}}));
    outline.closeSubpath();
    outline.addPolygon(QPolygonF({{100, 100}, {300, 120}, {200, 300}, {100, 100}}));
    outline.closeSubpath();
    // Starts 20 units before the origin, as a device with a small margin around it would.
    const QRectF keep(-20, -20, 1000, 700);
    const std::optional<QPainterPath> cut = merged_region_view_detail::polygonsCutTo(outline, keep);
    ASSERT_TRUE(cut.has_value());
    // Equal answers inside the rectangle would also come from an uncut path, so the extent shows
    // that the far corners at -5000 and 7000 are gone.
    EXPECT_LT(cut->controlPointRect().width(), keep.width() + 1);
    for (double x = -19.3; x < 980; x += 7.7) {
        for (double y = -19.1; y < 680; y += 6.9) {
            ASSERT_EQ(cut->contains(QPointF(x, y)), outline.contains(QPointF(x, y))) << x << ", " << y;
        }
    }
    // Only straight edges can be cut this way. A path with a curve gives no result, and the caller
    // has to go on with the whole outline.
    QPainterPath curved;
    curved.moveTo(0, 0);
    curved.cubicTo(100, 0, 100, 100, 0, 100);
    EXPECT_FALSE(merged_region_view_detail::polygonsCutTo(curved, keep).has_value());
}

// A pan draws the regions from the kept drawing moved by the whole pixels of the pan: after a run
// of view moves (whole and part pixels, within and beyond the kept margin, on a device of one and
// of two pixels per logical pixel) the regions look as when drawn afresh for the view.
TEST(MonitorRegions, RegionsAfterAPanLookAsDrawnAfreshForTheView) {
    using namespace qor;
    Rig rig;
    const qor::LayerRecord layer(
        0, std::vector<RegionPtr>{
               std::make_shared<RegionRectRecord>(RegionRecord(0), IntPoint{-3000, 1000}, IntPoint{1000, 5000}),
               std::make_shared<RegionRectRecord>(RegionRecord(1), IntPoint{-1000, 2000}, IntPoint{3000, 6000}),
               std::make_shared<RegionArcRecord>(RegionRecord(2), 4000, 60, 120)});
    MergedRegionView* merged = &rig.showRegions(layer);
    ASSERT_EQ(merged->screenPaths().size(), 3u);
    const QSize size(400, 300);
    // Paints the one shared view onto a new image each time. The image is new, but the drawing
    // kept inside the view lives on from call to call, so the order of the calls matters.
    const auto drawn = [&](double zoom, QPointF shift, qreal ratio) {
        // The image has ratio times as many pixels, while the device pixel ratio keeps the
        // painter's coordinates logical; the same pan is therefore half as fine on the second
        // device.
        QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(250, 250, 250));
        QPainter painter(&image);
        painter.setTransform(QTransform(zoom, 0, 0, zoom, shift.x(), shift.y()));
        merged->paint(nullptr, painter, QSizeF(size));
        return image;
    };
    // The regions are much larger than the view at this zoom.
    const double zoom = 30;
    // Each pan is judged against the one before it: 1 pixel, then 2 and 3, then a quarter and a
    // half, then whole pixels from that uneven place, then a jump of nearly 400. On the device
    // with ratio 2, half a logical pixel is a whole device pixel.
    const QPointF pans[] = {{-11800, -7800},       {-11801, -7800}, {-11803, -7797}, {-11803.25, -7797.5},
                            {-11805.25, -7796.5},  {-12200, -7800}, {-12201, -8120}, {-11640.75, -7650.25},
                            {-11641.75, -7651.25}, {-11400, -7300}, {-11399, -7299}};
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "pixel ratio " << ratio);
        std::vector<QImage> panned;
        // All pans are drawn in one run first, so that each can reuse what the one before it left
        // behind.
        for (const QPointF& pan : pans) panned.push_back(drawn(zoom, pan, ratio));
        QImage blank(size * ratio, QImage::Format_ARGB32_Premultiplied);
        blank.setDevicePixelRatio(ratio);
        blank.fill(QColor(250, 250, 250));
        for (std::size_t i = 0; i < std::size(pans); ++i) {
            SCOPED_TRACE(testing::Message() << "pan to " << pans[i].x() << ", " << pans[i].y());
            drawn(zoom / 2, pans[i], ratio);  // another zoom: the next drawing is made anew
            const QImage afresh = drawn(zoom, pans[i], ratio);
            // No tolerance here: moving the kept drawing by whole pixels must give exactly the
            // pixels of a new drawing, with part pixels handled by drawing anew.
            EXPECT_EQ(largestDifference(panned[i], afresh), 0);
            EXPECT_NE(afresh, blank) << "the regions show";
        }
    }
}

// At a high zoom the region outlines run far beyond the device and are cut to it before they are
// stroked; on the device they look as the whole outlines drawn one by one (a picture keeps them
// whole), straight edges and arcs, whatever part of them the view shows.
TEST(MonitorRegions, OutlinesFarLargerThanTheDeviceLookAsTheWholeOutlines) {
    using namespace qor;
    Rig rig;
    const qor::LayerRecord layer(
        0, std::vector<RegionPtr>{
               std::make_shared<RegionRectRecord>(RegionRecord(0), IntPoint{-3000, 1000}, IntPoint{1000, 5000}),
               std::make_shared<RegionArcRecord>(RegionRecord(1), 4000, 30, 150)});
    MergedRegionView* merged = &rig.showRegions(layer);
    ASSERT_EQ(merged->screenPaths().size(), 2u);
    const QSize size(400, 300);
    const auto image = [&] {
        QImage result(size, QImage::Format_ARGB32_Premultiplied);
        result.fill(QColor(250, 250, 250));
        return result;
    };
    // Taken in scene coordinates, since the views below are painter transforms on top of the
    // scene.
    const QRectF bounds = merged->screenPaths()[0].boundingRect();
    // Views at zoom 100 onto a corner of the rectangle, the middle of its edge, the arc, and the
    // rectangle's inside; and one at zoom 8, where the outlines are still drawn whole.
    const struct {
        double zoom;
        QPointF at;
    } views[] = {{100, bounds.topLeft()}, {100, {bounds.center().x(), bounds.top()}},
                 {100, merged->screenPaths()[1].pointAtPercent(0.3)}, {100, bounds.center()}, {8, bounds.center()}};
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << "zoom " << v.zoom << " at " << v.at.x() << ", " << v.at.y());
        // Puts the chosen point into the middle of the image: at.x() maps to zoom * at.x() + 200 -
        // zoom * at.x() = 200, and the height works in the same way with 150.
        const QTransform world(v.zoom, 0, 0, v.zoom, size.width() / 2.0 - v.zoom * v.at.x(),
                               size.height() / 2.0 - v.zoom * v.at.y());
        QImage direct = image();
        {
            QPainter painter(&direct);
            painter.setTransform(world);
            merged->paint(nullptr, painter, QSizeF(size));
        }
        QPicture picture;
        {
            QPainter recorder(&picture);
            recorder.setTransform(world);
            merged->paint(nullptr, recorder, QSizeF(size));
        }
        QImage whole = image();
        {
            QPainter painter(&whole);
            picture.play(&painter);
        }
        // A difference of 2 per channel is allowed, because smoothed edges are blended in a
        // different order when each outline is drawn by itself.
        EXPECT_LE(largestDifference(direct, whole), 2);
        EXPECT_NE(direct, image()) << "the regions show";
    }
}

// ---- The picture of a canvas ----------------------------------------------------------------

int largestDifference(const QImage& a, const QImage& b) {
    // Larger than any channel difference can be, as those end at 255, so images of unequal size
    // fail every comparison and the loops never read past the smaller one.
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Alpha is not compared; the largest deviation of red, green or blue anywhere in the
            // image decides.
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The layers of a canvas painted one after the other straight onto an image, each object drawn
// as it is.
QImage plainPicture(canvas::MeasurementCanvasController& c, QSize size, QImage::Format format) {
    QImage image(size, format);
    QPainter painter(&image);
    // Painted before the transformation is set, so the ground covers the whole image at any zoom
    // or shift. It must be the view port's own colour, or translucent layers would blend
    // differently.
    painter.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgba(canvas::CanvasViewPort::kSceneBackground));
    painter.setTransform(c.canvasState()->viewPortTransformation().value());
    const QSizeF s(size);
    c.backgroundPaintController()->paint(painter, s);
    // The order of the two layers decides which shows on top where they overlap, so the reference
    // has to follow the same setting as the canvas.
    if (c.canvasState()->areaOnTop) {
        c.measurementPaintController()->paint(painter, s);
        c.areaPaintController()->paint(painter, s);
    } else {
        c.areaPaintController()->paint(painter, s);
        c.measurementPaintController()->paint(painter, s);
    }
    return image;
}

// What the canvas's drawing area paints.
QImage viewPortPicture(canvas::CanvasViewPort& view, QImage::Format format) {
    QImage image(view.size(), format);
    // A new QImage has undefined contents. Black gives any spot the view port fails to paint a
    // fixed colour that differs from the expected ground.
    image.fill(Qt::black);
    QPainter painter(&image);
    view.render(&painter);
    return image;
}

std::vector<int> wavyScan(double phase, int base) {
    // One value per step of a full turn: a slow wave of 3000 with a fast ripple of 40 on it. Base
    // 6000 stays between 2960 and 9040, while base 2500 dips to about -500, so values below zero
    // are drawn as well.
    std::vector<int> values(2880);
    for (int s = 0; s < 2880; ++s) {
        values[static_cast<std::size_t>(s)] =
            base + static_cast<int>(3000 * std::sin(s / 37.0 + phase) + 40 * std::sin(s * 1.7 + phase));
    }
    return values;
}

// The canvas keeps its background and regions between scans and leaves out what lies outside
// the view: what it shows stays what drawing every object does, in every drawing mode, zoom,
// rotation and mirroring, with the regions under or over the scans, and after the scan, the
// regions or the view change.
TEST(CanvasPicture, TheShownPictureIsThePictureOfEveryObjectDrawn) {
    using namespace qor;
    const struct {
        DrawMode mode;
        double zoom;
        double rotationDeg;
        bool flip;
        bool areaOnTop;
        QImage::Format format;
    } cases[] = {
        {DrawMode::polygon, 1, 0, false, false, QImage::Format_ARGB32_Premultiplied},
        {DrawMode::line, 1, 0, false, false, QImage::Format_ARGB32_Premultiplied},
        {DrawMode::dot, 1, 0, false, false, QImage::Format_ARGB32_Premultiplied},
        {DrawMode::polygon, 8, 30, false, false, QImage::Format_RGB32},
        {DrawMode::line, 8, 0, true, true, QImage::Format_ARGB32_Premultiplied},
        {DrawMode::dot, 8, 0, true, false, QImage::Format_RGB32},
        {DrawMode::dot, 8, 75, false, true, QImage::Format_ARGB32_Premultiplied},
        {DrawMode::dot, 100, 0, false, false, QImage::Format_ARGB32_Premultiplied},
        {DrawMode::polygon, 100, 200, true, false, QImage::Format_ARGB32_Premultiplied},
    };
    const LayerRecord first(0, std::vector<RegionPtr>{
        std::make_shared<RegionRectRecord>(RegionRecord(0), IntPoint{-3000, 1000}, IntPoint{1000, 5000}),
        std::make_shared<RegionRectRecord>(RegionRecord(1), IntPoint{-1000, 2000}, IntPoint{3000, 6000}),
        std::make_shared<RegionArcRecord>(RegionRecord(2), 4000, 60, 120)});
    const LayerRecord second(0, std::vector<RegionPtr>{
        std::make_shared<RegionRectRecord>(RegionRecord(0), IntPoint{500, 500}, IntPoint{7000, 3000})});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", zoom " << c.zoom << ", rotation "
                                        << c.rotationDeg << ", flip " << c.flip << ", area on top " << c.areaOnTop);
        Rig rig;
        // Set after the Rig is made, since its constructor resets the paint state.
        MeasurementPaintState::instance().rangeDrawMode = c.mode;
        MeasurementPaintState::instance().intensityDrawMode = c.mode;
        // The environment reads through this pointer, so switching it later changes the sensor's
        // regions without binding a new function.
        const LayerRecord* shown = &first;
        rig.controller->environment().originalLayer = [&](int, int) { return std::optional<LayerRecord>(*shown); };
        auto& widget = rig.show(0, {640, 480});
        auto& view = *widget.viewPort();
        auto& canvas = *rig.controller->canvases()[0];
        auto& state = *canvas.canvasState();
        state.setRotation(c.rotationDeg * std::numbers::pi / 180);
        state.setIsFlip(c.flip);
        state.areaOnTop = c.areaOnTop;
        // Zooms about the scene point (300, 200), which stays in place: 8 * 300 - 7 * 300 = 300.
        // The drawing grows past all sides of the view while its middle remains in sight.
        state.viewPortTransformation().set(
            QTransform(c.zoom, 0, 0, c.zoom, -(c.zoom - 1) * 300, -(c.zoom - 1) * 200));
        rig.controller->repaintAll(true);
        rig.flush();

        // Compares the shown picture with the plain one twice, the second time with nothing
        // changed, and then the scan layer alone with its recording. It runs after every change
        // below, so a picture kept too long fails at the step that should have replaced it.
        const auto check = [&](const char* step) {
            SCOPED_TRACE(step);
            const QImage shownPicture = viewPortPicture(view, c.format);
            // The reference asks the layers to paint directly, past the pictures the canvas keeps
            // between paintings.
            const QImage plain = plainPicture(canvas, view.size(), c.format);
            EXPECT_EQ(largestDifference(shownPicture, plain), 0);
            // Painted again with nothing changed: from what the canvas kept.
            EXPECT_EQ(largestDifference(viewPortPicture(view, c.format), plain), 0);
            // The scans with every object drawn in full: recorded as a picture (no pixel
            // device), which leaves nothing out, and played back.
            const QSizeF size(view.size());
            // The scans are painted on plain white without the background and the regions, so that
            // a difference here can only come from the scan objects.
            const QTransform world = state.viewPortTransformation().value();
            QImage direct(view.size(), c.format);
            QImage replayed(view.size(), c.format);
            direct.fill(Qt::white);
            replayed.fill(Qt::white);
            {
                QPainter painter(&direct);
                painter.setTransform(world);
                canvas.measurementPaintController()->paint(painter, size);
            }
            QPicture picture;
            {
                QPainter recorder(&picture);
                recorder.setTransform(world);
                canvas.measurementPaintController()->paint(recorder, size);
            }
            {
                QPainter painter(&replayed);
                picture.play(&painter);
            }
            EXPECT_EQ(largestDifference(direct, replayed), 0) << "the scans";
        };
        rig.generator().setDataSource(wavyScan(0, 6000), wavyScan(1, 3000));
        rig.controller->repaintMeasurementOf(0);
        rig.flush();
        check("first scan");
        // Both traces change their shape and their level while the regions and the view stay, the
        // case in which the canvas may reuse its background and regions.
        rig.generator().setDataSource(wavyScan(2, 6500), wavyScan(3, 2500));
        rig.controller->repaintMeasurementOf(0);
        rig.flush();
        check("next scan");
        // From three regions to one: after the pointer is switched, the repaint makes the area
        // layer ask for the regions again.
        shown = &second;
        rig.controller->repaintArea(true);
        rig.flush();
        check("other regions");
        // At zoom 8 the fixed point's new coordinates move the drawing by 70 pixels to the left
        // and 70 down. At zoom 1 the factor is 0, and the view stays where it was.
        state.viewPortTransformation().set(
            QTransform(c.zoom, 0, 0, c.zoom, -(c.zoom - 1) * 310, -(c.zoom - 1) * 190));
        rig.flush();
        check("view moved");
    }
}

// ---- Step selection ------------------------------------------------------------------------

TEST(StepSelection, ATapOnTheMonitorCanvasSelectsTheDataPointUnderIt) {
    Rig rig;
    // The table has to be visible and filled: the tap is reported as a row of it, and the ray
    // appears only with a selection there.
    rig.controller->setDataTableVisible(true);
    rig.controller->updateDataTable(std::vector<int>(2880, 100), 30000, std::vector<int>(2880, 8000));
    auto& canvas = rig.show(0);
    // Step 1440 (a quarter turn to the right of the front, at 10 m): sensor (10000, 0).
    const QTransform scene = canvas.controller()->canvasState()->sceneTransMat();
    // Two mappings lead from the sensor to the pixel: the scene matrix first, then the view port's
    // zoom and shift. The mouse event then needs whole pixels, which is why the row below is
    // allowed to be off by one.
    const QPointF target = scene.map(QPointF(10000, 0));
    const QPointF widget = canvas.controller()->canvasState()->viewPortTransformation().value().map(target);
    QTest::mouseClick(canvas.viewPort(), Qt::LeftButton, {}, widget.toPoint());
    QApplication::processEvents();
    const auto tapped = rig.controller->dataTableController().tappedIndex();
    ASSERT_TRUE(tapped.has_value());
    // The tap lies a quarter turn before the front: 90 / 0.125 = 720 steps, and 1080 - 720 = 360.
    // With grouping 1 the row is the step itself.
    EXPECT_NEAR(tapped->row, 360, 1) << "front step 1080 straight ahead, +x is step 360 with the angle counted from +x";
    auto service = rig.generator().selectedStepNumberSetter();
    ASSERT_TRUE(service->selectedStep().has_value());
    // The table and the ray must agree on the same data point, so both are compared with each
    // other and not with a rounded number.
    EXPECT_EQ(*service->selectedStep(), tapped->row);
    rig.flush();
    EXPECT_TRUE(rig.controller->measurementPaintControllerOf(0)->items()[3]->visible()) << "the ray is shown";
}

TEST(StepSelection, AngleToDataPointAndRefusals) {
    // Front (+y) is the middle of the field: 2 * 1080 cells over 270 degrees.
    EXPECT_EQ(SelectedStepService::stepOfTapPoint({0, 1000}, 270, 1080, 1), 1080);
    EXPECT_EQ(SelectedStepService::stepOfTapPoint({0, 1000}, 270, 1080, 4), 270);
    EXPECT_EQ(SelectedStepService::stepOfTapPoint({0, -1000}, 270, 1080, 1), std::nullopt) << "behind the sensor";
    EXPECT_EQ(SelectedStepService::stepOfTapPoint({0, 1000}, 270, 0, 1), std::nullopt) << "no step count";
    // A grouping of zero is refused with an empty result, like the missing step count, because
    // both would end in a division by zero.
    EXPECT_EQ(SelectedStepService::stepOfTapPoint({0, 1000}, 270, 1080, 0), std::nullopt);
}

// ---- Selecting a region in the area editor -------------------------------------------------

TEST(EditorRegions, ATapSelectsTheHighestRegionUnderItAndTheCurrentRegionYieldsOnlyUpwards) {
    Rig rig;
    EditorModePageNotifier page;
    // The page and the canvases each hold a current region id. They start equal here, and every
    // case checks that a selection moves both.
    page.setCurrentRegionId(1);
    rig.controller->setCurrentRegionId(1);
    auto squareModel = [](double x0) {
        QPainterPath p;
        p.addRect(QRectF(x0, -2000, 2000, 2000));  // canvas frame, y down
        return std::make_shared<RegionModel>(p, canvas::CanvasPaint{}, canvas::CanvasPaint{});
    };
    // Regions 0, 1, 2 side by side, each overlapping the next by 1000.
    auto r0 = std::make_shared<HitTestRegionService>(squareModel(0), 0, rig.controller.get(), &page, rig.provider, 3);
    auto r2 = std::make_shared<HitTestRegionService>(squareModel(2000), 2, rig.controller.get(), &page, rig.provider, 3);
    // The group leaves out the current region, which stands above it as an object of its own.
    auto merged = std::make_shared<EditorMergedRegionGroupService>(RegionGroupService::Members{r0, r2});
    // The callback lets the current region ask the group which region lies under a point. Only a
    // higher one makes it give up the press, so the group has to exist before this service.
    auto current = std::make_shared<EditorSelectRegionService>(
        squareModel(1000), [merged](QPointF p, canvas::ButtonKind b) { return merged->tappedRegionId(p, b); }, 1);
    // The dispatcher offers a press to the top-most object first: the current region, then the group.
    auto press = [&](QPointF p, canvas::ButtonKind button) -> canvas::AbstViewItemService::Ptr {
        for (const canvas::AbstViewItemService::Ptr& s : {canvas::AbstViewItemService::Ptr(current),
                                                          canvas::AbstViewItemService::Ptr(merged)}) {
            if (!s->isTappable() || !s->isTapEnabled()) continue;
            // findTap() may answer with another object than the one asked: the group hands back
            // the member that was hit. The press therefore goes to the hit, and objects further
            // down are not asked any more.
            if (auto hit = s->findTap(p, button)) {
                hit->tapDown(nullptr, button);
                return hit;
            }
        }
        return nullptr;
    };
    struct Case {
        const char* name;
        QPointF at;
        canvas::ButtonKind button;
        int takenBy;  // -1: nobody
        int currentAfter;
    };
    // The cases run in order on the same objects, and the selected id carries over: the last case
    // expects 0 because the one before it selected region 0. The service named current stays on
    // region 1 throughout, even when another id is selected.
    const Case cases[] = {
        {"overlap with a lower region stays with the current one", {1500, -1000}, canvas::ButtonKind::left, 1, 1},
        {"right button never selects", {500, -1000}, canvas::ButtonKind::right, -1, 1},
        {"right button inside the current region is taken and does nothing", {1200, -1000}, canvas::ButtonKind::right, 1, 1},
        {"overlap with a higher region selects it", {2500, -1000}, canvas::ButtonKind::left, 2, 2},
        {"a lower region alone is selected", {500, -1000}, canvas::ButtonKind::left, 0, 0},
        {"outside every region", {500, -5000}, canvas::ButtonKind::left, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = press(c.at, c.button);
        // The cast of an empty hit gives null as well, so a press nobody took is reported as -1.
        const auto* unique = dynamic_cast<const AbstUniqueRegionService*>(hit.get());
        EXPECT_EQ(unique ? unique->regionIndex() : -1, c.takenBy);
        EXPECT_EQ(page.currentRegionId(), c.currentAfter);
        EXPECT_EQ(rig.controller->canvases().front()->canvasState()->currentRegionId(), c.currentAfter);
    }
}

TEST(EditorRegions, MoveShadowTintsOnlyTheOffsetRimOutsideTheRegion) {
    QPainterPath square;
    square.addRect(QRectF(0, 0, 100, 100));
    // 10 screen pixels at zoom 2 are 5 units, so the rim runs from 100 to 105: it holds 102 but
    // not 106. The square itself is cut out, and its middle stays without a tint.
    const auto shadow = RegionView::competeShadow(square, 2);  // 10 screen pixels at zoom 2
    EXPECT_TRUE(shadow.contains(QPointF(102, 50)));
    EXPECT_FALSE(shadow.contains(QPointF(106, 50)));
    EXPECT_FALSE(shadow.contains(QPointF(50, 50)));
}

}  // namespace
