/*
 * Checks the canvas geometry against numbers worked out by hand, without showing a widget: which
 * grid step and circle radii suit a view, how ruler labels are worded and placed, how far turned
 * polygons and arcs reach, and how a path is cut into dashes. The grid, circle and label tests
 * share one frame, with the sensor origin at (400, 300) on an 800 x 600 canvas. A maximum range of
 * 30000 mm fills 300 pixels there, so 10 m is 100 pixels. The label test also chains two parts,
 * since the ruler takes its line positions from a grid built for the same pan.
 */
#include <cmath>
#include <numbers>

#include <QPainterPath>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <QFontMetricsF>

#include "Extensions/OffsetExtension.h"
#include "Extensions/PathExtension.h"
#include "Model/CircleInfo.h"
#include "Model/CollisionArc.h"
#include "Model/CollisionPoly.h"
#include "Model/CollisionRect.h"
#include "Model/GridLineInfo.h"
#include "Painter/Element/ScaleValuePainter.h"

using namespace canvas;

namespace {

TEST(GridLineInfoTest, TheCoarsestStepThatPutsMoreThanFourLinesAcrossIsChosen) {
    // The interval is in scene pixels and follows from the range: 10 m of 30000 mm over 300 pixels
    // is 100, and each finer step divides that by ten. Levels 3 and 4 both have the interval 0.1,
    // so only the level index tells them apart.
    struct Case { QSizeF visible; int maxRange; int level; double interval; };
    const Case cases[] = {
        {{800, 600}, 30000, 0, 100},        // min(600, 800) / 100 = 6 lines of 10 m
        {{400, 300}, 30000, 1, 10},         // zoom 2: 400 / 100 = 4 is not more than four
        {{200, 150}, 30000, 1, 10},         // zoom 4: 1 m steps
        {{0.02, 0.015}, 30000, 4, 0.1},     // beyond 1 cm: the 1 cm grid, level 4
        {{8, 6}, 30000, 2, 1},              // 8 / 1 = 8: 10 cm
        {{2, 1.5}, 30000, 3, 0.1},          // 2 / 1 = 2, 2 / 0.1 = 20: 1 cm, level 3
    };
    for (const auto& c : cases) {
        const GridLineInfo g(c.visible, QPointF(400, 300), c.maxRange, QPointF(0, 0));
        EXPECT_EQ(g.levelIndex, c.level) << c.visible.width();
        EXPECT_NEAR(g.interval, c.interval, 1e-12) << c.visible.width();
    }
    const GridLineInfo zoom2(QSizeF(400, 300), QPointF(400, 300), 30000, QPointF(0, 0));
    EXPECT_EQ(zoom2.levelIndex, 1) << "exactly four 10 m steps across is not enough";
}

// The right edge stays at 400 + 300 = 700 whatever the range, because the range is scaled to fit
// the 300 pixels. The left edge has to give way instead: at 25000 a 10 m step is 120 pixels and
// 300 / 120 = 2.5, so a left edge at 100 would put no line on the origin.
TEST(GridLineInfoTest, AGridLinePassesThroughTheSensorOrigin) {
    for (const int maxRange : {30000, 25000, 60000, 12345}) {
        const GridLineInfo g(QSizeF(800, 600), QPointF(400, 300), maxRange, QPointF(0, 0));
        ASSERT_TRUE(g.isUsable());
        // Steps from the grid's left edge to the origin; a whole number means a line falls exactly
        // on the sensor.
        const double k = (400 - g.gridRect.left()) / g.interval;
        EXPECT_NEAR(k, std::round(k), 1e-9) << maxRange;
        EXPECT_NEAR(g.gridRect.right(), 700, 1e-9);
        // The argument counts powers of ten above the chosen step, not a level: 12345 settles on a
        // finer level than 30000, yet the factor is ten for both.
        EXPECT_NEAR(g.getInterval(1), 10 * g.interval, 1e-9);
    }
}

TEST(GridLineInfoTest, NoMaximumRangeOrNoZoomGivesNoGrid) {
    EXPECT_FALSE(GridLineInfo(QSizeF(800, 600), QPointF(400, 300), 0, QPointF()).isUsable());
    EXPECT_FALSE(GridLineInfo(QSizeF(800, 600), QPointF(400, 300), -5, QPointF()).isUsable());
    // An all-zero matrix has no inverse, so the widget area cannot be mapped back to the scene and
    // the result is empty.
    EXPECT_FALSE(GridLineInfo::compute(QSizeF(800, 600), QTransform(0, 0, 0, 0, 0, 0), 30000));
    EXPECT_FALSE(GridLineInfo::compute(QSizeF(0, 600), QTransform(), 30000));
    // The visible scene area is the widget rectangle mapped back through the transform: x starts
    // at (0 + 100) / 2 = 50, y at (0 + 50) / 2 = 25, and 800 x 600 halves to 400 x 300.
    const auto g = GridLineInfo::compute(QSizeF(800, 600), QTransform(2, 0, 0, 2, -100, -50), 30000);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->viewportRect, QRectF(50, 25, 400, 300));
}

TEST(CircleInfoTest, OnlyRadiiTheViewCanShowAreKept) {
    // View right of the centre, straddling the horizontal axis.
    const CircleInfo straddle(QSizeF(100, 100), QPointF(410, 250), QPointF(400, 300));
    // The view covers x 410 to 510 and y 250 to 350, so the closest point is on its left edge
    // level with the centre, 10 away, and not at a corner. The farthest point is a right-hand
    // corner, 110 across and 50 up or down.
    EXPECT_DOUBLE_EQ(straddle.minimum, 10);
    EXPECT_NEAR(straddle.maximum, std::hypot(110, 50), 1e-9);
    const CircleInfo around(QSizeF(800, 600), QPointF(0, 0), QPointF(400, 300));
    // With the centre inside the view the smallest radius is 0, and the largest is the distance to
    // a corner, hypot(400, 300) = 500.
    EXPECT_DOUBLE_EQ(around.minimum, 0);
    EXPECT_DOUBLE_EQ(around.maximum, 500);
    const CircleInfo quadrant(QSizeF(100, 100), QPointF(430, 340), QPointF(400, 300));
    // A view wholly in one quadrant is closest at a corner: (430, 340) is 30 and 40 away, which
    // gives 50. Index 0 is the top left corner.
    EXPECT_DOUBLE_EQ(quadrant.minimum, 50);
    EXPECT_EQ(quadrant.nearestCornerIndex, 0);
}

// The text is the line count times the step of the level: 10 m, 1 m, 0.1 m, then 1 cm for both
// levels 3 and 4. Level 2 keeps one decimal even for whole metres, and a count of zero carries no
// sign.
TEST(ScaleValuePainterTest, LabelsCountInTheUnitOfTheGridLevel) {
    struct Case { int level; long long count; const char* text; };
    const Case cases[] = {{0, 3, "30m"}, {0, -2, "-20m"}, {0, 0, "0m"}, {1, 7, "7m"},   {2, 0, "0.0m"},
                          {2, 1, "0.1m"}, {2, 10, "1.0m"}, {2, -3, "-0.3m"}, {2, 15, "1.5m"}, {3, 4, "4cm"},
                          {4, -12, "-12cm"}};
    for (const auto& c : cases) EXPECT_EQ(ScaleValuePainter::getScaleText(c.level, c.count), c.text);
}

// A view panned 95 pixels towards the ruler's end puts the last labelled line 5 pixels before
// it: that label is moved back whole into the ruler, the others begin at their lines.
TEST(ScaleValuePainterTest, LabelsStayWholeWithinTheRuler) {
    const QFontMetricsF metrics(ScaleValuePainter::labelFont());
    struct Case {
        const char* name;
        QSizeF ruler;
        QPointF pan;
        const char* origin;  // the label at the sensor's origin, on its line at 400 + 95 or 300 + 95
        double originAt;
        const char* last;    // the label of the line 5 pixels before the ruler's end
    };
    const Case cases[] = {
        {"horizontal", {800, 20}, {95, 0}, "0m", 495, "30m"},
        {"vertical", {40, 600}, {0, 95}, "0m", 395, "-20m"},
    };
    for (const auto& c : cases) {
        // The grid takes the scene point at the view's top left corner, which is the pan negated.
        // It has to agree with the translation given to the painter below, or lines and labels
        // would refer to different views.
        const GridLineInfo grid(QSizeF(800, 600), QPointF(400, 300), 30000, -c.pan);
        const auto labels =
            ScaleValuePainter::labels(c.ruler, grid, QTransform::fromTranslate(c.pan.x(), c.pan.y()), metrics);
        ASSERT_FALSE(labels.empty()) << c.name;
        const bool vertical = c.ruler.height() > c.ruler.width();
        for (const auto& label : labels) {
            EXPECT_TRUE(QRectF(QPointF(0, 0), c.ruler).contains(label.box))
                << c.name << " " << label.text.toStdString();
        }
        // Gives an empty optional for a missing label, so the assertions below stop the test
        // before a box is read.
        const auto find = [&](const char* text) {
            const auto it = std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return l.text == text; });
            return it == labels.end() ? std::optional<QRectF>() : std::optional<QRectF>(it->box);
        };
        const auto origin = find(c.origin);
        ASSERT_TRUE(origin) << c.name;
        EXPECT_DOUBLE_EQ(vertical ? origin->top() : origin->left(), c.originAt) << c.name;
        const auto last = find(c.last);
        ASSERT_TRUE(last) << c.name;
        // The last line lies at 400 + 300 + 95 = 795 of 800, or at 300 + 200 + 95 = 595 of 600.
        // The label does not fit in 5 pixels, so its far edge ends up on the ruler's end.
        EXPECT_DOUBLE_EQ(vertical ? last->bottom() : last->right(), vertical ? c.ruler.height() : c.ruler.width())
            << c.name;
    }
}

TEST(CollisionTest, RotatedExtentsAgainstTheReferencePoint) {
    const std::vector<QPoint> square = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
    // The expected rectangle reads left, top, right, bottom with y pointing up, measured from the
    // reference point. The angle is in radians: the corner of the square is 1000 * sqrt(2) =
    // 1414.2 away, so 45 degrees gives 1414.
    struct Case { std::vector<QPoint> points; QPoint reference; double angle; CollisionRectangle rect; };
    const Case cases[] = {
        {square, {0, 0}, 0, {-1000, 1000, 1000, -1000}},
        {square, {0, 0}, std::numbers::pi / 4, {-1414, 1414, 1414, -1414}},
        {{{500, 100}, {900, 300}}, {0, 0}, 0, {0, 300, 900, 0}},  // reaches back to the reference point
        {{{1500, 1100}, {1900, 1300}}, {1000, 1000}, 0, {0, 300, 900, 0}},
    };
    for (const auto& c : cases) {
        CollisionPoly poly(c.points, c.reference, c.angle);
        EXPECT_EQ(poly.compete(), c.rect);
        EXPECT_EQ(poly.vertices().size(), c.points.size() + 1);
        CollisionRect rect(c.points, c.reference, c.angle);
        EXPECT_EQ(rect.compete(), c.rect);
    }
}

TEST(CollisionTest, ArcExtentsAddTheAxisPointsTheArcCrosses) {
    // Start and end are in degrees but the extra turn is in radians. For 45 to 135 the end points
    // only reach 707 in height; the top of 1000 comes from the crossing at 90 degrees, and the
    // bottom of 0 from the arc's centre, which counts as part of the extent.
    struct Case { double start; double end; double angle; CollisionRectangle rect; };
    const Case cases[] = {
        {45, 135, 0, {-707, 1000, 707, 0}},
        {0, 360, 0, {-1000, 1000, 1000, -1000}},
        // A whole circle reaches the radius in every direction at every angle.
        {0, 360, -std::numbers::pi / 6, {-1000, 1000, 1000, -1000}},
        {0, 360, std::numbers::pi / 3, {-1000, 1000, 1000, -1000}},
        // The upper half turned a quarter (counter-clockwise) becomes the left half.
        {0, 180, std::numbers::pi / 2, {-1000, 1000, 0, -1000}},
        // Arc angles given beyond one turn or below zero mean the same directions.
        {-90, 90, 0, {0, 1000, 1000, -1000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CollisionArc(c.start, c.end, 1000, c.angle).compete(), c.rect) << c.start << " " << c.angle;
    }
}

// The (start, end) distances along the path of each dash contour.
std::vector<std::pair<double, double>> dashes(const QPainterPath& dashed, QPointF origin) {
    std::vector<std::pair<double, double>> out;
    for (const QPolygonF& contour : dashed.toSubpathPolygons()) {
        // Measures straight from the origin, which equals the distance along the path only for a
        // straight path that starts there.
        out.emplace_back(QLineF(origin, contour.first()).length(), QLineF(origin, contour.last()).length());
    }
    return out;
}

TEST(PathExtensionTest, DashesRunContourByContour) {
    QPainterPath path;
    PathExtension::moveToPos(path, QPointF(0, 0));
    PathExtension::lineToPos(path, QPointF(1.05, 0));
    const auto one = dashes(PathExtension::dashedPath(path), QPointF(0, 0));
    // Dash and gap are 0.1 each, and the last dash is cut off where the path ends, at 1.05.
    const std::vector<std::pair<double, double>> expected = {{0, 0.1}, {0.2, 0.3}, {0.4, 0.5}, {0.6, 0.7}, {0.8, 0.9}, {1.0, 1.05}};
    ASSERT_EQ(one.size(), expected.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_NEAR(one[i].first, expected[i].first, 1e-9);
        EXPECT_NEAR(one[i].second, expected[i].second, 1e-9);
    }
    QPainterPath shortPath;
    shortPath.moveTo(0, 0);
    shortPath.lineTo(0, 0.15);
    // The 0.05 left after the first dash is too short for a whole gap, so it is drawn as part of
    // the dash, giving one contour of 0.15.
    const auto remainder = dashes(PathExtension::dashedPath(shortPath), QPointF(0, 0));
    ASSERT_EQ(remainder.size(), 1u);
    EXPECT_NEAR(remainder[0].second, 0.15, 1e-9);

    // Two contours, the second around a corner: no dash joins them.
    QPainterPath two;
    two.moveTo(0, 0);
    two.lineTo(0.3, 0);
    two.moveTo(5, 5);
    two.lineTo(5.05, 5);
    two.lineTo(5.05, 5.25);
    const QPainterPath dashed = PathExtension::dashedPath(two);
    EXPECT_EQ(dashed.fillRule(), Qt::WindingFill);
    const auto contours = dashed.toSubpathPolygons();
    // The first contour is 0.3 long and the second 0.05 + 0.25 = 0.3, so each yields dashes at 0
    // to 0.1 and 0.2 to 0.3. The pattern starts afresh at the second contour.
    ASSERT_EQ(contours.size(), 2u + 2u);
    for (const QPolygonF& c : contours) {
        const bool first = c.first().x() < 1;
        for (const QPointF& p : c) EXPECT_EQ(p.x() < 1, first);
    }
    // The dash that turns the corner keeps the corner.
    ASSERT_EQ(contours[2].size(), 3);
    EXPECT_EQ(contours[2][1], QPointF(5.05, 5));
    // The dash spends 0.05 before the corner and the other 0.05 after it, so it ends at y = 5.05.
    EXPECT_NEAR(contours[2][2].y(), 5.05, 1e-9);
    EXPECT_EQ(two.elementCount(), 5) << "the source path is not changed";
}

TEST(OffsetExtensionTest, InvertYTwiceGivesTheStart) {
    EXPECT_EQ(OffsetExtension::invertY(QPointF(3, 4)), QPointF(3, -4));
    EXPECT_EQ(OffsetExtension::invertY(OffsetExtension::invertY(QPointF(3, -4))), QPointF(3, -4));
}

}  // namespace
