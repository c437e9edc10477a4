/*
 * Checks the editors that change the shape of one region: the angles and radius of an arc, the
 * edges of a rectangle, the offset of a dependent region and the vertices of a polygon table. A
 * test places a region in layer 0 of area 1, builds an editor on the model, passes it a typed
 * value and reads the region back from the model. The page's current area, region and vertex
 * select what is edited, so they are set before the edit. The undo depth shows whether an edit was
 * stored, since placing a region leaves the history empty.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include <QCoro/QCoroTask>

#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/EditorMode/ArcEditorLogic.h"
#include "Page/Main/ContentView/EditorMode/DependentEditorLogic.h"
#include "Page/Main/ContentView/EditorMode/PointTableLogic.h"
#include "Page/Main/ContentView/EditorMode/RectEditorLogic.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "support/AreaEditorTestServices.h"

namespace app::test {
namespace {

// GoogleTest builds a new fixture for each test, so model, history and selection start afresh and
// no test depends on the edits of another.
struct RegionShapeEditTest : ::testing::Test {
    void SetUp() override {
        model.connectHost(history);
        model.connectHost(layerClipboard);
        model.connectHost(regionClipboard);
        model.bindServices(&services);
        model.initialize(30000, true, 3, 3, 1);
        services.slotCount = 3;
        services.page.setCurrentAreaId(1);
    }

    // Region 0 of area 1 becomes region, with no undo entry for the set-up.
    void place(qor::RegionPtr region, int index = 0) {
        qor::LayerRecord layer = model.editData(1, 0);
        layer.setRegion(index, std::move(region));
        model.updateEditLayer(1, 0, layer);
        // Clearing has to follow the update: done earlier, a step from the update could remain and
        // the undo depths expected by the tests would be off by one.
        model.clearHistory(1, 0);
        services.page.setCurrentRegionId(index);
    }
    template <class T>
    const T& current(int index = 0) {
        // The fixture keeps the shared pointer so that the returned reference outlives the layer
        // it was read from, even when an edit replaces the region in the model. The next call
        // overwrites it, so finish with one reference before asking for another. T has to be the
        // class of the region stored at index.
        held = model.editData(1, 0)[index];
        return *held->as<T>();
    }

    LayerDrawRecordNotifier model;
    HistoryChannelHost<qor::LayerRecord> history;
    PeekClass<qor::ILayerRecord, qor::LayerRecord> layerClipboard;
    PeekClass<qor::RegionRecord, qor::RegionPtr> regionClipboard;
    AreaEditorTestServices services;
    qor::RegionPtr held;
};

qor::RegionPtr arc(double start, double end) {
    return std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(0), 1000.0, start, end);
}

// The end angle follows the start by the old sweep. For 100 to 120 the sweep is 20, so typing 50
// gives 50 to 70; for -30 to 200 it is 230, so typing 10 gives 240.
TEST_F(RegionShapeEditTest, ArcStartAngleKeepsTheSweepInBothDirections) {
    struct Case {
        double start, end, typed, wantStart, wantEnd;
    };
    const std::vector<Case> cases = {
        {100, 120, 50, 50, 70},    // down
        {50, 70, 100, 100, 120},   // up past the old end: the setters alone would swap the pair
        {-30, 200, 10, 10, 240},   // up within the arc
        {40, 40, 0, 0, 0},         // a full circle stays one
    };
    for (const Case& c : cases) {
        place(arc(c.start, c.end));
        ArcEditorLogic(model).changeDeterminedStartAngle(c.typed);
        const auto& a = current<qor::RegionArcRecord>();
        EXPECT_DOUBLE_EQ(a.startAngle(), c.wantStart) << c.start << "->" << c.typed;
        EXPECT_DOUBLE_EQ(a.endAngle(), c.wantEnd) << c.start << "->" << c.typed;
    }
    // Equal angles mean a full turn, not an empty arc, which is why 40/40 becomes 0/0 above.
    EXPECT_DOUBLE_EQ(ArcEditorLogic::sweepOf(40, 40), 360.0);
}

TEST_F(RegionShapeEditTest, ArcEditsAreUndoStepsAndRepaintTheSlot) {
    place(arc(0, 90));
    ArcEditorLogic logic(model);
    logic.changeDeterminedRadius(2500);
    logic.changeDeterminedEndAngle(45);
    EXPECT_DOUBLE_EQ(current<qor::RegionArcRecord>().radius(), 2500);
    EXPECT_DOUBLE_EQ(current<qor::RegionArcRecord>().endAngle(), 45);
    // Two edits on one editor object stay two separate steps, and each brings one preview repaint
    // and one area repaint.
    EXPECT_EQ(history.undoDepth(1), 2);
    EXPECT_EQ(services.repaintedPreviews, (std::vector<int>{1, 1}));
    EXPECT_EQ(services.areaRepaints, 2);

    // Undo runs backwards: the end angle returns from 45 to 90 first, then the radius from 2500 to
    // 1000.
    model.undo(1, 0);
    EXPECT_DOUBLE_EQ(current<qor::RegionArcRecord>().endAngle(), 90);
    model.undo(1, 0);
    EXPECT_DOUBLE_EQ(current<qor::RegionArcRecord>().radius(), 1000);

    // An editor of another shape drops its value.
    RectEditorLogic(model)._changeWidth(10, true);
    DependentEditorLogic(model).changeOffset(10);
    // Both steps were undone before, so a value stored by either of the wrong editors would raise
    // the depth above 0.
    EXPECT_EQ(history.undoDepth(1), 0);
}

TEST_F(RegionShapeEditTest, RectangleEdgesAreRelativeToTheOriginAndCollapsePastTheOtherEdge) {
    // The corners are given in mixed order: x runs from 100 down to 0 while y runs from 200 up to
    // 400. The editor therefore has to work out which value is the lower edge instead of relying
    // on vertex1.
    place(std::make_shared<qor::RegionRectRecord>(qor::RegionRecord(0), qor::IntPoint{100, 200},
                                                  qor::IntPoint{0, 400}));
    RectEditorLogic logic(model);
    logic._changeWidth(150, true);  // lower x past the upper one: zero wide at 150
    const auto& r = current<qor::RegionRectRecord>();
    EXPECT_EQ(r.vertex1(), (qor::IntPoint{150, 200}));
    EXPECT_EQ(r.vertex2(), (qor::IntPoint{150, 400}));
    // The flag picks the edge, true for the lower and false for the upper. The checks use min and
    // max because either vertex may hold the lower edge afterwards.
    logic._changeHeight(300, false);  // upper y down to 300
    const auto& h = current<qor::RegionRectRecord>();
    EXPECT_EQ(std::min(h.vertex1().y, h.vertex2().y), 200);
    EXPECT_EQ(std::max(h.vertex1().y, h.vertex2().y), 300);

    // Shifted left by 500 (shiftY): the inputs show x + 500; typing 550 moves only the lower edge.
    const qor::RegionRecord base({.id = 0, .shiftY = 500});
    place(std::make_shared<qor::RegionRectRecord>(base, qor::IntPoint{0, 0}, qor::IntPoint{100, 100}));
    // The upper edge is read back before the edit, so the last check compares with what the model
    // really stored. The typed 550 less the shift of 500 gives the lower edge 50.
    const int upper = std::max(current<qor::RegionRectRecord>().vertex1().x, current<qor::RegionRectRecord>().vertex2().x);
    logic._changeWidth(550, true);
    const auto& s = current<qor::RegionRectRecord>();
    EXPECT_EQ(std::min(s.vertex1().x, s.vertex2().x), 50);
    EXPECT_EQ(std::max(s.vertex1().x, s.vertex2().x), upper);
}

TEST_F(RegionShapeEditTest, DependentOffsetChangesOnlyDependentRegions) {
    place(qor::RegionFanRecord::empty(1), 1);
    DependentEditorLogic(model).changeOffset(300);
    EXPECT_EQ(current<qor::RegionFanRecord>(1).offset(), 300);
    EXPECT_EQ(history.undoDepth(1), 1);
    // Region 0 keeps what initialize left there, which is no dependent region, so the second
    // offset is dropped and the depth stays at 1.
    services.page.setCurrentRegionId(0);
    DependentEditorLogic(model).changeOffset(50);
    EXPECT_EQ(history.undoDepth(1), 1);
}

// Callers end the list with {0, 0}, the origin row that the table offers for adding a vertex.
qor::RegionPtr polygonOf(std::vector<qor::IntPoint> vertices) {
    return std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(0), std::move(vertices));
}

TEST_F(RegionShapeEditTest, TypedCellIsOneUndoStepAndTheOriginRowBecomesAVertex) {
    place(polygonOf({{100, 1000}, {-100, 1000}, {0, 0}}));
    PointTableLogic logic(model);
    logic.onTapped(1);
    EXPECT_EQ(services.page.currentVertex(), 1);

    // An open cell blocks the history; its committed value still makes one step.
    logic.onFocusChanged(true);
    // The arguments are the typed number, the point shown in the row, the row index and the axis,
    // true for x. Only x of row 1 changes; its y of 1000 is kept.
    logic.onValueChanged(-250, {-100, 1000}, 1, true);
    logic.onFocusChanged(false);
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertices()[1], (qor::IntPoint{-250, 1000}));
    EXPECT_EQ(history.undoDepth(1), 1);

    // Typing into the "+" row: it becomes vertex 3 and a new origin row follows.
    logic.onValueChanged(40, {0, 0}, 2, false);
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertices(),
              (std::vector<qor::IntPoint>{{100, 1000}, {-250, 1000}, {0, 40}, {0, 0}}));

    // The first undo removes the vertex made from the origin row, the second restores -100. Depth
    // 0 afterwards shows that opening and leaving the cell added no step of its own.
    model.undo(1, 0);
    model.undo(1, 0);
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertices(),
              (std::vector<qor::IntPoint>{{100, 1000}, {-100, 1000}, {0, 0}}));
    EXPECT_EQ(history.undoDepth(1), 0);
}

TEST_F(RegionShapeEditTest, RotatedMirroredViewShowsAndTakesBackTheSameVertex) {
    place(polygonOf({{300, 1000}, {-700, 1200}, {0, 0}}));
    const EditorViewFrame view{std::numbers::pi / 2, true};
    PointTableLogic logic(model, [view] { return view; });
    const auto shown = logic.shownVertices();
    ASSERT_EQ(shown.size(), 3u);
    // (300, 1000) mirrored to (-300, 1000), turned by -90 degrees.
    EXPECT_EQ(shown[0], (qor::IntPoint{1000, 300}));
    // Typing the shown value again must convert back to exactly the stored integers. A rounding
    // error of one unit would alter the layer and create an undo step.
    logic.onValueChanged(shown[0].x, shown[0], 0, true);
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertices()[0], (qor::IntPoint{300, 1000}));
    EXPECT_EQ(history.undoDepth(1), 0);  // unchanged layer: no step
    // The shown x lies on the stored y axis in this view: (1100, 300) turned back by 90 degrees is
    // (-300, 1100), and mirrored again (300, 1100).
    logic.onValueChanged(1100, shown[0], 0, true);
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertices()[0], (qor::IntPoint{300, 1100}));
}

TEST_F(RegionShapeEditTest, AddWarnsExactlyAtThirtyOneAndRemoveSparesTheOriginRow) {
    std::vector<qor::IntPoint> v;
    // 29 vertices plus the origin row make 30 entries, so the first addPoint reaches 31 and the
    // second 32. Only the step to exactly 31 calls warn.
    for (int i = 0; i < 29; ++i) v.push_back({i * 10, 1000});
    v.push_back({0, 0});
    place(polygonOf(v));
    PointTableLogic logic(model);
    int warnings = 0;
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine, so that
    // object has to outlive the task. waitFor runs each task to its end before the next check.
    auto warn = [&warnings]() -> QCoro::Task<> {
        ++warnings;
        co_return;
    };
    QCoro::waitFor(logic.addPoint(warn));
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertexCount(), 31u);
    EXPECT_EQ(current<qor::RegionPolygonRecord>().type(), qor::RegionType::free);
    QCoro::waitFor(logic.addPoint(warn));
    EXPECT_EQ(warnings, 1);

    services.page.setCurrentVertex(31);  // the origin row
    logic.removePoint();
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertexCount(), 32u);
    services.page.setCurrentVertex(0);
    // Removing row 0 moves the next vertex, (10, 1000), to the front, and one undo brings the
    // count back to 32.
    logic.removePoint();
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertexCount(), 31u);
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertices()[0], (qor::IntPoint{10, 1000}));
    model.undo(1, 0);
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertexCount(), 32u);
}

}  // namespace
}  // namespace app::test
