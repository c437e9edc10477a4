#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "RegionPath/CircularList.h"
#include "RegionPath/ListOffsetExtension.h"
#include "RegionPath/OffsetExt.h"
#include "RegionPath/PolygonPath.h"
#include "RegionPath/ArcPath.h"
#include "RegionPath/RayLineClassifier.h"
#include "RegionPath/RegionPath.h"

using namespace qor;

namespace {
constexpr double kPi = std::numbers::pi;

RegionPath regionPathGeometryPolygon(const std::vector<Offset>& points) {
    RegionPath p;
    p.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        p.lineTo(points[i]);
    }
    p.close();
    return p;
}

RegionPath sector(Offset center, double radius, double startRad, double sweepRad) {
    RegionPath p;
    p.moveTo(center);
    p.lineTo(center + Offset{radius * std::cos(startRad), radius * std::sin(startRad)});
    p.arcTo(center, radius, radius, startRad, sweepRad);
    p.close();
    return p;
}
}  // namespace

TEST(OffsetAngles, ThreeConventionsKeepTheirOwnZeroHandling) {
    struct Case { Offset o; double angle; double scan; int quadrant; };
    const std::vector<Case> cases = {
        {{1, -1}, -kPi / 4, kPi / 4, 4},
        {{-1, -1}, 5 * kPi / 4, 7 * kPi / 4, 3},
        {{-1, 0}, 3 * kPi, 3 * kPi / 2, 2},
        {{0, 0}, 2 * kPi, 0.0, 1},
        {{0, -1}, 3 * kPi / 2, 0.0, 4},
        {{1, 0}, 0.0, kPi / 2, 1},
        {{0, 1}, kPi / 2, kPi, 1},
        {{-0.00000000001, -1}, 2 * kPi + std::atan2(-1.0, -0.00000000001), std::atan2(-1.0, -0.00000000001) + kPi / 2 + 2 * kPi, 4},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(OffsetExt::angle(c.o), c.angle, 1e-12) << c.o.dx << "," << c.o.dy;
        EXPECT_NEAR(OffsetExt::changeRad0To2Pi(c.o), c.scan, 1e-12) << c.o.dx << "," << c.o.dy;
        EXPECT_EQ(OffsetExt::quadrant(c.o), c.quadrant) << c.o.dx << "," << c.o.dy;
    }
    // The origin of angle() is subtracted first.
    EXPECT_NEAR(OffsetExt::angle({5, 5}, {5, 6}), 3 * kPi / 2, 1e-12);
    // A point a hair left of straight back is a full turn, not zero.
    EXPECT_GT(OffsetExt::changeRad0To2Pi({-1e-12, -1}), 6.28);
}

TEST(OffsetSorting, FartherFirstOnEqualAnglesAndTheOriginMoved) {
    const std::vector<Offset> input = {{0, 0.00005}, {5, 5}, {10, 10}};
    const auto byAngle = ListOffsetExtension::sortByAngle(input);
    ASSERT_EQ(byAngle.size(), 3u);
    EXPECT_EQ(byAngle[0], (Offset{10, 10}));
    EXPECT_EQ(byAngle[1], (Offset{5, 5}));
    EXPECT_EQ(byAngle[2], (Offset{0, 0}));

    EXPECT_EQ(ListOffsetExtension::sortAngle(input).front(), (Offset{0, 0}));
    EXPECT_EQ(ListOffsetExtension::sortAngle(input, true).back(), (Offset{0, 0}));
    EXPECT_EQ(ListOffsetExtension::sortAngle(input, true)[0], (Offset{10, 10}));

    // Scan order runs from straight back counter-clockwise: right, front, left.
    const auto scan = ListOffsetExtension::sortAngle({{-1, 0}, {0, 1}, {1, 0}, {0, -1}});
    EXPECT_EQ(scan, (std::vector<Offset>{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}));

    EXPECT_EQ(ListOffsetExtension::indexOfWithTol({{0.0001, 0}}), -1);
    EXPECT_EQ(ListOffsetExtension::indexOfWithTol({{3, 3}, {0.00009, -0.00009}}), 1);
    EXPECT_EQ(ListOffsetExtension::getQuadrants({{1, 1}, {-1, -1}, {2, 2}, {-1, 1}}), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(ListOffsetExtension::getLongestDistance({}), (Offset{0, 0}));
    EXPECT_EQ(ListOffsetExtension::getLongestDistance({{1, 1}, {-3, 0}, {2, 2}}), (Offset{-3, 0}));
    EXPECT_EQ(ListOffsetExtension::getBiggestYValue({{1, 1}, {-3, 7}, {2, 2}}), (Offset{-3, 7}));
}

TEST(CircularListTest, IndicesWrapBothWays) {
    CircularList<int> list({0, 1, 2, 3, 4});
    EXPECT_EQ(list[7], 2);
    EXPECT_EQ(list[-1], 4);
    EXPECT_EQ(list[-6], 4);
    list[12] = 20;
    EXPECT_EQ(list[2], 20);
    list.setLength(3);
    EXPECT_EQ(list.length(), 3u);
    EXPECT_EQ(list[4], 1);
    CircularList<int> empty;
    EXPECT_THROW(empty[0], std::out_of_range);
}

TEST(RegionPathInside, PolygonUnderNonZeroRuleWithClosedBoundary) {
    const RegionPath triangle = regionPathGeometryPolygon({{0, 0}, {100, 0}, {0, 100}});
    EXPECT_TRUE(triangle.contains({10, 10}));
    EXPECT_FALSE(triangle.contains({60, 60}));
    EXPECT_TRUE(triangle.contains({50, 50}));   // on the slanted edge
    EXPECT_TRUE(triangle.contains({0, 0}));     // a vertex
    EXPECT_TRUE(triangle.contains({0, 40}));    // on the closing edge
    EXPECT_FALSE(triangle.contains({-1e-3, 40}));

    // Two squares of the same orientation overlap with winding 2: inside under non-zero.
    RegionPath twice = regionPathGeometryPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    twice.moveTo({5, 5});
    twice.lineTo({15, 5});
    twice.lineTo({15, 15});
    twice.lineTo({5, 15});
    twice.close();
    EXPECT_TRUE(twice.contains({7, 7}));
    EXPECT_TRUE(twice.contains({12, 12}));
    // Opposite orientations cancel where they overlap.
    RegionPath cancel = regionPathGeometryPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    cancel.moveTo({5, 5});
    cancel.lineTo({5, 15});
    cancel.lineTo({15, 15});
    cancel.lineTo({15, 5});
    cancel.close();
    EXPECT_FALSE(cancel.contains({7, 7}));
    EXPECT_TRUE(cancel.contains({2, 2}));

    // An unclosed contour is filled as if closed; a ray through a vertex counts once.
    RegionPath open;
    open.moveTo({0, 0});
    open.lineTo({10, 5});
    open.lineTo({0, 10});
    open.lineTo({5, 5});
    EXPECT_TRUE(open.contains({6, 5}));
    EXPECT_FALSE(open.contains({3, 5}));
    EXPECT_FALSE(RegionPath{}.contains({0, 0}));
    EXPECT_TRUE(RegionPath{}.isEmpty());
}

TEST(RegionPathInside, CirclesAndSectorsAreExactOnTheArc) {
    RegionPath disc;
    disc.addCircle({1000, -500}, 3000);
    EXPECT_TRUE(disc.contains({1000 + 2999.999, -500}));
    EXPECT_FALSE(disc.contains({1000 + 3000.001, -500}));
    EXPECT_TRUE(disc.contains({1000, 2500}));            // the top, where the ray is a tangent
    EXPECT_FALSE(disc.contains({-5000, 2500}));          // on the tangent line, left of the circle
    EXPECT_FALSE(disc.contains({-5000, -3500}));
    const double c45 = 3000 * std::cos(kPi / 4);
    EXPECT_TRUE(disc.contains({1000 + c45 - 1e-4, -500 + c45 - 1e-4}));
    EXPECT_FALSE(disc.contains({1000 + c45 + 1e-4, -500 + c45 + 1e-4}));

    const RegionPath quarter = sector({0, 0}, 3000, 0, kPi / 2);
    EXPECT_TRUE(quarter.contains({1000, 1000}));
    EXPECT_FALSE(quarter.contains({-1000, 1000}));
    EXPECT_FALSE(quarter.contains({2200, 2200}));
    EXPECT_TRUE(quarter.contains({2100, 2100}));

    const RegionPath threeQuarter = sector({0, 0}, 3000, 0, 3 * kPi / 2);
    EXPECT_TRUE(threeQuarter.contains({-1000, -1000}));
    EXPECT_TRUE(threeQuarter.contains({-1000, 1000}));
    EXPECT_FALSE(threeQuarter.contains({1000, -1000}));
    EXPECT_TRUE(threeQuarter.contains({0, -2999}));      // on the closing edge straight behind

    // A sector drawn with a negative sweep covers the same area.
    const RegionPath backwards = sector({0, 0}, 3000, kPi / 2, -kPi / 2);
    EXPECT_TRUE(backwards.contains({1000, 1000}));
    EXPECT_FALSE(backwards.contains({-1000, 1000}));
}

TEST(RegionPathInside, TransformsKeepArcsExact) {
    const RegionPath quarter = sector({0, 0}, 3000, 0, kPi / 2);
    const RegionPath mirrored = quarter.transformed(PathTransform::scaling(1, -1));
    EXPECT_TRUE(mirrored.contains({1000, -1000}));
    EXPECT_FALSE(mirrored.contains({1000, 1000}));
    EXPECT_TRUE(mirrored.contains({2121, -2121}));
    EXPECT_FALSE(mirrored.contains({2122, -2122}));

    const RegionPath half = quarter.scaled(0.5);
    EXPECT_TRUE(half.contains({1060, 1060}));
    EXPECT_FALSE(half.contains({1061, 1061}));

    const RegionPath moved = quarter.shifted({-5000, 200});
    EXPECT_TRUE(moved.contains({-4000, 1200}));
    EXPECT_FALSE(moved.contains({1000, 1000}));
}

TEST(RegionPathBoolean, UnionIntersectionAndDifferenceOnPrimitives) {
    RegionPath disc;
    disc.addCircle({0, 0}, 1000);
    RegionPath band;
    band.moveTo({0, 0});
    band.addRect({-200000, -200000}, {200000, 500});

    const RegionPath cut = band.intersected(disc);
    EXPECT_TRUE(cut.contains({0, 400}));
    EXPECT_TRUE(cut.contains({0, 500}));        // the cut edge belongs to the result
    EXPECT_FALSE(cut.contains({0, 600}));
    EXPECT_FALSE(cut.contains({0, -1001}));
    EXPECT_TRUE(cut.contains({0, -1000}));

    RegionPath other;
    other.addCircle({1500, 0}, 1000);
    const RegionPath both = disc.united(other);
    EXPECT_TRUE(both.contains({-900, 0}));
    EXPECT_TRUE(both.contains({2400, 0}));
    EXPECT_FALSE(both.contains({750, 900}));

    const RegionPath ring = disc.subtracted([] {
        RegionPath inner;
        inner.addCircle({0, 0}, 10);
        return inner;
    }());
    EXPECT_FALSE(ring.contains({0, 0}));
    EXPECT_FALSE(ring.contains({5, 0}));
    EXPECT_TRUE(ring.contains({10, 0}));        // the inner rim stays
    EXPECT_TRUE(ring.contains({500, 0}));

    // Shifting and scaling a combination moves both operands.
    const RegionPath movedCut = cut.shifted({0, 1000}).scaled(2);
    EXPECT_TRUE(movedCut.contains({0, 2900}));
    EXPECT_FALSE(movedCut.contains({0, 3100}));
    EXPECT_FALSE(cut.isEmpty());
}

TEST(RegionPathDrawing, ArcsBecomeCloseCubics) {
    const RegionPath quarter = sector({0, 0}, 3000, 0, kPi / 2);
    const PathSegment& arc = quarter.contours().front().segments.back();
    ASSERT_EQ(arc.kind(), PathSegment::Kind::arc);
    const auto cubics = arc.cubicApproximation();
    ASSERT_EQ(cubics.size(), 1u);
    EXPECT_NEAR(cubics[0][2].dx, 0.0, 1e-9);
    EXPECT_NEAR(cubics[0][2].dy, 3000.0, 1e-9);
    EXPECT_NEAR(cubics[0][0].dx, 3000.0, 1e-9);
    EXPECT_NEAR(cubics[0][0].dy, 3000 * 0.5522847498, 1e-3);
}

namespace {

// Paths with lines, arcs and every kind of combination, for the tests along rays through the sensor.
std::vector<RegionPath> classifierPaths() {
    std::vector<RegionPath> paths;
    paths.push_back(sector({0, 0}, 3000, -kPi / 4, 3 * kPi / 2));
    paths.push_back(sector({3000, 3000}, 1000, 0, 3 * kPi / 2));
    {
        const Offset origin{3000, 3000};
        std::vector<Offset> ends;
        for (const double deg : {0.0, 270.0}) {
            ends.push_back(origin + Offset{1000 * std::cos(deg * kPi / 180), 1000 * std::sin(deg * kPi / 180)});
        }
        paths.push_back(ArcPath::create(ends, origin));
    }
    {
        const Offset origin{0, 3000};
        std::vector<Offset> dent;
        for (const Offset p : {Offset{1000, -1000}, Offset{1000, 1000}, Offset{-1000, 1000}, Offset{-300, 0},
                               Offset{-1000, -1000}}) {
            dent.push_back(origin + p);
        }
        paths.push_back(PolygonPath::create(dent, origin));
    }
    paths.push_back(PolygonPath::create({{0, 0}, {5000, 5000}, {0, 2000}, {-5000, 5000}}, {}));
    {
        RegionPath disc;
        disc.addCircle({0, 0}, 10);
        RegionPath band;
        band.addRect({-200000, -200000}, {200000, 2500});
        paths.push_back(paths[0].subtracted(disc).intersected(paths[4]).united(band.intersected(paths[3])));
    }
    {
        // A clockwise elliptic arc whose ends lie on and off step rays, and a whole ellipse
        // beside the sensor that most rays miss.
        RegionPath clockwise;
        clockwise.moveTo({-2000, 1000});
        clockwise.arcTo({-2000, 4000}, 2500, 1200, -kPi / 2, -1.5 * kPi);
        clockwise.close();
        RegionPath oval;
        oval.addOval({1500, 6000}, 2000, 800);
        paths.push_back(clockwise.united(oval));
    }
    {
        // A band about the sensor as one contour, an arc outside and lines back inside it: a
        // point nearer than both has winding zero only when the arc's crossing is counted the
        // right way round.
        auto polar = [](double radius, double deg) {
            return Offset{radius * std::cos(deg * kPi / 180), radius * std::sin(deg * kPi / 180)};
        };
        RegionPath band;
        band.moveTo(polar(4000, -30));
        band.arcTo({0, 0}, 4000, 4000, -kPi / 6, 4 * kPi / 3);
        band.lineTo(polar(2000, 210));
        band.lineTo(polar(2000, 90));
        band.lineTo(polar(2000, -30));
        band.close();
        paths.push_back(band);
    }
    {
        // Pieces of a fan about (0, 6000) each united with the sensor's shadow of its outer edge
        // and cut back to the piece, the way a shifted polygon is built, and a piece with a notch
        // taken out: most rays miss most pieces, and a missed piece decides its group alone.
        auto polar = [](double radius, double deg) {
            return Offset{radius * std::cos(deg * kPi / 180), radius * std::sin(deg * kPi / 180)};
        };
        auto triangle = [](Offset a, Offset b, Offset c) {
            RegionPath t;
            t.moveTo(a);
            t.lineTo(b);
            t.lineTo(c);
            t.close();
            return t;
        };
        const Offset centre{0, 6000};
        RegionPath fan;
        for (int i = 0; i < 6; ++i) {
            const Offset a = centre + polar(i % 2 == 0 ? 4000 : 2500, 40.0 * i - 20.0);
            const Offset b = centre + polar(i % 2 == 0 ? 2500 : 4000, 40.0 * i + 20.0);
            const RegionPath shadowed = triangle(centre, a, b).united(triangle({0, 0}, a * 50.0, b * 50.0));
            const RegionPath group = shadowed.intersected(triangle(b, centre, a));
            fan = i == 0 ? group : fan.united(group);
        }
        const Offset c = centre + polar(3500, 250);
        const Offset d = centre + polar(3500, 300);
        paths.push_back(fan.united(triangle(centre, c, d).subtracted(triangle(centre + polar(500, 275), c, d))));
    }
    return paths;
}

}  // namespace

TEST(RayLineClassifierTest, AgreesWithThePlaneTestAlongEveryRay) {
    const std::vector<RegionPath> paths = classifierPaths();
    int compared = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (int k = 0; k <= 2160; k += 7) {
            const double theta = (k / 8.0 - 45.0) * kPi / 180.0;
            const Offset u{std::cos(theta), std::sin(theta)};
            const RayLineClassifier ray(paths[i], u);
            for (double d = 3.7; d < 9000; d *= 1.013) {
                const Offset p = u * d;
                ASSERT_EQ(ray.contains(p), paths[i].contains(p)) << "path " << i << " step " << k << " at " << d;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100000);
}

TEST(RayLineClassifierTest, EstimatedArcCrossingsAgreeOrAskForTheExactOnes) {
    // Points at arc crossings (d = 3000 on the first sector's arc) must ask for the exact
    // crossings; every other answer must be the plane test's.
    const std::vector<RegionPath> paths = classifierPaths();
    int asked = 0;
    int compared = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (int k = 0; k <= 2160; k += 7) {
            const double theta = (k / 8.0 - 45.0) * kPi / 180.0;
            const Offset u{std::cos(theta), std::sin(theta)};
            RayLineClassifier ray(paths[i], u);
            ray.setDirection(u, RayLineClassifier::ArcCrossings::estimated);
            std::vector<double> distances = {3000.0, 2999.9999999, 3000.0000001};
            for (double d = 3.7; d < 9000; d *= 1.013) {
                distances.push_back(d);
            }
            for (const double d : distances) {
                const Offset p = u * d;
                const bool inside = ray.contains(p);
                if (ray.needsExact()) {
                    ++asked;
                    ray.setDirection(u, RayLineClassifier::ArcCrossings::estimated);
                    continue;
                }
                ASSERT_EQ(inside, paths[i].contains(p)) << "path " << i << " step " << k << " at " << d;
                ++compared;
            }
        }
    }
    EXPECT_GT(asked, 0);
    EXPECT_GT(compared, 100000);
}

// Contour sets of many line pieces are crossed with a line only in the pieces listed for the
// line's direction; the answers must be those of crossing every piece for every line - lines
// straight through vertices, lines beside them by a hair, and points on vertices, on crossings
// and just beside them - and the plane test's on lines at random, away from the vertices. The outlines: jagged stars
// about the sensor, beside it and far out, one with a vertex on the sensor, one with vertices a
// hair from it, one with a side through it, a fan of vertices in evenly split directions, and
// combinations of them.
TEST(RayLineClassifierTest, ContoursLookedUpByDirectionAnswerAsWithEveryPiece) {
    std::uint64_t state = 0x1ce5;
    auto next = [&state](double low, double high) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + (high - low) * static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    auto star = [&](Offset centre, int count, double inner, double outer) {
        std::vector<Offset> points;
        for (int i = 0; i < count; ++i) {
            const double a = 2 * kPi * (i + next(0.0, 0.6)) / count;
            const double r = next(inner, outer);
            points.push_back({std::round(centre.dx + r * std::cos(a)), std::round(centre.dy + r * std::sin(a))});
        }
        return points;
    };
    std::vector<std::vector<Offset>> outlines;
    outlines.push_back(star({0, 0}, 40, 2000, 9000));
    outlines.push_back(star({6000, 2000}, 24, 500, 3000));
    outlines.push_back(star({-20000, 15000}, 60, 1000, 4000));
    {
        std::vector<Offset> withSensor = star({0, 4000}, 16, 1000, 3500);
        withSensor.insert(withSensor.begin() + 12, Offset{0, 0});
        outlines.push_back(withSensor);
    }
    {
        std::vector<Offset> hair = star({3000, -3000}, 12, 800, 2000);
        hair.insert(hair.begin() + 7, Offset{0.0004, -0.0002});
        hair.insert(hair.begin() + 8, Offset{0.002, 0.0});
        outlines.push_back(hair);
    }
    // A side from (-5000, -5000) to (5000, 5000) runs through the sensor.
    outlines.push_back({{-5000, -5000}, {-4000, -1000}, {-3000, -1500}, {-2000, 0}, {-1000, -300}, {0, 1000},
                        {2000, 1000}, {3000, 2500}, {5000, 5000}, {6000, 2000}, {1000, -4000}});
    // A fan of vertices in directions splitting half a turn evenly (where a lookup may split its
    // directions too) at 3000 and 5000 from the sensor.
    {
        std::vector<Offset> fan = {{0, 0}};
        for (int j = 100; j <= 160; ++j) {
            const double r = j % 2 == 0 ? 3000.0 : 5000.0;
            fan.push_back({r * std::cos(j * kPi / 1024), r * std::sin(j * kPi / 1024)});
        }
        outlines.push_back(fan);
    }
    std::vector<RegionPath> paths;
    for (const auto& outline : outlines) {
        paths.push_back(regionPathGeometryPolygon(outline));
    }
    paths.push_back(paths[0].subtracted(paths[1]).united(paths[3]));
    paths.push_back(paths[4].united(paths[5]).intersected(paths[0]));
    paths.push_back(paths[2].united(sector({-20000, 15000}, 3000, 0.3, 4.0)));

    // Lines at random (with the plane test away from the contours too), and lines through every
    // vertex and a hair beside it on both sides, with points on the vertex and just beside it.
    struct Line {
        Offset u;
        std::vector<double> probes;
        bool atRandom;
    };
    std::vector<double> spread;
    for (double d = 5.3; d < 40000; d *= 1.15) {
        spread.push_back(d);
        spread.push_back(-d);
    }
    std::vector<Line> lines;
    for (int k = 0; k < 360; ++k) {
        const double theta = (k / 2.0 + next(0.0, 0.5)) * kPi / 180.0;
        lines.push_back({{std::cos(theta), std::sin(theta)}, spread, true});
    }
    for (const auto& outline : outlines) {
        for (const Offset v : outline) {
            const double length = std::hypot(v.dx, v.dy);
            if (length == 0.0) continue;
            const double theta = std::atan2(v.dy, v.dx);
            std::vector<Offset> through = {{v.dx / length, v.dy / length}};
            for (const double hair : {-2e-11, 2e-11, -1e-9, 1e-9}) {
                through.push_back({std::cos(theta + hair), std::sin(theta + hair)});
            }
            for (const Offset u : through) {
                Line line{u, spread, false};
                const double along = v.dx * u.dx + v.dy * u.dy;
                for (const double by : {0.0, -1e-7, 1e-7, -1e-3, 1e-3}) line.probes.push_back(along + by);
                lines.push_back(line);
            }
        }
    }
    int compared = 0;
    int planeCompared = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const RayLineClassifier original(paths[i], lines.front().u);
        // Copies answer as the one they were made from.
        RayLineClassifier byDirection(original);
        RayLineClassifier everyPiece(paths[i], lines.front().u, RayLineClassifier::PieceLookup::everyPiece);
        for (const Line& line : lines) {
            byDirection.setDirection(line.u);
            everyPiece.setDirection(line.u);
            ASSERT_EQ(byDirection.heldSpan(), everyPiece.heldSpan());
            for (const double along : line.probes) {
                const Offset p = line.u * along;
                const bool inside = byDirection.contains(p);
                ASSERT_EQ(inside, everyPiece.contains(p))
                    << "path " << i << " direction (" << line.u.dx << ", " << line.u.dy << ") at " << along;
                ++compared;
                if (line.atRandom) {
                    ASSERT_EQ(inside, paths[i].contains(p))
                        << "path " << i << " direction (" << line.u.dx << ", " << line.u.dy << ") at " << along;
                    ++planeCompared;
                }
            }
        }
    }
    EXPECT_GT(compared, 500000);
    EXPECT_GT(planeCompared, 100000);
}

// A contour set that several nodes hold (a shifted polygon's fan, once under each of its shadows)
// is crossed with a line once and its lists serve every node that holds it; the answers must be
// those of every node crossing its own, and the plane test's. The paths: shifted non-convex
// polygons at random, whose folds repeat their fans, and one contour set repeated beside deciders
// that some lines miss, so that the node crossed first for a line is not always the same.
TEST(RayLineClassifierTest, RepeatedContoursAnswerAsWhenEachNodeCrossesItsOwn) {
    std::uint64_t state = 0x5a17;
    auto next = [&state](double low, double high) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + (high - low) * static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    auto triangle = [](Offset a, Offset b, Offset c) {
        RegionPath t;
        t.moveTo(a);
        t.lineTo(b);
        t.lineTo(c);
        t.close();
        return t;
    };
    std::vector<RegionPath> paths;
    int repeated = 0;
    for (int i = 0; i < 16; ++i) {
        // Combs and stars about an origin off the sensor, vertices in whole millimetres.
        const Offset origin{std::round(next(-6000, 6000)), std::round(next(-2000, 6000))};
        std::vector<Offset> outline;
        const int count = 8 + static_cast<int>(next(0, 20));
        if (i % 2 == 0) {
            const double y = next(3000, 9000);
            for (int j = 0; j < count; ++j) {
                outline.push_back({std::round(-8000 + j * 16000.0 / count), std::round(j % 2 == 0 ? y : y - 5000)});
            }
            outline.push_back({8000, std::round(y - 7000)});
            outline.push_back({-8000, std::round(y - 7000)});
        } else {
            const Offset centre{std::round(next(-5000, 5000)), std::round(next(2000, 9000))};
            for (int j = 0; j < count; ++j) {
                const double a = 2 * kPi * (j + next(0.0, 0.5)) / count;
                const double r = j % 2 == 0 ? next(3000, 5000) : next(800, 2500);
                outline.push_back({std::round(centre.dx + r * std::cos(a)), std::round(centre.dy + r * std::sin(a))});
            }
        }
        const RegionPath path = PolygonPath::create(outline, origin);
        if (!path.isEmpty() || path.operation() != RegionPath::Operation::none) {
            paths.push_back(path);
        }
    }
    {
        // The same fan under two deciders: lines below 30 degrees miss the first.
        RegionPath fan;
        fan.moveTo({0, 2000});
        for (int j = 0; j < 12; ++j) {
            const double a = (20.0 + 10.0 * j) * kPi / 180.0;
            const double r = j % 2 == 0 ? 7000.0 : 4000.0;
            fan.lineTo({r * std::cos(a), 2000 + r * std::sin(a)});
        }
        fan.close();
        const RegionPath first = fan.intersected(triangle({0, 0}, {20000, 11547}, {0, 30000}));
        const RegionPath second = fan.intersected(triangle({0, 0}, {30000, 0}, {0, 30000}));
        paths.push_back(first.united(second).united(fan.subtracted(triangle({0, 0}, {-3000, 9000}, {-9000, 3000}))));
        ++repeated;
    }
    std::vector<Offset> directions;
    for (int k = 0; k < 120; ++k) {
        const double theta = (3.0 * k + next(0.0, 3.0)) * kPi / 180.0;
        directions.push_back({std::cos(theta), std::sin(theta)});
    }
    int compared = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const RayLineClassifier shared(paths[i], directions.front());
        RayLineClassifier copy(shared);
        RayLineClassifier own(paths[i], directions.front(), RayLineClassifier::PieceLookup::everyPiece);
        for (const Offset u : directions) {
            copy.setDirection(u);
            own.setDirection(u);
            const auto [heldFrom, heldTo] = copy.heldSpan();
            ASSERT_EQ(copy.heldSpan(), own.heldSpan()) << "path " << i;
            for (double d = 3.1; d < 40000; d *= 1.1) {
                for (const double along : {d, -d}) {
                    const Offset p = u * along;
                    const bool inside = copy.contains(p);
                    // No point held lies outside the held span.
                    ASSERT_TRUE(!inside || (along >= heldFrom && along <= heldTo))
                        << "path " << i << " direction (" << u.dx << ", " << u.dy << ") at " << along;
                    ASSERT_EQ(inside, own.contains(p)) << "path " << i << " direction (" << u.dx << ", " << u.dy
                                                       << ") at " << along;
                    ASSERT_EQ(inside, paths[i].contains(p)) << "path " << i << " direction (" << u.dx << ", "
                                                            << u.dy << ") at " << along;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GE(paths.size(), 12u + repeated);
    EXPECT_GT(compared, 100000);
}
