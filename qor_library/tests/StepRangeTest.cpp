#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "RegionPath/CreatePath.h"
#include "RegionPath/DetectableAreaPath.h"
#include "RegionPath/ParseAreaPath.h"
#include "RegionPath/RegionShapeVertices.h"
#include "RegionPath/UtilFunctions.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace qor;

namespace {

// 2880 steps, front 1080, first 0, last 2160, field of view 270, maximum range 30000, minimum 10.
VntInformation defaultInformation() {
    return VntInformation({{"area_max_range", ParameterType::unsignedDecimal, "30000"}});
}

RegionRecord stepRangeBase(int id, int shiftX = 0, int shiftY = 0) {
    return RegionRecord(RegionRecord::Fields{.id = id, .shiftX = shiftX, .shiftY = shiftY});
}

RegionPtr stepRangePolygon(int id, std::vector<IntPoint> vertices, int shiftX = 0, int shiftY = 0) {
    return std::make_shared<RegionPolygonRecord>(stepRangeBase(id, shiftX, shiftY), std::move(vertices));
}
RegionPtr rect(int id, IntPoint v1, IntPoint v2, int shiftX = 0, int shiftY = 0) {
    return std::make_shared<RegionRectRecord>(stepRangeBase(id, shiftX, shiftY), v1, v2);
}
RegionPtr stepRangeArc(int id, double radius, double start, double end, int shiftX = 0, int shiftY = 0) {
    return std::make_shared<RegionArcRecord>(stepRangeBase(id, shiftX, shiftY), radius, start, end);
}
template <class T>
RegionPtr dependent(int id, int offset) {
    return std::make_shared<T>(stepRangeBase(id), offset);
}

std::vector<RangeList> layerRanges(const std::vector<RegionPtr>& regions,
                                   const VntInformation& information = defaultInformation()) {
    const LayerRecord layer(0, regions);
    const auto paths = CreatePath::layer(layer, RegionShapeVertices::layer(layer), RegionShapeVertices::origins(layer));
    return ParseAreaPath::parseLayerPath(information, layer, paths);
}

struct Expected {
    int k;
    int near;
    int far;
};

void expectEntries(const RangeList& ranges, const std::vector<Expected>& table) {
    ASSERT_EQ(ranges.size(), 2161u);
    for (const Expected& e : table) {
        EXPECT_EQ(ranges[static_cast<std::size_t>(e.k)], (RangePair{e.near, e.far})) << "entry " << e.k;
    }
}

int nonEmptyCount(const RangeList& ranges) {
    int count = 0;
    for (const RangePair& p : ranges) {
        count += (p.first != 0 || p.second != 0) ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST(StepRangePolygon, UnshiftedTriangleFollowsItsTopEdgeWithTheVertexRuleAtFortyFive) {
    const auto ranges = layerRanges({stepRangePolygon(0, {{0, 0}, {5000, 5000}, {-5000, 5000}})})[0];
    // (0, round(5000 / sin theta)) from 45 to 135 degrees; the 45-degree ends come from the vertex.
    expectEntries(ranges, {{719, 0, 0},
                           {720, 0, 7071},
                           {721, 0, 7056},
                           {800, 0, 6104},
                           {1000, 0, 5077},
                           {1080, 0, 5000},
                           {1200, 0, 5176},
                           {1439, 0, 7056},
                           {1440, 0, 7071},
                           {1441, 0, 0},
                           {0, 0, 0},
                           {2160, 0, 0}});
    EXPECT_EQ(nonEmptyCount(ranges), 721);
}

TEST(StepRangePolygon, ShiftedTriangleGetsItsNearEdgeAndSpan) {
    // The triangle (0, 0), (1000, 2000), (-1000, 2000) moved 2000 forward.
    const auto ranges = layerRanges({stepRangePolygon(0, {{0, 2000}, {1000, 4000}, {-1000, 4000}}, 2000, 0)})[0];
    expectEntries(ranges, {{967, 0, 0},
                           {968, 4111, 4122},
                           {1000, 3137, 4062},
                           {1080, 2000, 4000},
                           {1160, 3137, 4062},
                           {1192, 4111, 4122},
                           {1193, 0, 0}});
    EXPECT_EQ(nonEmptyCount(ranges), 1192 - 968 + 1);
}

TEST(StepRangePolygon, FarIsCutAtMaximumRangeAndShortFarIsDropped) {
    // Reaches to y = 40000: straight ahead the far end is pulled back to 30000.
    const auto far = layerRanges({stepRangePolygon(0, {{0, 0}, {2000, 40000}, {-2000, 40000}})})[0];
    EXPECT_EQ(far[1080], (RangePair{0, 30000}));
    // A far edge below the 10 mm minimum is not written; the 45-degree vertex rule has no minimum.
    const auto tiny = layerRanges({stepRangePolygon(0, {{0, 0}, {8, 8}, {-8, 8}})})[0];
    EXPECT_EQ(tiny[1080], (RangePair{0, 0}));
    EXPECT_EQ(tiny[720], (RangePair{0, 11}));
    EXPECT_EQ(tiny[760], (RangePair{0, 10}));   // 50 degrees: 8 / sin 50 = 10.4
    // Too few vertices.
    EXPECT_EQ(nonEmptyCount(layerRanges({stepRangePolygon(0, {{0, 0}, {100, 100}})})[0]), 0);
}

TEST(StepRangeRectangle, UnshiftedRectangleCoversTheSpaceToTheSensor) {
    const auto ranges = layerRanges({rect(0, {-1000, 2000}, {1000, 4000})})[0];
    expectEntries(ranges, {{860, 0, 0},
                           {868, 0, 2241},
                           {880, 0, 2366},
                           {900, 0, 2613},
                           {1000, 0, 4062},
                           {1080, 0, 4000},
                           {1290, 0, 2261},
                           {1300, 0, 0}});
    // Equal corners: nothing.
    EXPECT_EQ(nonEmptyCount(layerRanges({rect(0, {500, 500}, {500, 500})})[0]), 0);
}

TEST(StepRangeRectangle, ShiftedRectangleAroundItsOriginKeepsItsNearSide) {
    // Origin (0, 3000) inside the rectangle (-1000, 2000)-(1000, 4000): the rectangle itself.
    const auto ranges = layerRanges({rect(0, {-1000, 2000}, {1000, 4000}, 3000, 0)})[0];
    EXPECT_EQ(ranges[1080], (RangePair{2000, 4000}));
    EXPECT_EQ(ranges[1000], (RangePair{2031, 4062}));  // 2000 / sin 80 and 4000 / sin 80
}

TEST(StepRangeArc, UnshiftedArcFillsItsStepsWithItsRadius) {
    const auto quarter = layerRanges({stepRangeArc(0, 3000, 0, 90)})[0];
    expectEntries(quarter, {{359, 0, 0}, {360, 0, 3000}, {700, 0, 3000}, {1080, 0, 3000}, {1081, 0, 0}});
    EXPECT_EQ(nonEmptyCount(quarter), 721);

    // Half a step past 0 and short of 90: the halves round away from zero, 360.5 -> 361, 1079.5 -> 1080.
    const auto half = layerRanges({stepRangeArc(0, 3000.4, 0.0625, 89.9375)})[0];
    expectEntries(half, {{360, 0, 0}, {361, 0, 3000}, {1080, 0, 3000}, {1081, 0, 0}});

    // To straight behind: clipped to the last entry; no maximum or minimum range applies.
    const auto back = layerRanges({stepRangeArc(0, 45000, 0, 270)})[0];
    expectEntries(back, {{359, 0, 0}, {360, 0, 45000}, {2160, 0, 45000}});
    // Fewer than three steps: nothing.
    EXPECT_EQ(nonEmptyCount(layerRanges({stepRangeArc(0, 3000, 10, 10.1)})[0]), 0);
    EXPECT_EQ(nonEmptyCount(layerRanges({stepRangeArc(0, 3000, 10, 10.2)})[0]), 3);
}

TEST(StepRangeArc, FullCircleIsWrittenAsTheDiscItIsDrawnAs) {
    for (const auto& [start, end] : std::vector<std::pair<double, double>>{{45, 45}, {-90, 270}}) {
        const auto ranges = layerRanges({stepRangeArc(0, 2500, start, end)})[0];
        EXPECT_EQ(nonEmptyCount(ranges), 2161) << start << ".." << end;
        EXPECT_EQ(ranges[0], (RangePair{0, 2500}));
        EXPECT_EQ(ranges[2160], (RangePair{0, 2500}));
    }
}

TEST(StepRangeArc, DetachedArcGivesNearAndFarAlongTheRay) {
    // Upper half disc of radius 1000 around (0, 5000).
    const auto ranges = layerRanges({stepRangeArc(0, 1000, 0, 180, 5000, 0)})[0];
    expectEntries(ranges, {{970, 0, 0},
                           {989, 0, 0},  // meets the circle below the diameter only
                           {1000, 5077, 5420},
                           {1050, 5011, 5934},
                           {1080, 5000, 6000},
                           {1160, 5077, 5420}});
    // A detached arc behind-left of the sensor: nothing on the steps that point away from it.
    const auto behind = layerRanges({stepRangeArc(0, 1000, 90, 180, 0, 3000)})[0];  // centre (-3000, 0)
    EXPECT_EQ(behind[360], (RangePair{0, 0}));
    EXPECT_EQ(behind[1080], (RangePair{0, 0}));
    // 170 degrees: in through the edge x = -3000, out through the arc.
    EXPECT_EQ(behind[1720], (RangePair{3046, 3808}));
}

TEST(StepRangeDependent, FanRatioAndStraightDeriveFromTheListBefore) {
    const RegionPtr triangle = stepRangePolygon(0, {{0, 0}, {5000, 5000}, {-5000, 5000}});
    {
        const auto ranges = layerRanges({triangle, dependent<RegionFanRecord>(1, 6000)});
        EXPECT_EQ(ranges[1][1080], (RangePair{0, 5000}));   // far 5000 within the offset: unchanged
        EXPECT_EQ(ranges[1][720], (RangePair{0, 6000}));    // far 7071 beyond it: cut
        EXPECT_EQ(ranges[1][0], (RangePair{0, 0}));
    }
    {
        const auto ranges = layerRanges({triangle, dependent<RegionStraightRecord>(1, 1000)});
        EXPECT_EQ(ranges[1][1080], (RangePair{0, 1000}));
        EXPECT_EQ(ranges[1][720], (RangePair{0, 1414}));
        EXPECT_EQ(ranges[1][0], (RangePair{0, 0}));
    }
    {
        const auto ranges = layerRanges({rect(0, {-1000, 2000}, {1000, 4000}), dependent<RegionRatioRecord>(1, 2500),
                                         dependent<RegionRatioRecord>(2, 1000)});
        EXPECT_EQ(ranges[1][1080], (RangePair{0, 2500}));
        EXPECT_EQ(ranges[1][1000], (RangePair{0, 2539}));   // round(2500 * 4062 / 4000)
        EXPECT_EQ(ranges[2][1000], (RangePair{0, 1016}));   // round(1000 * 2539 / 2500)
    }
    {
        const auto ranges = layerRanges({stepRangeArc(0, 3000, 0, 90), dependent<RegionRatioRecord>(1, 1500)});
        EXPECT_EQ(ranges[1][700], (RangePair{0, 1500}));
        EXPECT_EQ(ranges[1][1081], (RangePair{0, 0}));
    }
    {
        const auto ranges = layerRanges(
            {triangle, dependent<RegionFanRecord>(1, 6000), dependent<RegionRatioRecord>(2, 5500)});
        EXPECT_EQ(ranges[2][720], (RangePair{0, 5500}));    // the fan rule with the ratio's offset
        EXPECT_EQ(ranges[2][1080], (RangePair{0, 5000}));
    }
    {
        const auto ranges = layerRanges(
            {triangle, dependent<RegionStraightRecord>(1, 3000), dependent<RegionRatioRecord>(2, 1000)});
        EXPECT_EQ(ranges[2][720], (RangePair{0, 1414}));    // the straight rule with the ratio's offset
    }
    // A dependent region in the first slot, and offset 0, give nothing.
    EXPECT_EQ(nonEmptyCount(layerRanges({dependent<RegionFanRecord>(0, 2000)})[0]), 0);
    EXPECT_EQ(nonEmptyCount(layerRanges({triangle, dependent<RegionStraightRecord>(1, 0)})[1]), 0);
}

TEST(StepRangeFree, InterpolatesBetweenNeighboursAndNeverOutgrowsTheArea) {
    // 31 points on the arc of radius 4000 from 0 to 180 degrees: a free region.
    std::vector<IntPoint> outline;
    for (int i = 0; i <= 30; ++i) {
        const double a = i * 6.0 * 3.141592653589793 / 180.0;
        outline.push_back(IntPoint::rounded(4000 * std::cos(a), 4000 * std::sin(a)));
    }
    const auto ranges = layerRanges({stepRangePolygon(0, outline)})[0];
    ASSERT_EQ(ranges.size(), 2161u);
    EXPECT_EQ(ranges[1080], (RangePair{0, 4000}));          // a vertex straight ahead
    EXPECT_EQ(ranges[1104], (RangePair{0, 3994}));          // 93 degrees: the chord between 90 and 96
    EXPECT_EQ(ranges[200], (RangePair{0, 0}));

    // More vertices than the area has steps: still one entry per step.
    // Steps 1056 to 1104 (87 to 93 degrees, a field of view of 6 degrees): 49 entries.
    VntInformation narrow({{"area_max_range", ParameterType::unsignedDecimal, "30000"},
                           {"first_step", ParameterType::unsignedDecimal, "1056"},
                           {"last_step", ParameterType::unsignedDecimal, "1104"},
                           {"field_of_view", ParameterType::unsignedDecimal, "6"}});
    EXPECT_EQ(layerRanges({stepRangePolygon(0, outline)}, narrow)[0][48], (RangePair{0, 3994}));
    std::vector<IntPoint> dense;   // 61 vertices, 3 degrees apart: more than the 49 steps
    for (int i = 0; i <= 60; ++i) {
        const double a = i * 3.0 * 3.141592653589793 / 180.0;
        dense.push_back(IntPoint::rounded(4000 * std::cos(a), 4000 * std::sin(a)));
    }
    const auto few = layerRanges({stepRangePolygon(0, dense)}, narrow)[0];
    ASSERT_EQ(few.size(), 49u);
    EXPECT_EQ(few[24], (RangePair{0, 4000}));
    for (const RangePair& p : few) {
        EXPECT_EQ(p.first, 0);
        EXPECT_GE(p.second, 3990);
        EXPECT_LE(p.second, 4001);
    }

    // Exactly one vertex per step: the far distances are the vertices' own (a read-back region).
    std::vector<IntPoint> perStep;
    for (int k = 0; k < 49; ++k) {
        perStep.push_back({-2400 + 100 * k, 3000});
    }
    const auto echoed = layerRanges({stepRangePolygon(0, perStep)}, narrow)[0];
    ASSERT_EQ(echoed.size(), 49u);
    EXPECT_EQ(echoed[0], (RangePair{0, 3842}));    // (2400, 3000) comes first by angle
    EXPECT_EQ(echoed[24], (RangePair{0, 3000}));   // (0, 3000)
    EXPECT_EQ(echoed[48], (RangePair{0, 3842}));   // (-2400, 3000)
}

TEST(StepRangeHelpers, IntersectionInsideTestAndSpan) {
    EXPECT_EQ(UtilFunctions::getIntersection({-100, 50}, {100, 50}, {0, 1000}), (Offset{0, 50}));
    EXPECT_EQ(UtilFunctions::getIntersection({-100, 50}, {100, 50}, {0, 10}), (Offset{0, 0}));      // ray too short
    EXPECT_EQ(UtilFunctions::getIntersection({0, 10}, {0, 20}, {0, 1000}), (Offset{0, 0}));         // parallel
    EXPECT_EQ(UtilFunctions::getIntersection({100, 50}, {200, 50}, {0, 1000}), (Offset{0, 0}));     // misses
    EXPECT_EQ(UtilFunctions::getIntersection({0, 50}, {100, 50}, {0, 1000}), (Offset{0, 50}));      // an end counts
    EXPECT_TRUE(UtilFunctions::isInRect({5, 5}, {10, 0}, {0, 10}));
    EXPECT_TRUE(UtilFunctions::isInRect({10, 0}, {10, 0}, {0, 10}));
    EXPECT_FALSE(UtilFunctions::isInRect({11, 0}, {10, 0}, {0, 10}));

    RegionPath square;
    square.moveTo({-10, 100});
    square.lineTo({10, 100});
    square.lineTo({10, 200});
    square.lineTo({-10, 200});
    square.close();
    EXPECT_TRUE(UtilFunctions::isInPath(square, {0, 100}));    // on the near border, inside beyond it
    EXPECT_TRUE(UtilFunctions::isInPath(square, {0, 200}));    // on the far border, inside before it
    EXPECT_FALSE(UtilFunctions::isInPath(square, {0, 99}));
    EXPECT_EQ(UtilFunctions::computeRange45nDeg({{100, 100}, {40000, 40000}, {0, 50}}, 3.141592653589793 / 4, 30000),
              30000);
}

TEST(StepRangeCompletion, FillsMissingRangesOnceAndRenumbers) {
    const LayerRecord layer(7, std::vector<RegionPtr>{stepRangePolygon(0, {{0, 0}, {5000, 5000}, {-5000, 5000}}),
                                                      dependent<RegionFanRecord>(1, 2000)});
    AreaData data(std::vector<AreaRecord>{AreaRecord(5, {layer})});
    const auto completed = ParseAreaPath::calcAreaRange(data, defaultInformation());
    ASSERT_TRUE(completed.has_value());
    ASSERT_EQ(completed->size(), 1u);
    const AreaRecord& area = completed->front();
    EXPECT_EQ(area.areaNumber, 0);
    EXPECT_EQ(area[0].id(), 0);
    EXPECT_EQ(area[0][0]->range()[1080], (RangePair{0, 5000}));
    EXPECT_EQ(area[0][1]->range()[1080], (RangePair{0, 2000}));
    // The original data is not changed, and complete data is left alone.
    EXPECT_TRUE(data[0][0][0]->range().empty());
    EXPECT_FALSE(ParseAreaPath::calcAreaRange(AreaData(*completed), defaultInformation()).has_value());
    EXPECT_FALSE(ParseAreaPath::calcAreaRange(AreaData{}, defaultInformation()).has_value());
}

TEST(StepRangeWriting, ClippingToTheDetectableAreaDropsCrossingsInsideTheMinimumRange) {
    // A detached rectangle from y = 6 to 1000 whose origin lies on its near edge.
    const VntInformation information = defaultInformation();
    const LayerRecord layer(0, std::vector<RegionPtr>{rect(0, {-100, 6}, {100, 1000}, 6, 0)});
    const auto paths = CreatePath::layer(layer, RegionShapeVertices::layer(layer), RegionShapeVertices::origins(layer));
    EXPECT_EQ(ParseAreaPath::parseLayerPath(information, layer, paths)[0][1080], (RangePair{6, 1000}));
    // Clipped, the near edge lies inside the 10 mm blind disc; the diagonals' crossing at
    // 503 is the nearest one left.
    const RegionPath clipped = DetectableAreaPath::clip(DetectableAreaPath::create(information), paths[0]);
    EXPECT_EQ(ParseAreaPath::parseLayerPath(information, layer, {clipped})[0][1080], (RangePair{503, 1000}));
    EXPECT_FALSE(DetectableAreaPath::create(information).contains({0, -100}));   // behind, outside the view
    EXPECT_TRUE(DetectableAreaPath::create(information).contains({21213, -21213}));   // -45 degrees, at 30000
    EXPECT_FALSE(DetectableAreaPath::create(information).contains({21214, -21214}));
}

TEST(StepRangeLimits, InformationBeyondItsLimitsIsHeldWithoutOverflow) {
    // Values a sensor might report that overflowed or ran away before: each is
    // held at its limit, so the ranges stay computable and bounded.
    const std::vector<std::vector<InformationRecord>> reports = {
        {{"last_step", ParameterType::unsignedDecimal, "2147483647"}},
        {{"first_step", ParameterType::signedDecimal, "-2147483648"}},
        {{"min_range", ParameterType::unsignedHexadecimal, "FFFF"},
         {"range_resolution", ParameterType::unsignedDecimal, "40000"}},
        {{"field_of_view", ParameterType::unsignedDecimal, "9000000000"}},
        {{"area_max_range", ParameterType::unsignedDecimal, "9000000000"}},
        {{"last_step", ParameterType::unsignedDecimal, "2000000000"}},
    };
    for (const auto& records : reports) {
        const VntInformation information(records);
        const auto ranges = layerRanges({stepRangePolygon(0, {{0, 0}, {5000, 5000}, {-5000, 5000}}),
                                         stepRangeArc(1, 3000, 0, 180), rect(2, {-500, 100}, {500, 900})},
                                        information);
        ASSERT_EQ(ranges.size(), 3u) << records.front().key;
        EXPECT_LE(ranges[0].size(), 65536u) << records.front().key;
        const LayerRecord layer(0, std::vector<RegionPtr>{stepRangePolygon(0, {{0, 0}, {5000, 5000}, {-5000, 5000}})});
        const auto completed = ParseAreaPath::calcAreaRange(AreaData(std::vector<AreaRecord>{AreaRecord(1, {layer})}),
                                                            information);
        ASSERT_TRUE(completed.has_value()) << records.front().key;
        EXPECT_LE(completed->front()[0][0]->range().size(), 65536u);
    }
}

TEST(StepRangePolygon, ShiftedSquareWithADentAroundTheSensorIsNotWrittenEverywhere) {
    // The square (-1000, -300) to (1000, 1700) dented up to (0, 400) around the sensor, origin
    // (-3000, -1500): the sensor lies outside, so the steps that point behind it stay empty.
    const auto ranges = layerRanges(
        {stepRangePolygon(0, {{-1000, -300}, {0, 400}, {1000, -300}, {1000, 1700}, {-1000, 1700}}, -1500, 3000)})[0];
    ASSERT_EQ(ranges.size(), 2161u);
    EXPECT_LT(nonEmptyCount(ranges), 2161);
    EXPECT_EQ(ranges[0], (RangePair{0, 0}));
    EXPECT_EQ(ranges[2160], (RangePair{0, 0}));
    EXPECT_NE(ranges[1080], (RangePair{0, 0}));  // straight ahead through the dent into the square
}

namespace {

// The nearest and farthest crossing of step k's ray (default geometry) with the edges of a convex
// outline, rounded; near 0 when the outline holds the sensor; (0, 0) when the ray misses it.
RangePair convexOutlineCrossings(const std::vector<IntPoint>& outline, int k) {
    const double theta = (k / 8.0 - 45.0) * 3.141592653589793 / 180.0;
    const Offset d{std::cos(theta), std::sin(theta)};
    auto cross = [](Offset u, Offset v) { return u.dx * v.dy - u.dy * v.dx; };
    double near = std::numeric_limits<double>::infinity();
    double far = -1.0;
    int positive = 0;
    int negative = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Offset a{static_cast<double>(outline[i].x), static_cast<double>(outline[i].y)};
        const IntPoint& next = outline[(i + 1) % outline.size()];
        const Offset e = Offset{static_cast<double>(next.x), static_cast<double>(next.y)} - a;
        (cross(e, -a) > 0 ? positive : negative) += 1;
        const double den = cross(d, e);
        if (std::abs(den) < 1e-12) {
            continue;
        }
        const double t = cross(a, e) / den;
        const double s = cross(a, d) / den;
        if (t > 0.0 && s >= 0.0 && s <= 1.0) {
            near = std::min(near, t);
            far = std::max(far, t);
        }
    }
    if (far < 0.0) {
        return {0, 0};
    }
    const bool holdsSensor = positive == 0 || negative == 0;
    return {holdsSensor ? 0 : static_cast<int>(std::lround(near)), static_cast<int>(std::lround(far))};
}

std::vector<IntPoint> circleOutline(int count, double radius, Offset centre, double fromDeg) {
    std::vector<IntPoint> points;
    for (int i = 0; i < count; ++i) {
        const double a = (fromDeg + 360.0 * i / count) * 3.141592653589793 / 180.0;
        points.push_back(IntPoint::rounded(centre.dx + radius * std::cos(a), centre.dy + radius * std::sin(a)));
    }
    return points;
}

}  // namespace

// A convex polygon placed around its own origin (shifted away from the sensor) is written as the
// outline the user placed: on every step its near and far distances are the ray's crossings with
// the outline's edges, the side that faces the sensor included.
TEST(StepRangePolygon, ConvexPolygonAroundItsShiftedOriginIsWrittenAsItsOutline) {
    struct Case {
        const char* name;
        RegionPtr region;
    };
    // A circle of 15 points, radius 4000, around an origin 6000 straight ahead.
    const std::vector<IntPoint> circle{{3995, 6209},   {3570, 7804},   {2539, 9091},  {1076, 9853},  {-571, 9959},
                                       {-2120, 9392},  {-3308, 8248},  {-3934, 6722}, {-3891, 5073}, {-3186, 3582},
                                       {-1939, 2502},  {-363, 2016},   {1276, 2209},  {2697, 3046},  {3660, 4386}};
    const std::vector<Case> cases = {
        {"circle ahead", stepRangePolygon(0, circle, 6000, 0)},
        {"circle ahead, rotated 50 degrees",
         std::make_shared<RegionPolygonRecord>(stepRangeBase(0, 6000, 0), circle)->rotate(50)},
        {"circle ahead, rotated -70 degrees",
         std::make_shared<RegionPolygonRecord>(stepRangeBase(0, 6000, 0), circle)->rotate(-70)},
        // A pentagon around the origin (3000, 4000), the origin off its centre.
        {"pentagon ahead right",
         stepRangePolygon(0, {{1500, 2500}, {5500, 3000}, {6000, 6000}, {3000, 7500}, {1000, 5500}}, 4000, -3000)},
        // A square of side 4000 turned 30 degrees about its centre, the origin (-3000, 5000).
        {"turned square ahead left",
         stepRangePolygon(0, {{-3732, 2268}, {-268, 4268}, {-2268, 7732}, {-5732, 5732}}, 5000, 3000)},
        // A hexagon around the origin (0, 1000) that also holds the sensor.
        {"hexagon around the sensor", stepRangePolygon(0, circleOutline(6, 3000, {0, 1000}, 10), 1000, 0)},
        // A triangle with a vertex straight behind its origin (0, 5000), towards the sensor.
        {"triangle pointing at the sensor", stepRangePolygon(0, {{0, 2000}, {3000, 7000}, {-3000, 7000}}, 5000, 0)},
    };
    for (const Case& c : cases) {
        const auto& record = static_cast<const RegionPolygonRecord&>(*c.region);
        const auto ranges = layerRanges({c.region})[0];
        ASSERT_EQ(ranges.size(), 2161u) << c.name;
        int compared = 0;
        for (int k = 0; k <= 2160; k += 10) {
            const RangePair expected = convexOutlineCrossings(record.vertices(), k);
            const RangePair written = ranges[static_cast<std::size_t>(k)];
            EXPECT_NEAR(written.first, expected.first, 1) << c.name << ", entry " << k;
            EXPECT_NEAR(written.second, expected.second, 1) << c.name << ", entry " << k;
            compared += expected.second != 0 ? 1 : 0;
        }
        EXPECT_GT(compared, 5) << c.name;
    }
}
