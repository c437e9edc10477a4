/*
 * Checks the plane geometry behind the measurements: converting steps to points and back, ordering
 * points by angle, lines with their crossings, and rounding to whole coordinates. In the step
 * conversions the front is the positive y axis at step 1080, and rising steps turn
 * counterclockwise. The tests are independent of each other and share only the two constants
 * below. Whole-number points are compared exactly, while most computed fractions get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "VntLib/Utility/Line.h"
#include "VntLib/Utility/ListPairExtension.h"
#include "VntLib/Utility/ListPointExtension.h"
#include "VntLib/Utility/PointExtension.h"
#include "VntLib/Utility/VntLibUtility.h"

using namespace qor;

namespace {
// With 2880 steps to a turn, a quarter turn is 720 steps: step 1800 is 1080 + 720 and points to
// the left, along negative x.
constexpr double kRadPerStep = 2 * std::numbers::pi / 2880;
constexpr double kVertexGeometryPi = std::numbers::pi;
}  // namespace

TEST(VntLibUtility, StepsAndPlanePointsConvertAroundTheFrontStep) {
    struct Case { int step; IntPoint point; };
    const std::vector<Case> cases = {{1080, {0, 1000}}, {1800, {-1000, 0}}, {360, {1000, 0}}, {2520, {0, -1000}}};
    for (const auto& c : cases) {
        EXPECT_EQ(VntLibUtility::toPoint(1000, c.step, kRadPerStep, 1080), c.point) << c.step;
        // Step 2520 lies half a turn from the front, straight to the back. The way back gives
        // -360, the same direction one full turn of 2880 lower, so this one step does not survive
        // the round trip.
        EXPECT_NEAR(VntLibUtility::fromXY(RealPoint(c.point), kRadPerStep, 1080), c.step == 2520 ? -360 : c.step,
                    1e-9)
            << c.step;
    }
    // One step past the front is a quarter turn plus one step width. toXY keeps the fractions that
    // toPoint rounds away.
    const RealPoint raw = VntLibUtility::toXY(1000, 1081, kRadPerStep, 1080);
    EXPECT_DOUBLE_EQ(raw.x, 1000 * std::cos(kRadPerStep + kVertexGeometryPi / 2));
    EXPECT_DOUBLE_EQ(raw.y, 1000 * std::sin(kRadPerStep + kVertexGeometryPi / 2));
    EXPECT_EQ(VntLibUtility::toPoint(0, 17, kRadPerStep, 1080), (IntPoint{0, 0}));
}

// Results run from -360 up to just below 2520. The two points are only 2 apart, but each is about
// 0.46 steps from the back, on opposite sides: the left one gives about 2519.54 and the right one
// about -359.54. Code that compares steps across the back has to expect this jump.
TEST(VntLibUtility, FromXYPutsTheSeamAtTheBack) {
    const double leftOfBack = VntLibUtility::fromXY({-1, -1000}, kRadPerStep, 1080);
    const double rightOfBack = VntLibUtility::fromXY({1, -1000}, kRadPerStep, 1080);
    EXPECT_LT(leftOfBack, 2520);
    EXPECT_GT(leftOfBack, 2519);
    EXPECT_GT(rightOfBack, -360);
    EXPECT_LT(rightOfBack, -359);
    // The origin has atan2 0: a quarter turn right of the front.
    EXPECT_DOUBLE_EQ(VntLibUtility::fromXY({0, 0}, kRadPerStep, 1080), 360);
}

// Straight down counts as three quarters of a turn, not as minus a quarter. The third quadrant
// follows on from the second: (-5, -5) gives 5/4 pi where atan2 alone would give -3/4 pi. The
// origin has no direction and is given the angle of straight up.
TEST(PointExtension, AngleCoversMinusQuarterToThreeQuartersTurn) {
    struct Case { IntPoint p; double angle; };
    const std::vector<Case> cases = {
        {{0, 0}, kVertexGeometryPi / 2},       {{0, 7}, kVertexGeometryPi / 2},
        {{0, -5}, 3 * kVertexGeometryPi / 2},  {{-5, 0}, kVertexGeometryPi},
        {{5, -5}, -kVertexGeometryPi / 4},     {{5, 5}, kVertexGeometryPi / 4},
        {{-5, -5}, 5 * kVertexGeometryPi / 4}, {{-5, 5}, 3 * kVertexGeometryPi / 4},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(PointExtension::angle(c.p), c.angle) << c.p.toString();
    EXPECT_EQ(PointExtension::distance({3, 4}), 5);
    // Distances are whole numbers: the root of 10,000,000 is 3162.28 and becomes 3162.
    EXPECT_EQ(PointExtension::distance({1000, 3000}), 3162);
    EXPECT_EQ(PointExtension::distance({1, 1}), 1);
}

// By angle alone the origin, which counts as 90 degrees, would stand between the points at 45 and
// 135 degrees. It is expected behind both.
TEST(ListPointExtension, SortByAngleIsStableAndPutsTheOriginLast) {
    const std::vector<IntPoint> input = {{0, 0}, {-100, 100}, {100, 100}};
    EXPECT_EQ(ListPointExtension::sortByAngle(input), (std::vector<IntPoint>{{100, 100}, {-100, 100}, {0, 0}}));
    EXPECT_EQ(input.front(), (IntPoint{0, 0}));  // argument unchanged
    // Equal angles keep their order; only the first origin moves.
    EXPECT_EQ(ListPointExtension::sortByAngle({{200, 200}, {0, 0}, {100, 100}, {0, 0}}),
              (std::vector<IntPoint>{{200, 200}, {100, 100}, {0, 0}, {0, 0}}));
    EXPECT_TRUE(ListPointExtension::sortByAngle({}).empty());
}

TEST(ListPointExtension, MaximaOfAListAndNothingForAnEmptyOne) {
    const std::vector<IntPoint> points = {{-1000, 3000}, {1000, 3000}, {0, 0}, {3000, -5000}};
    EXPECT_EQ(ListPointExtension::getMaxYValue(points), 3000);
    // The farthest point is (3000, -5000) at 5830.95, so the distance is rounded to the nearest
    // whole number, not cut off.
    EXPECT_EQ(ListPointExtension::getMaxDistance(points), 5831);
    EXPECT_EQ(ListPointExtension::getMaxYValue({}), std::nullopt);
    EXPECT_EQ(ListPointExtension::getMaxDistance({}), std::nullopt);
}

// Steps 0 to 2160 of 2880 cover 270 degrees, with index 1080 in front. Index 0 is 135 degrees to
// the right of that, which gives (707, -707) for a distance of 1000; the last index mirrors it on
// the left.
TEST(ListPairExtension, PairsSpreadOverTheStepSpanWithItsMiddleInFront) {
    RangeList ranges(2161, RangePair{0, 1000});
    ranges[1].second = 0;
    const auto points = ListPairExtension::toXY(ranges, 2880, 0, 2160);
    ASSERT_EQ(points.size(), 2161u);
    EXPECT_EQ(points[0], (IntPoint{707, -707}));
    EXPECT_EQ(points[1], (IntPoint{0, 0}));  // only the far distance counts
    EXPECT_EQ(points[1080], (IntPoint{0, 1000}));
    EXPECT_EQ(points[2160], (IntPoint{-707, -707}));
    // With 0 steps to a turn there is no angle per step, so the result is an empty list.
    EXPECT_TRUE(ListPairExtension::toXY(ranges, 0, 0, 2160).empty());
}

// Slope and intercept mean something only together with the status: a line parallel to y reports 0
// for both, and a slope of 0 also belongs to a line parallel to x. Two equal points share their x
// and so count as parallel to y.
TEST(Line, StatusSlopeAndInterceptFollowTheTwoPoints) {
    struct Case { IntPoint p1; IntPoint p2; LineStatus status; double slope; double intercept; };
    const std::vector<Case> cases = {
        {{0, 100}, {100, 300}, LineStatus::valid, 2.0, 100.0},
        {{0, 500}, {1000, 500}, LineStatus::xParallel, 0.0, 500.0},
        {{300, 0}, {300, 900}, LineStatus::yParallel, 0.0, 0.0},
        {{7, 7}, {7, 7}, LineStatus::yParallel, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        const Line line(c.p1, c.p2);
        EXPECT_EQ(line.status(), c.status) << c.p1.toString();
        EXPECT_DOUBLE_EQ(line.slope(), c.slope);
        EXPECT_DOUBLE_EQ(line.intercept(), c.intercept);
    }
    // Each coordinate is rounded by itself, halves away from zero: 10.5 becomes 11 and -2.5
    // becomes -3.
    const Line rounded = Line::fronOffset({0.4, 0.6}, {10.5, -2.5});
    EXPECT_EQ(rounded.p1(), (IntPoint{0, 1}));
    EXPECT_EQ(rounded.p2(), (IntPoint{11, -3}));
}

// The sloped line is y = 2x + 100, so y = 200 is met at x = 50. Where a whole line matches the
// question, one answer is still given: the horizontal line returns its end with the larger x.
TEST(Line, PointsAtAGivenXOrY) {
    const Line horizontal({0, 500}, {1000, 500});
    const Line vertical({300, 0}, {300, 900});
    const Line sloped({0, 100}, {100, 300});
    EXPECT_EQ(horizontal.getIntersectionPointWithY(500), (IntPoint{1000, 500}));  // the larger x
    EXPECT_EQ(vertical.getIntersectionPointWithY(42), (IntPoint{300, 42}));
    EXPECT_EQ(sloped.getIntersectionPointWithY(200), (IntPoint{50, 200}));
    EXPECT_EQ(sloped.getIntersectionPointWithY(101), (IntPoint{1, 101}));  // 0.5 rounds away from zero
    EXPECT_EQ(horizontal.getIntersectionPointWithX(3), (IntPoint{3, 500}));
    EXPECT_EQ(sloped.getIntersectionPointWithXDouble(0.25), (RealPoint{0.25, 100.5}));
    // A vertical line has no single y for a given x; the result matches its slope and intercept of
    // 0.
    EXPECT_EQ(vertical.getIntersectionPointWithXDouble(5), (RealPoint{5, 0}));
}

// The order of the two lines must not matter, so the mixed cases are asked both ways. The gentle
// line is y = x / 2 and meets x = 300 at 150.
TEST(Line, CrossingsOfInfiniteLines) {
    const Line horizontal({0, 500}, {1000, 500});
    const Line vertical({300, 0}, {300, 900});
    EXPECT_EQ(horizontal.getIntersectionPoint(vertical), (RealPoint{300, 500}));
    EXPECT_EQ(vertical.getIntersectionPoint(horizontal), (RealPoint{300, 500}));

    const Line rising({0, 0}, {1000, 1000});
    const Line falling({0, 1000}, {1000, 0});
    EXPECT_EQ(rising.getIntersectionPoint(falling), (RealPoint{500, 500}));
    const Line gentle({0, 0}, {1000, 500});
    EXPECT_EQ(gentle.getIntersectionPoint(vertical), (RealPoint{300, 150}));
    EXPECT_EQ(vertical.getIntersectionPoint(gentle), (RealPoint{300, 150}));
    EXPECT_EQ(gentle.getIntersectionPoint(horizontal), (RealPoint{1000, 500}));  // beyond the segment

    // Parallel lines have no crossing, whether sloped, horizontal or vertical; the caller gets an
    // empty optional.
    EXPECT_FALSE(rising.getIntersectionPoint(Line({0, 10}, {10, 20})).has_value());
    EXPECT_FALSE(horizontal.getIntersectionPoint(Line({0, 0}, {5, 0})).has_value());
    EXPECT_FALSE(vertical.getIntersectionPoint(Line({0, 0}, {0, 5})).has_value());
}

// The test is for the segment, not the infinite line, and the tolerance holds at its ends too:
// 0.000005 beyond an end still passes, 0.1 does not. The vertical segment is given from top to
// bottom to show that the order of its ends is irrelevant. A segment of zero length contains its
// own point.
TEST(Line, IsOnLineAllowsATinyTolerance) {
    struct Case { Line line; RealPoint q; bool on; };
    const std::vector<Case> cases = {
        {Line({0, 0}, {1000, 1000}), {500, 500}, true},
        {Line({0, 0}, {1000, 1000}), {1000.000001, 1000.000001}, true},
        {Line({0, 0}, {1000, 1000}), {1000.1, 1000.1}, false},
        {Line({0, 0}, {1000, 1000}), {500, 501}, false},
        {Line({0, 500}, {1000, 500}), {1000.000005, 500}, true},
        {Line({0, 500}, {1000, 500}), {-0.1, 500}, false},
        {Line({300, 900}, {300, 0}), {300.000001, 0}, true},
        {Line({300, 900}, {300, 0}), {300, 900.1}, false},
        {Line({7, 7}, {7, 7}), {7, 7}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line.isOnLine(c.q), c.on) << c.q.x << "," << c.q.y;
    }
}

TEST(Line, CircleAroundTheOriginMeetsTheSegment) {
    const Line horizontal({-2000, 1000}, {2000, 1000});
    EXPECT_EQ(horizontal.getIntersectionWithArcAtOrigin(1000),
              (std::vector<RealPoint>{{0, 1000}, {0, 1000}}));  // touching point twice
    // At y = 1000 a radius of 1500 leaves x² = 2,250,000 - 1,000,000, so x is 1118.034 to either
    // side, the positive one first.
    const auto two = horizontal.getIntersectionWithArcAtOrigin(1500);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two[0].x, 1118.034, 1e-3);
    EXPECT_NEAR(two[1].x, -1118.034, 1e-3);
    EXPECT_TRUE(horizontal.getIntersectionWithArcAtOrigin(500).empty());

    const auto vertical = Line({500, -2000}, {500, 2000}).getIntersectionWithArcAtOrigin(1000);
    ASSERT_EQ(vertical.size(), 2u);
    EXPECT_NEAR(vertical[0].y, 866.025, 1e-3);
    EXPECT_NEAR(vertical[1].y, -866.025, 1e-3);

    const auto diagonal = Line({0, 0}, {2000, 2000}).getIntersectionWithArcAtOrigin(1000);
    ASSERT_EQ(diagonal.size(), 1u);  // the other crossing lies off the segment
    EXPECT_NEAR(diagonal[0].x, 707.107, 1e-3);
    // The segment ends about 141 from the origin, well inside the circle, so it never reaches it.
    EXPECT_TRUE(Line({0, 0}, {100, 100}).getIntersectionWithArcAtOrigin(1000).empty());
}

// Converting a double outside the range of int is undefined in C++, so such values are held at the
// nearest limit and NaN becomes 0. Addition is limited in the same way, each coordinate for
// itself: x stays at the maximum while y still becomes 2.
TEST(IntPoint, RoundingIsHalfAwayFromZeroAndSaturatesOutsideInput) {
    EXPECT_EQ(IntPoint::rounded(2.5, -2.5), (IntPoint{3, -3}));
    EXPECT_EQ(IntPoint::rounded(0.49, -0.5), (IntPoint{0, -1}));
    EXPECT_EQ(IntPoint::rounded(1e300, -1e300),
              (IntPoint{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}));
    EXPECT_EQ(IntPoint::rounded(std::nan(""), std::numeric_limits<double>::infinity()),
              (IntPoint{0, std::numeric_limits<int>::max()}));
    EXPECT_EQ((IntPoint{std::numeric_limits<int>::max(), 0} + IntPoint{1, 2}),
              (IntPoint{std::numeric_limits<int>::max(), 2}));
    EXPECT_EQ((IntPoint{-3, 4}).toString(), "(-3, 4)");
}
