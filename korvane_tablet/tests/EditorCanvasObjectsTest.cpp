// The area editor's rubber band, origin-shift handle and direction guide on a real canvas laid
// out offscreen, driven by mouse events.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>

#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "Page/Main/ContentView/MeasurementCanvas/EditorCanvasObjects.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DeleteRegionVertexService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DetachView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DirectionGuidView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RectSelectionView.h"
#include "Model/DefaultGenerateTransformMatrixMixin.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "support/AreaEditorTestServices.h"

#include "../../two_dim_measurement_canvas/tests/support/ManualBatchTimer.h"

using namespace app;
using namespace std::chrono_literals;

namespace {

// The values are kept as text with their type beside them. The 60000 is the range that the
// generator's scale and the direction guide also use, and the 30000 is the area range given to the
// model, so these numbers have to change together.
std::shared_ptr<const qor::VntInformation> editorCanvasObjectsEditorInformation() {
    std::vector<qor::InformationRecord> records;
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"max_range", "60000"},
                                                                                      {"area_max_range", "30000"},
                                                                                      {"min_range", "0"},
                                                                                      {"field_of_view", "270"},
                                                                                      {"number_of_layers", "1"},
                                                                                      {"max_outputs", "3"}}) {
        records.push_back({key, qor::ParameterType::unsignedDecimal, value});
    }
    return std::make_shared<const qor::VntInformation>(records);
}

// The shift is stored in the base record; the vertices are taken as given and are not moved by it.
qor::RegionPtr editorCanvasObjectsPolygon(int id, std::vector<qor::IntPoint> vertices, int shiftX = 0, int shiftY = 0) {
    qor::RegionRecord base({.id = id, .shiftX = shiftX, .shiftY = shiftY});
    return std::make_shared<qor::RegionPolygonRecord>(base, std::move(vertices));
}

// The views of a test generator: exactly the objects given, under the canvas's scene matrix.
class ObjectListGenerator : public canvas::DefaultGenerateTransformMatrixMixin {
public:
    explicit ObjectListGenerator(std::shared_ptr<canvas::CanvasStateNotifier> state) : _state(std::move(state)) {}
    // Hands out the same view objects at every rebuild, so the pointers the rig keeps to the band,
    // the guide and the handle stay those on the canvas.
    canvas::ViewItems generateObjects(canvas::CanvasContext, bool) override { return items; }
    // As the editor's generator: the maximum range (60000 mm) fills the smaller half of the canvas.
    double mmPerPx() const override {
        // The result is in pixels per millimetre: a centre at (400, 300) gives 300 / 60000 =
        // 0.005. Before the layout the centre may still be at zero; the fallback 0.005 then keeps
        // the scale usable as a divisor.
        const double half = std::min(_state->center().x(), _state->center().y());
        return half > 0 ? half / 60000 : 0.005;
    }
    canvas::ViewItems items;

protected:
    canvas::CanvasStateNotifier& canvasState() override { return *_state; }

private:
    std::shared_ptr<canvas::CanvasStateNotifier> _state;
};

// Delivers the event synchronously, so its handlers have run when this returns. For a move, button
// is NoButton and buttons holds what is still pressed. The time stamp comes from the caller, so
// the intervals between events do not depend on how fast the test runs.
void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons, ulong ms) {
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    event.setTimestamp(ms);
    QApplication::sendEvent(w, &event);
}

// One area-editor canvas (area 1, layer 0, region 0 current) whose area layer shows the rubber
// band, the origin-shift marker and the direction guide over an edit model with a history.
struct EditorCanvasRig {
    // The canvas side is built from the inside out: the controller makes the canvas, the canvas
    // gives its state, the generator reads that state, and the view items are made last from an
    // environment that points to all of them. The environment and several callbacks hold pointers
    // into this object, so it must stay where it was constructed.
    EditorCanvasRig() {
        services.info = editorCanvasObjectsEditorInformation();
        model.connectHost(history);
        model.connectHost(layerClipboard);
        model.connectHost(regionClipboard);
        model.bindServices(&services);
        // Two areas of one layer, which is why the slot count below is 2 as well.
        model.initialize(30000, false, 2, 3, 1);
        services.slotCount = 2;
        services.page.setCurrentAreaId(1);

        provider = std::make_shared<MeasurementCanvasProvider>(CanvasColors{}, MeasurementWaveColors{}, OutputColors{},
                                                               RegionEditColors{});
        // The controller gets a test timer for its canvases; flush() pushes their pending work
        // through instead of waiting for time to pass.
        controller = std::make_unique<MultiMeasurementCanvasController>(
            provider, std::make_shared<canvas::CanvasStateNotifier>(0),
            [] { return std::make_unique<canvas::test::ManualBatchTimer>(); });
        controller->sensorInformationClient().bindSensorInformation([this] { return services.info; });
        controller->environment().currentViewMode = [] { return ViewMode::areaEditor; };
        state = controller->canvases()[0]->canvasState();
        generator = std::make_shared<ObjectListGenerator>(state);
        controller->areaPaintControllerOf(0)->setGenerator(ViewMode::areaEditor, generator);
        controller->updateCurrentMode(ViewMode::areaEditor);

        environment.model = &model;
        environment.canvasState = state;
        environment.provider = provider;
        // A scale of 1 puts the origin-shift handle 2000 mm behind the origin, the distance that
        // DetachRig::handle() counts on.
        environment.maxRangeScale = [] { return 1.0; };
        // Captures the plain pointer because the generator owns the items made from this
        // environment: a shared pointer kept inside one of them would close an ownership cycle.
        environment.pixelsPerMm = [g = generator.get()] { return g->mmPerPx(); };
        // Time as the view items see it stands still until a test advances now. It is separate
        // from clockMs, which stamps the mouse events.
        environment.clock = [this] { return now; };

        guide = EditorCanvasObjects::makeDirectionGuide(environment, 60000, {0, 0});
        band = EditorCanvasObjects::makeDeleteVertexArea(environment);
        detach = EditorCanvasObjects::makeDetachVertex(environment);
        generator->items = {guide, band, detach};
    }
    // The widget shows a canvas of the controller, so it goes before dispose(). Left to the member
    // destructors it would still exist while dispose() runs, since they come after this body.
    ~EditorCanvasRig() {
        widget.reset();
        controller->dispose();
    }

    // Puts the layer of area 1 in place as it was read: no undo step.
    void setLayer(std::vector<qor::RegionPtr> regions) {
        model.updateEditLayer(1, 0, qor::LayerRecord(0, regions));
        model.clearAllHistory();
    }
    // The static pointer keeps the region alive after the model has replaced it, so the returned
    // reference holds until the next call. Read what is needed at once and do not keep references
    // from two calls side by side. The region has to be a polygon, as the cast result is
    // dereferenced unchecked.
    const qor::RegionPolygonRecord& region(int index = 0) const {
        static qor::RegionPtr held;
        held = model.editData(1, 0)[index];
        return *held->as<qor::RegionPolygonRecord>();
    }

    // Needed before at() or drag(), which rely on the laid-out view. The events are processed
    // first so that the resize has arrived when the canvas is repainted.
    void show() {
        widget = std::make_unique<canvas::MeasurementCanvas>(controller->canvases()[0]);
        widget->resize(820, 620);
        widget->show();
        QApplication::processEvents();
        flush();
    }
    // The order matters: the repaint is requested, each canvas then carries out what is pending,
    // and the event loop last delivers the paint events that result.
    void flush() {
        controller->repaintAll(true);
        for (const auto& c : controller->canvases()) c->flush();
        QApplication::processEvents();
    }
    QWidget* view() const { return widget->viewPort(); }
    // Widget position of a point in local millimetres (y to the front).
    QPointF at(QPointF local) const {
        // Scene y grows downwards, so the local y is negated first: (0, 3000) becomes (0, -3000)
        // before the two matrices are applied.
        const QPointF scene = state->sceneTransMat().map(QPointF(local.x(), -local.y()));
        return state->viewPortTransformation().value().map(scene);
    }
    // A whole drag with the given button: press at the first local point, a move to every further
    // one (the first move beyond 10 pixels starts the drag there), release at the last.
    void drag(Qt::MouseButton button, std::vector<QPointF> locals) {
        // The pause before each drag and the 20 ms between its events exist in the time stamps
        // alone; nothing sleeps. The list must not be empty, and its last point gets both a move
        // and the release.
        clockMs += 1000;
        sendMouse(view(), QEvent::MouseButtonPress, at(locals.front()), button, button, clockMs);
        for (std::size_t i = 1; i < locals.size(); ++i) {
            clockMs += 20;
            sendMouse(view(), QEvent::MouseMove, at(locals[i]), Qt::NoButton, button, clockMs);
        }
        clockMs += 20;
        sendMouse(view(), QEvent::MouseButtonRelease, at(locals.back()), button, Qt::NoButton, clockMs);
        QApplication::processEvents();
    }
    // The unchecked casts rest on how the constructor made the item; another kind of item in band
    // would make them undefined.
    DeleteRegionVertexService& bandService() const {
        return static_cast<DeleteRegionVertexService&>(*static_cast<RectSelectionView&>(*band).selectionService());
    }
    DetachVertexService& detachService() const { return *static_cast<DetachView&>(*detach).detachService(); }

    test::AreaEditorTestServices services;
    LayerDrawRecordNotifier model;
    HistoryChannelHost<qor::LayerRecord> history;
    PeekClass<qor::ILayerRecord, qor::LayerRecord> layerClipboard;
    PeekClass<qor::RegionRecord, qor::RegionPtr> regionClipboard;
    std::shared_ptr<MeasurementCanvasProvider> provider;
    std::unique_ptr<MultiMeasurementCanvasController> controller;
    std::shared_ptr<canvas::CanvasStateNotifier> state;
    std::shared_ptr<ObjectListGenerator> generator;
    CanvasEditEnvironment environment;
    // Starts at the clock's epoch, so time_since_epoch() is the time a test has let pass.
    std::chrono::steady_clock::time_point now{};
    ulong clockMs = 0;
    std::shared_ptr<canvas::AbstViewItem> guide, band, detach;
    std::unique_ptr<canvas::MeasurementCanvas> widget;
};

// A polygon of four corners and its pending add point (the last vertex).
const std::vector<qor::IntPoint> kSquare = {{-2500, 3000}, {-1000, 3000}, {500, 5000}, {-2500, 5000}, {0, 0}};

// ---- Rubber band -----------------------------------------------------------------------------

TEST(RubberBand, ADragRemovesTheVerticesInsideAsOneUndoStep) {
    EditorCanvasRig rig;
    rig.setLayer({editorCanvasObjectsPolygon(0, kSquare), qor::RegionPolygonRecord::empty(1),
                  qor::RegionPolygonRecord::empty(2)});
    // One row for each vertex, the "+" standing for the add point, so that the removal can be
    // followed in the table: two rows go and the rest are numbered anew.
    auto table = std::make_shared<DataTableController>([](CellPosition, std::optional<QSizeF>) {});
    for (const char* label : {"1", "2", "3", "4", "+"}) table->addRow(RowElement({}, QString::fromLatin1(label)));
    rig.services.page.tableController = table;
    rig.show();

    // The band runs from where the drag starts, (-2600, 1900), to (600, 4100): it holds the two
    // corners at y 3000; the corners at y 5000 and the add point lie outside.
    std::vector<std::set<int>> marks;
    // The marks exist only while the drag lasts, so they are recorded at each notification; after
    // the release the set is already empty.
    auto subscription = rig.services.page.listen([&] { marks.push_back(rig.services.page.inDeleteRangeVertices); });
    // The first move covers 4000 mm, about 20 pixels at 0.005 pixels per mm. That is beyond the 10
    // pixels that start a drag, so the band begins at the second point and not at the press.
    rig.drag(Qt::RightButton, {{-6600, 1900}, {-2600, 1900}, {-1500, 3000}, {600, 4100}});

    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.back(), (std::set<int>{0, 1}));
    EXPECT_TRUE(rig.services.page.inDeleteRangeVertices.empty()) << "marks cleared at the release";
    EXPECT_EQ(rig.region().vertices(), (std::vector<qor::IntPoint>{{500, 5000}, {-2500, 5000}, {0, 0}}));
    // Index 2 is the add point among the three vertices that remain.
    EXPECT_EQ(rig.services.page.currentVertex(), 2);
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->rows()[0].label(), "1");
    EXPECT_EQ(table->rows()[1].label(), "2");
    EXPECT_EQ(table->rows()[2].label(), "+");
    EXPECT_FALSE(rig.bandService().model()->visible) << "the band is hidden after the release";
    // Exactly one preview repaint, for area 1; a second one would lengthen the list.
    EXPECT_EQ(rig.services.repaintedPreviews, std::vector<int>{1});
    EXPECT_TRUE(rig.state->interactionEnabled().value());

    ASSERT_TRUE(rig.history.canUndo(1));
    rig.model.undo(1, 0);
    EXPECT_EQ(rig.region().vertices(), kSquare);
    EXPECT_FALSE(rig.history.canUndo(1)) << "exactly one undo step";
}

TEST(RubberBand, OnlyTheBandButtonDrawsIt) {
    struct Case {
        bool leftBand;
        Qt::MouseButton button;
        bool removes;
    };
    const Case cases[] = {{false, Qt::RightButton, true},
                          {true, Qt::LeftButton, true},
                          // The other button pans the view; the region stays.
                          {true, Qt::RightButton, false},
                          {false, Qt::LeftButton, false}};
    for (const auto& c : cases) {
        // A new rig for every case, so neither a removed corner nor an undo step carries over to
        // the next one.
        EditorCanvasRig rig;
        rig.setLayer({editorCanvasObjectsPolygon(0, kSquare), qor::RegionPolygonRecord::empty(1),
                      qor::RegionPolygonRecord::empty(2)});
        EditorCanvasObjects::setBandButton(*rig.band, c.leftBand ? canvas::ButtonKind::left : canvas::ButtonKind::right);
        rig.show();
        rig.drag(c.button, {{-6600, 1900}, {-2600, 1900}, {-1500, 3000}, {600, 4100}});
        // The square has five vertices with its add point. The band holds two of the corners, so 3
        // are left when it removes and 5 when it does not.
        EXPECT_EQ(rig.region().vertices().size(), c.removes ? 3u : 5u) << "left band " << c.leftBand << " button "
                                                                      << c.button;
        EXPECT_TRUE(rig.state->interactionEnabled().value());
    }
}

TEST(RubberBand, LowerEdgesBelongToTheBandUpperEdgesAndTheAddPointDoNot) {
    EditorCanvasRig rig;
    rig.setLayer({editorCanvasObjectsPolygon(0, kSquare), qor::RegionPolygonRecord::empty(1),
                  qor::RegionPolygonRecord::empty(2)});
    auto& band = rig.bandService();
    // Calls the service directly in the order of a real gesture and in local millimetres, which
    // places the edges exactly on the vertices without any rounding to pixels.
    band.tapDown(nullptr, canvas::ButtonKind::right);
    band.dragStart(nullptr, {-2500, -1000}, {}, canvas::ButtonKind::right);
    band.dragging(nullptr, {500, 5000}, {}, canvas::ButtonKind::right);
    // Vertex 0 at x -2500 lies on the lower edge and counts as inside. Vertices 2 and 3 at y 5000
    // lie on the upper edge and do not. The add point (0, 0) is well inside, so it is marked as 4,
    // yet the release leaves it in place.
    EXPECT_EQ(rig.services.page.inDeleteRangeVertices, (std::set<int>{0, 1, 4})) << "the add point is marked";
    band.dragEnd(nullptr, {500, 5000}, {}, canvas::ButtonKind::right);
    EXPECT_EQ(rig.region().vertices(), (std::vector<qor::IntPoint>{{500, 5000}, {-2500, 5000}, {0, 0}}));
    EXPECT_TRUE(rig.services.page.inDeleteRangeVertices.empty());
}

TEST(RubberBand, NothingIsRemovedWhilePlacingTeachingCorners) {
    EditorCanvasRig rig;
    rig.setLayer({editorCanvasObjectsPolygon(0, kSquare), qor::RegionPolygonRecord::empty(1),
                  qor::RegionPolygonRecord::empty(2)});
    rig.show();
    rig.services.page.setIsInTeachingSetting(true);
    // This band, from (-3000, 2000) to (3000, 6000), encloses all four corners, so the unchanged
    // square is due to the teaching setting and not to the position of the band.
    rig.drag(Qt::RightButton, {{-7000, 2000}, {-3000, 2000}, {0, 3000}, {3000, 6000}});
    EXPECT_EQ(rig.region().vertices(), kSquare);
    EXPECT_TRUE(rig.services.page.inDeleteRangeVertices.empty());
    EXPECT_FALSE(rig.history.canUndo(1));
    EXPECT_GE(rig.services.areaRepaints, 1) << "the marks are repainted away";
}

// ---- Origin-shift handle ----------------------------------------------------------------------

struct DetachRig : EditorCanvasRig {
    // Starts with an empty history and a laid-out canvas, so tests can drag at once and any undo
    // step they find is their own.
    DetachRig() {
        setLayer({editorCanvasObjectsPolygon(0, kSquare), qor::RegionPolygonRecord::empty(1),
                  qor::RegionPolygonRecord::empty(2)});
        show();
    }
    // The handle lies 2000 mm behind the origin (maxRangeScale 1).
    QPointF handle() const {
        // Follows the region's present origin: at (0, 0) the handle is at (0, -2000), and after a
        // move to (1000, 2000) it is at (1000, 0).
        const auto o = model.editData(1, 0)[0]->shiftOrigin();
        return {double(o.x), double(o.y) - 2000};
    }
};

TEST(Detach, ADragMovesTheOriginAndTheRegionAsOneUndoStep) {
    DetachRig rig;
    const QPointF start = rig.handle();
    rig.drag(Qt::LeftButton, {start, start + QPointF(300, 500), start + QPointF(600, 1500), start + QPointF(1000.4, 2000.4)});
    // The region's axes are turned against the local ones: shiftX is the way to the front and
    // shiftY the way to the left. A drag by (1000.4, 2000.4) therefore gives shiftX 2000 and
    // shiftY -1000, with the fractions dropped.
    EXPECT_EQ(rig.region().shiftX(), 2000);
    EXPECT_EQ(rig.region().shiftY(), -1000);
    EXPECT_EQ(rig.region().vertices()[0], (qor::IntPoint{-1500, 5000})) << "the polygon moved with its origin";
    // Nothing of the drag may outlast the release: the moving flag, the block on the history and
    // the moveable range have to be gone, and the canvas has to react again.
    EXPECT_FALSE(rig.services.page.isRegionMoving());
    EXPECT_FALSE(rig.history.isBlocked());
    EXPECT_FALSE(rig.services.page.moveableRange.has_value());
    EXPECT_TRUE(rig.state->interactionEnabled().value());

    ASSERT_TRUE(rig.history.canUndo(1));
    rig.model.undo(1, 0);
    EXPECT_EQ(rig.region().vertices(), kSquare);
    EXPECT_FALSE(rig.history.canUndo(1)) << "one step for the whole drag";

    // The marker and the crosshair follow the origin at the next repaint.
    rig.model.redo(1, 0);
    rig.flush();
    EXPECT_EQ(rig.detachService().model()->position(), QPointF(1000, 2000));
    auto& guide = static_cast<DirectionGuidView&>(*rig.guide);
    EXPECT_EQ(guide.guideService()->model()->shift(), QPointF(1000, 2000));
    // The lines are in scene coordinates, where y is negated: the origin's local y of 2000 appears
    // as -2000, while x stays 1000.
    EXPECT_EQ(guide.guideService()->model()->horizontalLine().elementAt(0).y, -2000);
    EXPECT_EQ(guide.guideService()->model()->verticalLine().elementAt(0).x, 1000);
}

TEST(Detach, ADragEndingWhereItStartedOrOutsideTheRangeLeavesNoUndoStep) {
    DetachRig rig;
    const QPointF start = rig.handle();
    // The drag really gets under way, as (2000, 1000) is some 2200 mm or 11 pixels from the press,
    // and then returns. No undo step may come from a move whose result equals its start.
    rig.drag(Qt::LeftButton, {start, start + QPointF(2000, 1000), start + QPointF(3000, 1500), start});
    EXPECT_EQ(rig.region().vertices(), kSquare);
    EXPECT_FALSE(rig.history.canUndo(1));

    // Area maximum range 30000: the square's top at 5000 may rise by 25000 at most.
    rig.drag(Qt::LeftButton, {start, start + QPointF(0, 1500), start + QPointF(0, 2500), start + QPointF(0, 26000)});
    // The last offset of 26000 would put the top corners at 31000, past the 30000, although the
    // moves before it were within the range.
    EXPECT_EQ(rig.region().vertices(), kSquare) << "a release beyond the range puts the region back";
    EXPECT_FALSE(rig.history.canUndo(1));
    EXPECT_FALSE(rig.history.isBlocked());
}

TEST(Detach, AShortPressOnTheHandleLeavesTheHistoryUsable) {
    DetachRig rig;
    const QPointF handle = rig.at(rig.handle());
    // Press and release at one point, 4 ms apart: no drag begins, so whatever the press sets has
    // to be undone without the end of a drag.
    sendMouse(rig.view(), QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton, 5000);
    sendMouse(rig.view(), QEvent::MouseButtonRelease, handle, Qt::LeftButton, Qt::NoButton, 5004);
    EXPECT_FALSE(rig.history.isBlocked());
    EXPECT_FALSE(rig.services.page.isRegionMoving());
    // A later edit is recorded.
    rig.model.updateEditRegionShift(1, 0, 0, 100, 0);
    EXPECT_TRUE(rig.history.canUndo(1));
}

TEST(Detach, ARightPressResetsTheShift) {
    DetachRig rig;
    rig.setLayer({editorCanvasObjectsPolygon(0, kSquare, 1000, 500), qor::RegionPolygonRecord::empty(1),
                  qor::RegionPolygonRecord::empty(2)});
    // The handle moves to a new origin only with a repaint. Without this the click would aim at
    // (-500, -1000), where the shift (1000, 500) puts it, while the handle still lay at (0,
    // -2000).
    rig.flush();
    QTest::mouseClick(rig.view(), Qt::RightButton, Qt::NoModifier, rig.at(rig.handle()).toPoint(), 20);
    EXPECT_EQ(rig.region().shiftX(), 0);
    EXPECT_EQ(rig.region().shiftY(), 0);
    EXPECT_TRUE(rig.history.canUndo(1));
    EXPECT_FALSE(rig.history.isBlocked());
}

TEST(Detach, InALayerWithAFreeRegionMovesComeAtMostEvery33Ms) {
    std::vector<qor::IntPoint> free;
    // 31 points in a row from (0, 20000) to (300, 20000). The two passes differ in this region
    // alone, and a shift by 100 keeps it well within the range of 30000.
    for (int i = 0; i < 31; ++i) free.push_back({i * 10, 20000});
    for (const bool withFree : {false, true}) {
        DetachRig rig;
        rig.setLayer({editorCanvasObjectsPolygon(0, kSquare),
                      withFree ? editorCanvasObjectsPolygon(1, free) : qor::RegionPolygonRecord::empty(1),
                      qor::RegionPolygonRecord::empty(2)});
        auto& service = rig.detachService();
        service.tapDown(nullptr, canvas::ButtonKind::left);
        service.dragStart(nullptr, {0, -2000}, {}, canvas::ButtonKind::left);
        std::vector<int> shifts;
        for (const auto step : {10ms, 10ms, 20ms, 5ms, 40ms}) {
            rig.now += step;
            // The pointer is as many millimetres in front of its start as milliseconds have
            // passed, so each shift read below tells the time of the move that was last applied.
            service.dragging(nullptr, {0, -2000 + double(rig.now.time_since_epoch() / 1ms)}, {},
                             canvas::ButtonKind::left);
            shifts.push_back(rig.region().shiftX());
        }
        if (withFree) {
            // The moves come at 10, 20, 40, 45 and 85 ms. Those at 10 and 20 are too close to the
            // start, 40 is applied, 45 is only 5 ms later and is dropped, and 85 is 45 ms after
            // the last applied one.
            EXPECT_EQ(shifts, (std::vector<int>{0, 0, 40, 40, 85})) << "moves 33 ms after the last applied one";
        } else {
            EXPECT_EQ(shifts, (std::vector<int>{10, 20, 40, 45, 85}));
        }
        // One millisecond after the move at 85, well inside the 33 ms, so the 100 below can only
        // come from the release itself.
        rig.now += 1ms;
        service.dragEnd(nullptr, {0, -1900}, {}, canvas::ButtonKind::left);
        EXPECT_EQ(rig.region().shiftX(), 100) << "the release always applies";
        EXPECT_TRUE(rig.history.canUndo(1));
        rig.model.undo(1, 0);
        EXPECT_FALSE(rig.history.canUndo(1));
    }
}

TEST(Detach, ShiftsAreTruncatedTowardsZero) {
    DetachRig rig;
    auto& service = rig.detachService();
    service.tapDown(nullptr, canvas::ButtonKind::left);
    service.dragStart(nullptr, {0, -2000}, {}, canvas::ButtonKind::left);
    service.dragging(nullptr, {-10.7, -1500.6}, {}, canvas::ButtonKind::left);
    // The y gives -1500.6 + 2000 = 499.4 and so 499. The x of -10.7 gives 10 with its sign turned,
    // where rounding to the nearest would give 11.
    EXPECT_EQ(rig.region().shiftX(), 499);
    EXPECT_EQ(rig.region().shiftY(), 10);
    service.dragEnd(nullptr, {-10.7, -1500.6}, {}, canvas::ButtonKind::left);
}

TEST(Detach, TheHitCircleIs48ScreenPixelsAtEveryZoom) {
    for (const double zoom : {1.0, 4.0}) {
        DetachRig rig;
        rig.state->setScale(zoom);
        // No repaint follows the change of zoom here, so the paths are rebuilt by hand before they
        // are measured.
        rig.detachService().rebuildGeometry();
        const auto& hit = rig.detachService().model()->rawDetachPathForTap;
        // Canvas millimetres: 48 px / (zoom x pixels per mm).
        EXPECT_NEAR(hit.boundingRect().width(), 48 / (zoom * rig.generator->mmPerPx()), 1e-6);
        // The visible handle is sized in millimetres and the hit circle in pixels. At 0.005 pixels
        // per mm and zoom 1 the circle is 9600 mm wide and the handle 2500; at zoom 4 they are
        // 2400 and 625.
        EXPECT_NEAR(rig.detachService().model()->rawDetachPath.boundingRect().width(), 2500 / zoom, 1e-6);
    }
}

TEST(DirectionGuide, ItsCrossSpansTheMaximumRangeAndKeepsTwoScreenPixels) {
    EditorCanvasRig rig;
    auto& guide = static_cast<DirectionGuidView&>(*rig.guide);
    const auto& model = guide.guideService()->model();
    // A single straight line has a bounding rectangle without height, so comparing rectangles
    // checks both ends of the line and its position at once.
    EXPECT_EQ(model->horizontalLine().boundingRect(), QRectF(QPointF(-60000, 0), QPointF(60000, 0)));
    EXPECT_EQ(model->verticalLine().boundingRect(), QRectF(QPointF(0, -60000), QPointF(0, 60000)));
    EXPECT_FALSE(guide.guideService()->isTappable());
    for (const double zoom : {1.0, 4.0}) {
        rig.state->setScale(zoom);
        guide.guideService()->updateScale(nullptr);
        // The pen width is in canvas units that the zoom enlarges: 2 at zoom 1 and 0.5 at zoom 4
        // both come out as two pixels.
        EXPECT_DOUBLE_EQ(model->paint.width * zoom, 2);
    }
}

TEST(EditorCanvasObjects, TheCanvasShowsBandMarkerAndGuide) {
    DetachRig rig;
    // The shift (3000, -4000) puts the origin at local (4000, 3000), away from the middle, so a
    // marker or guide that ignored the shift would miss the pixels tested below.
    rig.setLayer({editorCanvasObjectsPolygon(0, kSquare, 3000, -4000), qor::RegionPolygonRecord::empty(1),
                  qor::RegionPolygonRecord::empty(2)});
    rig.flush();
    // A band held open in the middle of a drag.
    QTest::mousePress(rig.view(), Qt::RightButton, Qt::NoModifier, rig.at({-20000, 20000}).toPoint());
    // The first move is long enough to start the drag, so the band runs from (-15000, 15000) to
    // (-5000, 10000). The release comes after the picture is taken, because it hides the band.
    for (const QPointF p : {QPointF(-15000, 15000), QPointF(-5000, 10000)}) {
        QMouseEvent move(QEvent::MouseMove, rig.at(p), rig.view()->mapToGlobal(rig.at(p)), Qt::NoButton,
                         Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(rig.view(), &move);
    }
    rig.flush();
    const QImage image = rig.widget->grab().toImage();
    // Kept for looking at; no check reads the file.
    image.save(QDir::temp().filePath("editor-canvas-objects.png"));
    // at() gives a position in the viewport, but the picture shows the whole widget, so the point
    // is mapped to the widget first. This takes one picture pixel for one widget pixel.
    const auto pixel = [&](QPointF local) { return image.pixelColor(rig.widget->viewPort()->mapTo(rig.widget.get(),
                                                                                                   rig.at(local).toPoint())); };
    EXPECT_EQ(pixel({4000, 1000}), QColor(0xFF, 0x52, 0x52)) << "the red handle 2000 mm behind the origin (4000, 3000)";
    // The point lies inside the open band. Comparing channels instead of an exact colour leaves
    // room for what shows through from beneath.
    const QColor band = pixel({-12000, 12000});
    EXPECT_LT(band.red(), band.blue()) << "indigo band";
    // On the height of the origin, y 3000, and far to the left of both the band and the square, so
    // the colour comes from the guide's line.
    const QColor guideColour = pixel({-25000, 3000});
    EXPECT_GT(guideColour.blue(), guideColour.red()) << "the guide's horizontal line through the origin";
    // Ends the open drag before the rig is taken down.
    QTest::mouseRelease(rig.view(), Qt::RightButton, Qt::NoModifier, rig.at({-5000, 10000}).toPoint(), 20);
}

}  // namespace
