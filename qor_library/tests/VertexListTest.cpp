/*
 * Checks how the regions of a layer become lists of vertices. The rectangle, arc and free-outline
 * helpers are tested on their own first; CreateRegionVertex then builds one list per region, in
 * layer order. Some regions carry a shape of their own, while straight, fan and ratio regions
 * yield a point on the y axis that depends on an independent region earlier in the layer. The
 * tests pin down how that point is limited, what an empty layer or a bad index gives, and where
 * the maximum range ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AreaPoints/ArcPoints.h"
#include "AreaPoints/CreateRegionVertex.h"
#include "AreaPoints/FreePoints.h"
#include "AreaPoints/RectPoints.h"
#include "Common/IndexOutOfRangeError.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace qor;

namespace {

RegionPtr vertexListPolygon(std::vector<IntPoint> points) {
    return std::make_shared<RegionPolygonRecord>(RegionRecord(0), std::move(points));
}
RegionPtr vertexListRect(IntPoint a, IntPoint b) { return std::make_shared<RegionRectRecord>(RegionRecord(0), a, b); }
RegionPtr vertexListArc(double radius, double start = 0, double end = 90) {
    return std::make_shared<RegionArcRecord>(RegionRecord(0), radius, start, end);
}
RegionPtr vertexListStraight(int offset) { return std::make_shared<RegionStraightRecord>(RegionRecord(1), offset); }

// FreePoints::get needs just these three methods, not a common base class. Four steps to the full
// turn make one step 90 degrees.
struct StepGeometry {
    int areaTotalSteps() const { return 4; }
    int areaFirstStep() const { return 0; }
    int areaLastStep() const { return 2; }
};

}  // namespace

TEST(ShapePoints, RectangleCornersGoRoundAndArcEndsSitAroundTheShiftedOrigin) {
    RegionRectRecord r(RegionRecord(0), {0, 0}, {100, 50});
    EXPECT_EQ(RectPoints::get(r), (std::vector<IntPoint>{{0, 0}, {0, 50}, {100, 50}, {100, 0}}));

    RegionArcRecord a(RegionRecord({.id = 0, .shiftX = 100, .shiftY = 200}), 1000, 0, 90);
    // The origin is (-shiftY, shiftX) = (-200, 100), so the 0 degree end is (-200 + 1000, 100) and
    // the 90 degree end is (-200, 100 + 1000).
    EXPECT_EQ(ArcPoints::get(a), (std::vector<IntPoint>{{800, 100}, {-200, 1100}}));
    RegionArcRecord b(RegionRecord(0), 2000, 0, 60);
    EXPECT_EQ(ArcPoints::get(b), (std::vector<IntPoint>{{2000, 0}, {1000, 1732}}));
    // The floating variant keeps the fraction of 2000 * sin(60 degrees) = 1732.0508 that the
    // integer list above loses.
    const auto floating = ArcPoints::getFloating(b);
    EXPECT_NEAR(floating[1].y, 1732.0508, 1e-4);
}

TEST(FreePoints, OutlineDropsRepeatsAndEndsWithTheOrigin) {
    // Four steps a quarter turn apart, starting at +x: (0,0) (0,100) (0,0) (0,−100).
    RegionRecord region({.id = 0, .range = {{0, 0}, {0, 100}, {0, 0}, {0, 100}}});
    // The second value of each pair is the distance. The origin comes up twice among the steps but
    // is listed once, at the end, where it closes the outline.
    EXPECT_EQ(FreePoints::get(region, StepGeometry{}), (std::vector<IntPoint>{{0, 100}, {0, -100}, {0, 0}}));

    // Steps 0 to 2160 inclusive need 2161 entries. With all distances zero, every step falls on
    // the origin and one point is left.
    RegionRecord outside({.id = 0, .range = RangeList(2161, RangePair{0, 0})});
    EXPECT_EQ(FreePoints::get(outside, 2880, 0, 2160), (std::vector<IntPoint>{{0, 0}}));
    EXPECT_EQ(FreePoints::get(RegionRecord(0), 2880, 0, 2160), (std::vector<IntPoint>{{0, 0}}));
    // A full turn of zero steps has no step angle to divide by; the result is the origin alone.
    EXPECT_EQ(FreePoints::get(outside, 0, 0, 2160), (std::vector<IntPoint>{{0, 0}}));
}

TEST(CreateRegionVertex, EachShapeGivesItsOwnList) {
    // All three records are built with RegionRecord(0), so a list belongs to its region by
    // position in the layer.
    const std::vector<RegionPtr> layer = {vertexListPolygon({{-1000, 3000}, {1000, 3000}, {0, 0}}),
                                          vertexListRect({0, 0}, {100, 50}), vertexListArc(1000)};
    const auto lists = CreateRegionVertex::layer(30000, layer, true);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], (std::vector<IntPoint>{{-1000, 3000}, {1000, 3000}, {0, 0}}));
    EXPECT_EQ(lists[1], (std::vector<IntPoint>{{0, 0}, {0, 50}, {100, 50}, {100, 0}}));
    EXPECT_EQ(lists[2], (std::vector<IntPoint>{{1000, 0}, {0, 1000}}));
    EXPECT_TRUE(CreateRegionVertex::layer(30000, {}, true).empty());
}

// The polygon's edge from (-1000, 3000) to (1000, 3000) crosses x = 0 at y = 3000, which is the
// limit. Clamping cuts 5000 to 3000 and leaves 2000 alone; without it 5000 stays. A negative
// offset becomes 0 either way.
TEST(CreateRegionVertex, DependentPointIsCutToItsLimitOnlyWhenClamping) {
    struct Case { int offset; bool clamp; IntPoint point; };
    const std::vector<Case> cases = {
        {5000, true, {0, 3000}}, {2000, true, {0, 2000}}, {3000, true, {0, 3000}},
        {-5, true, {0, 0}},      {5000, false, {0, 5000}}, {-5, false, {0, 0}},
    };
    for (const auto& c : cases) {
        const std::vector<RegionPtr> layer = {vertexListPolygon({{-1000, 3000}, {1000, 3000}, {0, 0}}),
                                              vertexListStraight(c.offset)};
        const auto lists = CreateRegionVertex::layer(30000, layer, c.clamp);
        EXPECT_EQ(lists[1], (std::vector<IntPoint>{c.point})) << c.offset << " " << c.clamp;
    }
}

TEST(CreateRegionVertex, DependentRegionsWithoutAnIndependentOneBeforeThemStayDrawable) {
    const std::vector<RegionPtr> layer = {vertexListStraight(500),
                                          std::make_shared<RegionFanRecord>(RegionRecord(1), 700),
                                          std::make_shared<RegionRatioRecord>(RegionRecord(2), 900),
                                          std::make_shared<RegionFanRecord>(RegionRecord(3), 300)};
    const auto clamped = CreateRegionVertex::layer(30000, layer, true);
    // With no independent region before it, a straight region gets an empty list, while fan and
    // ratio regions fall back to the origin when clamped and keep their offset when not.
    EXPECT_TRUE(clamped[0].empty());
    EXPECT_EQ(clamped[1], (std::vector<IntPoint>{{0, 0}}));
    EXPECT_EQ(clamped[2], (std::vector<IntPoint>{{0, 0}}));
    EXPECT_EQ(clamped[3], (std::vector<IntPoint>{{0, 0}}));
    const auto free = CreateRegionVertex::layer(30000, layer, false);
    EXPECT_TRUE(free[0].empty());
    EXPECT_EQ(free[1], (std::vector<IntPoint>{{0, 700}}));
}

// A layer of one region has index 0 as its sole valid index; an empty layer has none, so even 0
// throws.
TEST(CreateRegionVertex, RegionIndexOutsideTheLayerRaisesTheIndexError) {
    const std::vector<RegionPtr> layer = {vertexListArc(1000)};
    EXPECT_THROW(CreateRegionVertex::region(layer, 1, {}, true, 30000), IndexOutOfRangeError);
    EXPECT_THROW(CreateRegionVertex::region(layer, -1, {}, true, 30000), IndexOutOfRangeError);
    EXPECT_THROW(CreateRegionVertex::region({}, 0, {}, true, 30000), IndexOutOfRangeError);
}

TEST(CreateRegionVertex, OverRangeIsStrictlyBeyondTheMaximum) {
    struct Case { const char* what; RegionPtr region; bool over; };
    const std::vector<Case> cases = {
        {"arc at the maximum", vertexListArc(30000), false},
        {"arc beyond", vertexListArc(30000.5), true},
        {"rectangle corner at the maximum", vertexListRect({0, 0}, {30000, -30000}), false},
        {"rectangle corner beyond on x", vertexListRect({0, 0}, {-30001, 0}), true},
        {"polygon beyond on y", vertexListPolygon({{0, 0}, {0, -30001}}), true},
        {"dependent point is clamped", vertexListStraight(90000), false},
    };
    for (const auto& c : cases) {
        // The leading polygon is well within range, so it cannot cause the result itself, and it
        // gives the straight region a limit that cuts 90000 down.
        const std::vector<RegionPtr> layer = {vertexListPolygon({{0, 0}, {0, 100}}), c.region};
        EXPECT_EQ(CreateRegionVertex::isOverRange(layer, 30000), c.over) << c.what;
    }
    EXPECT_FALSE(CreateRegionVertex::isOverRange({}, 30000));
}
