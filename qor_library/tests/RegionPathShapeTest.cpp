#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "Common/IndexOutOfRangeError.h"
#include "RegionPath/ArcPath.h"
#include "RegionPath/ArcPathInfo.h"
#include "RegionPath/CreatePath.h"
#include "RegionPath/CreateRectSupporter.h"
#include "RegionPath/FreePath.h"
#include "RegionPath/ListOffsetExtension.h"
#include "RegionPath/RectPath.h"
#include "RegionPath/RegionShapeVertices.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace qor;

namespace {

std::vector<Offset> arcEnds(Offset origin, double radius, double startDeg, double endDeg) {
    std::vector<Offset> ends;
    for (const double deg : {startDeg, endDeg}) {
        const double a = deg / 180 * std::numbers::pi;
        ends.push_back({radius * std::cos(a) + origin.dx, radius * std::sin(a) + origin.dy});
    }
    return ends;
}

RegionRecord regionPathShapeBase(int id) { return RegionRecord(id); }

std::vector<RegionPath> layerPaths(const std::vector<RegionPtr>& regions) {
    const LayerRecord layer(0, regions);
    return CreatePath::layer(layer, RegionShapeVertices::layer(layer), RegionShapeVertices::origins(layer));
}

std::vector<Offset> corners(Offset v1, Offset v2) {
    return {v1, {v1.dx, v2.dy}, v2, {v2.dx, v1.dy}};
}

}  // namespace

TEST(ArcPathShape, EqualAnglesDrawTheDiscAndThreeQuartersEndBehind) {
    const RegionPath disc = ArcPath::create(arcEnds({}, 3000, 45, 45), {});
    EXPECT_TRUE(disc.contains({-2000, -2000}));
    EXPECT_TRUE(disc.contains({2000, -2000}));
    EXPECT_FALSE(disc.contains({2200, -2200}));

    const RegionPath threeQuarters = ArcPath::create(arcEnds({}, 3000, 0, 270), {});
    EXPECT_TRUE(threeQuarters.contains({-1000, -1000}));
    EXPECT_TRUE(threeQuarters.contains({1000, 1000}));
    EXPECT_FALSE(threeQuarters.contains({1000, -1000}));

    const ArcPathInfo info({}, arcEnds({}, 3000, 0, 270));
    EXPECT_NEAR(info.startRad, 0.0, 1e-12);
    EXPECT_NEAR(info.sweepRad, 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(info.radius, 3000, 1e-9);

    try {
        ArcPath::create({{1, 1}}, {});
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The rawVertices arg is only supported with whose length is 2.");
    }
}

TEST(ArcPathShape, DetachedHalfTurnIsWidenedTowardsTheSensorOnlyWhenItsOriginIsNotBetweenItsEnds) {
    // Three quarters around (3000, 3000) without the lower-right quarter; seen from the sensor
    // the origin (45 deg) is not between the end points (36.9 and 33.7 deg): the part of the
    // circle between the origin's direction and the middle end point's is added.
    const Offset origin{3000, 3000};
    const RegionPath widened = ArcPath::create(arcEnds(origin, 1000, 0, 270), origin);
    EXPECT_TRUE(widened.contains({3300, 2900}));    // in the missing quarter, inside the wedge
    EXPECT_FALSE(widened.contains({3700, 2400}));   // in the missing quarter, outside the wedge
    EXPECT_TRUE(widened.contains({2500, 3500}));

    // The upper half around (0, 5000): the origin lies between the ends, so it stays the sector.
    const Offset front{0, 5000};
    const RegionPath half = ArcPath::create(arcEnds(front, 1000, 0, 180), front);
    EXPECT_TRUE(half.contains({0, 5500}));
    EXPECT_FALSE(half.contains({0, 4500}));

    // Less than half a turn is never widened.
    const RegionPath quarter = ArcPath::create(arcEnds(origin, 1000, 0, 90), origin);
    EXPECT_FALSE(quarter.contains({3300, 2900}));
    EXPECT_TRUE(quarter.contains({3300, 3300}));

    EXPECT_EQ(ArcPath::sortByValues({{0, 2.0}, {1, 1.0}, {2, 1.0}}),
              (std::vector<std::pair<int, double>>{{1, 1.0}, {2, 1.0}, {0, 2.0}}));
}

TEST(RectPathShape, OutlineDependsOnWhereTheOriginLies) {
    // Origin inside: exactly the rectangle.
    const RegionPath around = RectPath::create(corners({-1000, 2000}, {1000, 4000}), {0, 3000});
    EXPECT_TRUE(around.contains({900, 2100}));
    EXPECT_FALSE(around.contains({0, 1900}));

    // One quadrant of an unshifted sensor: the space between the sensor and the rectangle too,
    // outlined without the nearest corner (1000, 1000).
    const RegionPath single = RectPath::create(corners({1000, 1000}, {2000, 3000}), {});
    EXPECT_TRUE(single.contains({1500, 2000}));
    EXPECT_TRUE(single.contains({1100, 900}));
    EXPECT_TRUE(single.contains({300, 500}));
    EXPECT_FALSE(single.contains({1500, 700}));

    // Left of the sensor with its top edge on the x axis.
    const RegionPath left = RectPath::create(corners({-3000, 0}, {-1000, -2000}), {});
    EXPECT_TRUE(left.contains({-2000, -1000}));
    EXPECT_TRUE(left.contains({-500, -500}));
    EXPECT_FALSE(left.contains({-500, -1500}));

    // A shifted rectangle is built about its own origin.
    const RegionPath moved = RectPath::create(corners({4000, 1000}, {5000, 3000}), {3000, 0});
    EXPECT_TRUE(moved.contains({3500, 500}));
    EXPECT_FALSE(moved.contains({2500, 500}));
}

TEST(RectPathShape, CornerOrderPerQuadrantCase) {
    struct Case {
        std::vector<Offset> corners;
        std::vector<Offset> expected;
    };
    const std::vector<Case> cases = {
        // Behind, across the y axis: each pair by |y|.
        {corners({-1000, -1000}, {1000, -3000}), {{1000, -1000}, {1000, -3000}, {-1000, -3000}, {-1000, -1000}}},
        // Left, two corners on the x axis: those two first, by x descending.
        {corners({-3000, 0}, {-1000, -2000}), {{-1000, 0}, {-3000, 0}, {-3000, -2000}, {-1000, -2000}}},
        // In front, a side on the y axis: its nearer corner is dropped.
        {corners({-2000, 1000}, {0, 3000}), {{0, 3000}, {-2000, 3000}, {-2000, 1000}}},
        // Right, across the x axis without the origin: first two, then x descending.
        {corners({1000, -1000}, {3000, 1000}), {{1000, -1000}, {3000, -1000}, {3000, 1000}, {1000, 1000}}},
        // Right with the origin as a corner: origin, the corner on the y axis, then the far corner.
        {corners({0, 0}, {2000, -1000}), {{0, 0}, {0, -1000}, {2000, -1000}, {2000, 0}}},
        // One quadrant: the nearest corner goes.
        {corners({1000, 1000}, {2000, 3000}), {{2000, 1000}, {2000, 3000}, {1000, 3000}}},
        // One quadrant, a flat rectangle with repeated corners: duplicates go instead.
        {corners({1000, 1000}, {2000, 1000}), {{2000, 1000}, {1000, 1000}}},
    };
    for (const Case& c : cases) {
        std::vector<Offset> relative = c.corners;
        EXPECT_EQ(CreateRectSupporter::getPathVertices(relative, ListOffsetExtension::getQuadrants(relative)),
                  c.expected);
    }
    EXPECT_EQ(CreateRectSupporter::sortByYAxis({1, -5}, {2, 5}), (std::vector<Offset>{{1, -5}, {2, 5}}));
    try {
        CreateRectSupporter::getPathVertices({{1, 1}}, {1});
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The method supports only in the case that the number of verticeis is 4.");
    }
}

TEST(DependentPathShape, StraightFanAndRatioComeFromTheRegionBefore) {
    const RegionPtr square = std::make_shared<RegionPolygonRecord>(
        regionPathShapeBase(0), std::vector<IntPoint>{{0, 0}, {4000, 4000}, {-4000, 4000}});
    {
        const auto paths = layerPaths({square, std::make_shared<RegionStraightRecord>(regionPathShapeBase(1), 1000)});
        EXPECT_TRUE(paths[1].contains({0, 900}));
        EXPECT_FALSE(paths[1].contains({0, 1100}));
        EXPECT_FALSE(paths[1].contains({1000, 500}));   // outside the region before
    }
    {
        const auto paths = layerPaths({square, std::make_shared<RegionFanRecord>(regionPathShapeBase(1), 2000)});
        EXPECT_TRUE(paths[1].contains({1400, 1400}));
        EXPECT_FALSE(paths[1].contains({1500, 1500}));
    }
    // Offset 0, and a dependent region in the first slot, are empty.
    EXPECT_TRUE(layerPaths({square, std::make_shared<RegionStraightRecord>(regionPathShapeBase(1), 0)})[1].isEmpty());
    EXPECT_TRUE(layerPaths({std::make_shared<RegionFanRecord>(regionPathShapeBase(0), 2000)})[0].isEmpty());
    EXPECT_TRUE(layerPaths({std::make_shared<RegionRatioRecord>(regionPathShapeBase(0), 2000)})[0].isEmpty());

    // A ratio after an arc from 0 to 45 degrees: scaled by offset / largest end-point y.
    {
        const auto paths = layerPaths({std::make_shared<RegionArcRecord>(regionPathShapeBase(0), 4000, 0, 45),
                                       std::make_shared<RegionRatioRecord>(regionPathShapeBase(1), 1414)});
        // y of the 45-degree end point is 2828.4: factor 0.5.
        EXPECT_TRUE(paths[1].contains({1990, 10}));
        EXPECT_FALSE(paths[1].contains({2010, 10}));
    }
    // From 45 to 135 degrees (spanning the front): by offset / the farther end point's distance.
    {
        const auto paths = layerPaths({std::make_shared<RegionArcRecord>(regionPathShapeBase(0), 4000, 45, 135),
                                       std::make_shared<RegionRatioRecord>(regionPathShapeBase(1), 1000)});
        EXPECT_TRUE(paths[1].contains({0, 990}));
        EXPECT_FALSE(paths[1].contains({0, 1010}));
    }
    // A ratio after ratios takes the nearest region before them that is not a ratio.
    {
        const auto paths = layerPaths(
            {std::make_shared<RegionRectRecord>(regionPathShapeBase(0), IntPoint{-1000, 2000}, IntPoint{1000, 4000}),
             std::make_shared<RegionRatioRecord>(regionPathShapeBase(1), 3000),
             std::make_shared<RegionRatioRecord>(regionPathShapeBase(2), 2000)});
        EXPECT_TRUE(paths[2].contains({0, 1990}));
        EXPECT_FALSE(paths[2].contains({0, 2010}));
    }
}

TEST(FreePathShape, OutlinedInAngularOrderWhateverTheStoredOrder) {
    const std::vector<Offset> ordered = {{3000, 1000}, {0, 3000}, {-3000, 1000}};
    const std::vector<Offset> shuffled = {{-3000, 1000}, {3000, 1000}, {0, 3000}};
    const RegionPath a = FreePath::create(ordered, {});
    const RegionPath b = FreePath::create(shuffled, {});
    for (const Offset p : {Offset{0, 2900}, Offset{0, 3100}, Offset{1000, 900}, Offset{-2500, 900}, Offset{0, -10}}) {
        EXPECT_EQ(a.contains(p), b.contains(p)) << p.dx << "," << p.dy;
    }
    EXPECT_TRUE(b.contains({0, 2900}));
    EXPECT_TRUE(FreePath::create({}, {}).isEmpty());
}

TEST(CreatePathLayer, ReferenceOutlinesAndBadIndices) {
    const auto outlines = CreatePath::reference({{{0, 1000}, {1000, 1000}, {1000, 2000}}, {}, {{5, 5}, {6, 6}}});
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_TRUE(outlines[0].contains({900, -1100}));   // y is negated
    EXPECT_FALSE(outlines[0].contains({900, 1100}));

    const LayerRecord layer(0, std::vector<RegionPtr>{RegionPolygonRecord::empty(0)});
    EXPECT_THROW(CreatePath::region(layer, {{}}, 1, {}, {}), IndexOutOfRangeError);
    EXPECT_TRUE(CreatePath::region(layer, {{{0, 0}}}, 0, {}, {}).isEmpty());
}
