#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RegionPath/AdjustData.h"

using namespace qor;

namespace {

bool isSubsequence(const std::vector<IntPoint>& part, const std::vector<IntPoint>& whole) {
    auto it = whole.begin();
    for (const IntPoint& p : part) {
        it = std::find(it, whole.end(), p);
        if (it == whole.end()) {
            return false;
        }
        ++it;
    }
    return true;
}

std::vector<IntPoint> arcPoints(int count, double radius, double fromDeg, double toDeg) {
    std::vector<IntPoint> points;
    for (int i = 0; i < count; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / (count - 1)) * 3.141592653589793 / 180.0;
        points.push_back(IntPoint::rounded(radius * std::cos(a), radius * std::sin(a)));
    }
    return points;
}

}  // namespace

TEST(VertexReduction, ShortListsComeBackWithoutDuplicates) {
    const std::vector<IntPoint> short29 = arcPoints(29, 5000, 10, 170);
    EXPECT_EQ(AdjustData::decimatePoints(short29), short29);

    std::vector<IntPoint> withRepeat = short29;
    withRepeat.insert(withRepeat.begin() + 5, short29[3]);
    ASSERT_EQ(withRepeat.size(), 30u);
    EXPECT_EQ(AdjustData::decimatePoints(withRepeat), short29);
}

TEST(VertexReduction, LongOutlinesKeepAtMost29PointsInInputOrder) {
    // Sixty points on an arc plus a spike, stored in reverse angular order.
    const std::vector<IntPoint> arc = arcPoints(60, 5000, 10, 170);
    std::vector<IntPoint> outline = arc;
    outline.insert(outline.begin() + 20, IntPoint{1000, 1000});
    std::reverse(outline.begin(), outline.end());
    const auto reduced = AdjustData::decimatePoints(outline);
    EXPECT_LE(reduced.size(), 29u);
    EXPECT_TRUE(isSubsequence(reduced, outline));
    // The ends by angle and the spike are kept; the gently turning arc between them is thinned
    // by the angle step (its kept points turn by less than 10 degrees each).
    for (const IntPoint& p : {arc.front(), arc.back(), IntPoint{1000, 1000}}) {
        EXPECT_NE(std::find(reduced.begin(), reduced.end(), p), reduced.end()) << p.toString();
    }
}

TEST(VertexReduction, EndsWhenEveryRemainingPointLiesOnTheLine) {
    // Forty points on one straight line: no point is off the line through the ends.
    std::vector<IntPoint> line;
    for (int i = 0; i < 40; ++i) {
        line.push_back({-2000 + 100 * i, 1000});
    }
    const auto reduced = AdjustData::decimatePoints(line);
    EXPECT_EQ(reduced, (std::vector<IntPoint>{{-2000, 1000}, {1900, 1000}}));

    // A few corners among many collinear points: only the corners remain.
    std::vector<IntPoint> steps;
    for (int i = 0; i <= 20; ++i) {
        steps.push_back({1000 - 100 * i, 2000});    // top edge, right to left
    }
    for (int i = 1; i <= 20; ++i) {
        steps.push_back({-1000, 2000 - 50 * i});    // left edge, down to y = 1000
    }
    const auto corners = AdjustData::decimatePoints(steps);
    EXPECT_EQ(corners, (std::vector<IntPoint>{{1000, 2000}, {-1000, 2000}, {-1000, 1000}}));
}

TEST(VertexReduction, AngleStepDropsNearlyStraightAndRepeatedMiddlePoints) {
    // 175 degrees at (1000, 44): dropped; 90 degrees at (2000, 0): kept; both copies of a
    // repeated point have an undefined angle: dropped.
    const std::vector<IntPoint> points = {{0, 0}, {1000, 44}, {2000, 0}, {2000, 1000}, {2000, 1000}, {3000, 2000}};
    EXPECT_EQ(AdjustData::decimateByAngle(points), (std::vector<IntPoint>{{0, 0}, {2000, 0}, {3000, 2000}}));
    // Each middle point is judged against its input neighbours.
    EXPECT_EQ(AdjustData::decimateByAngle({{0, 0}, {1000, 1}, {2000, 3}, {3000, 6}}),
              (std::vector<IntPoint>{{0, 0}, {3000, 6}}));

    EXPECT_DOUBLE_EQ(AdjustData::getPerpendicularDistance({0, 5}, {0, 0}, {10, 0}), 5.0);
    EXPECT_DOUBLE_EQ(AdjustData::getPerpendicularDistance({3, 4}, {0, 0}, {0, 0}), 0.0);
}

TEST(VertexReduction, DistanceSelectionTakesTheFarthestFirst) {
    // Between the ends (0, 0) and (10, 0) the farthest point wins, then the next farthest.
    std::vector<IntPoint> points = {{0, 0}};
    for (int i = 1; i < 40; ++i) {
        points.push_back({i, i == 10 ? 50 : (i == 30 ? 20 : 0)});
    }
    points.push_back({40, 0});
    const auto kept = AdjustData::decimateByRDP(points);
    EXPECT_EQ(kept.front(), (IntPoint{0, 0}));
    EXPECT_EQ(kept.back(), (IntPoint{40, 0}));
    EXPECT_NE(std::find(kept.begin(), kept.end(), IntPoint{10, 50}), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), IntPoint{30, 20}), kept.end());
    EXPECT_LE(kept.size(), 29u);
}
