// The line objects of the reference editor's canvas: hovering and removing outline segments, and
// turning a drawn line into reference vertices.
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DrawLineService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/LineGroupView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ReferenceLineGroupService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ReferenceLineService.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceHistoryObject.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"

namespace app::test {
namespace {

// Checks pointer handling on outline segments and drawn lines by calling the line services
// directly with positions and buttons. A rig holds a page notifier joined to an undo history;
// tests fill the edit layer where they need one, let a service act on the page, then read back
// layer 0, the undo state or the line's own model. Points are built from a step and a distance
// with y up, and a test flips y itself before it asks a line group. Services get a raw page
// pointer, so the rig is declared first in each test and outlives them.
constexpr int kSteps = 21;

// 80 steps per turn (4.5 degrees), step 10 straight ahead, area steps 0 to 20 up to 5000 mm.
std::shared_ptr<const qor::VntInformation> lineInformation() {
    std::vector<qor::InformationRecord> records;
    // The sensor's range (6000) reaches beyond the area's (5000), which leaves a band of distances
    // that are measurable but outside the area; the last test draws its line there.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"num_steps", "80"},
                                                                                     {"front_step", "10"},
                                                                                     {"max_range", "6000"},
                                                                                     {"area_max_range", "5000"},
                                                                                     {"min_range", "0"},
                                                                                     {"area_first_step", "0"},
                                                                                     {"area_last_step", "20"}}) {
        records.push_back({key, qor::ParameterType::unsignedDecimal, value});
    }
    return std::make_shared<const qor::VntInformation>(records);
}

QPointF pointOf(int step, double distance) {
    // Angles grow counter-clockwise with the step: step 10 gives 90 degrees and so (0, distance),
    // step 8 gives 81 degrees, to the right of it, and step 15 gives 112.5 degrees, to the left.
    const double theta = 2 * std::numbers::pi / 80 * (step - 10) + std::numbers::pi / 2;
    return {distance * std::cos(theta), distance * std::sin(theta)};
}

// The callbacks capture this, so a rig must stay where it was built. The page is declared after
// the history it is connected to and is therefore destroyed before it.
struct LinesRig {
    LinesRig() {
        ReferenceModeEnvironment environment;
        environment.repaintPreviews = [this] { ++previewRepaints; };
        page = std::make_unique<ReferencePageNotifier>(environment);
        page->bindSensorInformation([this] { return info; });
        page->connectHost(history);
        page->initialize(1);
        // 21 steps hold the area steps 0 to 20, and setLayer builds its records with the same
        // length.
        page->resize(1, kSteps);
    }
    // Vertices (distance 1000) at the given steps; the steps in `filled` hold ranges without a vertex.
    void setLayer(std::vector<int> vertices, std::vector<int> filled) {
        auto layer = qor::ReferenceLayerRecord::empty(0, kSteps);
        for (int s : filled) layer.setRange(s, {qor::ReferenceVertexState::none, 1000, 900, 1100});
        // Vertices are written after the plain ranges, so a step named in both lists ends up as a
        // vertex.
        for (int s : vertices) layer.setRange(s, {qor::ReferenceVertexState::edit, 1000, 900, 1100});
        page->updateEditLayer(0, layer);
    }
    // The ends come from the steps at a fixed 1000 mm and are not read from the layer, so a test
    // has to set matching vertices itself.
    std::shared_ptr<ReferenceLineService> segment(int a, int b) {
        auto model = std::make_shared<LineModel>(pointOf(a, 1000), pointOf(b, 1000), canvas::CanvasPaint{});
        return std::make_shared<ReferenceLineService>(model, a, b, page.get());
    }
    std::vector<int> nonEmptySteps() const {
        std::vector<int> steps;
        // Reads the layer back from the page, in ascending step order, so the result compares
        // directly with a sorted list.
        const auto layer = page->layer(EditableObjectType::edit, 0);
        for (int s = 0; s < layer.length(); ++s) {
            if (!layer[s].isEmpty()) steps.push_back(s);
        }
        return steps;
    }

    std::shared_ptr<const qor::VntInformation> info = lineInformation();
    HistoryChannelHost<ReferenceHistoryObject> history;
    std::unique_ptr<ReferencePageNotifier> page;
    int previewRepaints = 0;
};

TEST(CanvasLines, PointerWithinAHundredMillimetresOfTheSegmentBetweenItsEnds) {
    LinesRig rig;
    auto model = std::make_shared<LineModel>(QPointF(0, 1000), QPointF(1000, 1000), canvas::CanvasPaint{});
    ReferenceLineService line(model, 0, 1, rig.page.get());
    // Exactly 100 mm above the line still counts; half a millimetre more does not.
    EXPECT_TRUE(line.isPointOnLine({500, 1100}));
    EXPECT_FALSE(line.isPointOnLine({500, 1100.5}));
    EXPECT_FALSE(line.isPointOnLine({1050, 1000}));  // beyond the end, though within 100 mm
    // The foot of the perpendicular falls exactly on the end point, which still belongs to the
    // segment.
    EXPECT_TRUE(line.isPointOnLine({1000, 900}));
    // Coinciding ends: a disc.
    ReferenceLineService dot(std::make_shared<LineModel>(QPointF(0, 0), QPointF(0, 0), canvas::CanvasPaint{}), 0, 0,
                             rig.page.get());
    // 60 and 80 give a distance of exactly 100 from the point; 61 and 80 give about 100.6 and
    // miss.
    EXPECT_TRUE(dot.isPointOnLine({60, 80}));
    EXPECT_FALSE(dot.isPointOnLine({61, 80}));
}

TEST(CanvasLines, HoverOffersTheStepUnderThePointerUnlessItHoldsAVertex) {
    LinesRig rig;
    rig.setLayer({8, 12}, {9, 10, 11});
    auto line = rig.segment(8, 12);
    auto group = std::make_shared<ReferenceLineGroupService>(LineGroupService::Members{line});
    std::vector<std::optional<int>> offered;
    group->hoverAction = [&offered](std::optional<int> step) { offered.push_back(step); };
    group->removeHighlight = true;
    // Group positions come in canvas coordinates (y down).
    const auto canvasOf = [](QPointF p) { return QPointF(p.x(), -p.y()); };
    // The middle of the chord from step 8 to step 12 is (0, 987.7), in the direction of step 10,
    // so step 10 is the one to be offered.
    const QPointF onStep10 = (pointOf(8, 1000) + pointOf(12, 1000)) / 2;
    ASSERT_EQ(group->findHover(nullptr, canvasOf(onStep10)), line);
    line->hover(nullptr, canvasOf(onStep10));
    // One offer is expected from the search and the hover together.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered.back(), 10);
    EXPECT_EQ(line->model()->paint.color, QColor::fromRgba(ReferenceLineService::kRemoveColour));
    EXPECT_TRUE(line->hoverMark);
    // Near the end vertex, on the line but not strictly inside its steps.
    EXPECT_FALSE(group->findHover(nullptr, canvasOf(pointOf(8, 1000))));
    // The failed search is the only call since the highlight was checked, so a miss must itself
    // restore the black paint and clear the mark.
    EXPECT_EQ(line->model()->paint.color, QColor(Qt::black));
    EXPECT_FALSE(line->hoverMark);
}

TEST(CanvasLines, RemovingASegmentEmptiesItsStepsAndLoneVertices) {
    struct Case {
        const char* name;
        std::vector<int> vertices;
        std::vector<int> filled;
        int a, b;
        std::vector<int> left;
    };
    // Neighbouring vertices have no steps between them, so one of the two must go to break the
    // line. With a longer segment the inner steps go, and an end stays where the step outside it
    // still holds a range: in the last row 6 to 9 go, while 5 and 10 stay beside 4 and 11.
    const Case cases[] = {
        {"step before filled, step after empty: end vertex goes", {3, 5, 6}, {4}, 5, 6, {3, 4, 5}},
        {"step before empty: start vertex goes", {5, 6, 8}, {7}, 5, 6, {6, 7, 8}},
        {"both neighbours filled: start vertex goes", {3, 5, 6, 8}, {4, 7}, 5, 6, {3, 4, 6, 7, 8}},
        {"long segment alone: everything goes", {5, 10}, {6, 7, 8, 9}, 5, 10, {}},
        {"long segment in a run: inner steps go, ends stay", {3, 5, 10, 12}, {4, 6, 7, 8, 9, 11}, 5, 10,
         {3, 4, 5, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        LinesRig rig;
        rig.setLayer(c.vertices, c.filled);
        // Filling the layer may leave something to undo; clearing it makes the later checks speak
        // for the removal alone.
        rig.page->clearAllHistory();
        auto line = rig.segment(c.a, c.b);
        line->enableRemove(canvas::ButtonKind::right, true);
        line->tapDown(nullptr, canvas::ButtonKind::left);  // not a remove button
        EXPECT_FALSE(rig.history.canUndo(0)) << c.name;
        line->tapDown(nullptr, canvas::ButtonKind::right);
        EXPECT_EQ(rig.nonEmptySteps(), c.left) << c.name;
        EXPECT_TRUE(rig.history.canUndo(0)) << c.name;
        // The counter is not reset after the layer was filled, so the single repaint is the total
        // for the whole case.
        EXPECT_EQ(rig.previewRepaints, 1) << c.name;
    }
}

TEST(CanvasLines, GroupHandsAPressOnlyToAHoveredSegmentWithItsRemoveButtons) {
    LinesRig rig;
    rig.setLayer({8, 12}, {9, 10, 11});
    auto line = rig.segment(8, 12);
    auto group = std::make_shared<ReferenceLineGroupService>(LineGroupService::Members{line});
    const QPointF onLine = (pointOf(8, 1000) + pointOf(12, 1000)) / 2;
    const QPointF canvasPoint(onLine.x(), -onLine.y());
    // Set on the group, yet the checks below read it from the line: the group passes the setting
    // on to its members.
    group->enableRemove(canvas::ButtonKind::right, true);
    // Set by hand in place of a hover, so that the mark can be tested apart from the pointer's
    // position.
    line->hoverMark = true;
    EXPECT_FALSE(group->findTap(canvasPoint, canvas::ButtonKind::right));  // line taps off
    group->lineTaps = true;
    EXPECT_FALSE(group->findTap(canvasPoint, canvas::ButtonKind::left));
    ASSERT_EQ(group->findTap(canvasPoint, canvas::ButtonKind::right), line);
    EXPECT_TRUE(line->isRemoveEnable(canvas::ButtonKind::right));
    EXPECT_FALSE(line->isRemoveEnable(canvas::ButtonKind::left));
    // Same point and same button as the press that was accepted; only the missing mark makes it
    // fail.
    line->hoverMark = false;
    EXPECT_FALSE(group->findTap(canvasPoint, canvas::ButtonKind::right));
}

TEST(CanvasLines, ADrawnLineBecomesTwoVerticesJoinedByStraightRanges) {
    LinesRig rig;
    auto model = std::make_shared<LineModel>(QPointF(0, 0), QPointF(0, 0), canvas::CanvasPaint{});
    auto draw = std::make_shared<DrawLineService>(model, rig.page.get());
    int shown = 0;
    int hidden = 0;
    draw->showAction = [&shown] { ++shown; };
    draw->hideAction = [&hidden] { ++hidden; };
    ASSERT_EQ(draw->findTap({}, canvas::ButtonKind::left), draw);
    EXPECT_FALSE(draw->findTap({}, canvas::ButtonKind::right));

    draw->tapDown(nullptr, canvas::ButtonKind::left);
    // The draw service takes these points with y up, unflipped, as the model's end shows after the
    // next call.
    draw->dragStart(nullptr, pointOf(5, 2000), {}, canvas::ButtonKind::left);
    draw->dragging(nullptr, pointOf(10, 2000), {}, canvas::ButtonKind::left);
    EXPECT_EQ(model->end(), pointOf(10, 2000));
    draw->dragEnd(nullptr, pointOf(15, 2000), {}, canvas::ButtonKind::left);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    // The model is back at its initial ends once the drag is over; the result lives on only in the
    // layer.
    EXPECT_EQ(model->start(), QPointF(0, 0));  // the rubber line is gone

    const auto layer = rig.page->layer(EditableObjectType::edit, 0);
    EXPECT_EQ(layer[5].state, qor::ReferenceVertexState::edit);
    EXPECT_EQ(layer[15].state, qor::ReferenceVertexState::edit);
    EXPECT_NEAR(layer[5].distance, 2000, 1);
    EXPECT_NEAR(layer[15].distance, 2000, 1);
    // Straight ahead the chord lies at 2000 x sin(67.5 degrees).
    EXPECT_EQ(layer[10].state, qor::ReferenceVertexState::none);
    // Steps 5 and 15 lie 22.5 degrees either side of step 10, so the chord crosses it at about
    // 1847.8 mm, well short of the 2000 mm an arc would give.
    EXPECT_NEAR(layer[10].distance, 2000 * std::sin(67.5 * std::numbers::pi / 180), 2);
    EXPECT_TRUE(layer[4].isEmpty());
    EXPECT_TRUE(layer[16].isEmpty());
    EXPECT_TRUE(rig.history.canUndo(0));
}

TEST(CanvasLines, ALineOutsideTheAreaOrAClickChangesNothing) {
    LinesRig rig;
    auto model = std::make_shared<LineModel>(QPointF(0, 0), QPointF(0, 0), canvas::CanvasPaint{});
    auto draw = std::make_shared<DrawLineService>(model, rig.page.get());
    draw->tapDown(nullptr, canvas::ButtonKind::left);
    // Steps 5 and 6 are within the area's steps and both distances are below the sensor's 6000 mm,
    // so only the area's 5000 mm limit can rule this line out.
    draw->dragStart(nullptr, pointOf(5, 5500), {}, canvas::ButtonKind::left);
    draw->dragEnd(nullptr, pointOf(6, 5600), {}, canvas::ButtonKind::left);
    // A press and release without a drag, on the same service right after the rejected line; the
    // checks below cover both gestures.
    draw->tapDown(nullptr, canvas::ButtonKind::left);
    draw->tapUp(nullptr, canvas::ButtonKind::left);
    EXPECT_TRUE(rig.nonEmptySteps().empty());
    EXPECT_FALSE(rig.history.canUndo(0));
}

}  // namespace
}  // namespace app::test
