#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RegionPath/DetectableAreaPath.h"
#include "RegionPath/PathBounds.h"
#include "RegionPath/RegionShapeVertices.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "support/ConcaveRegionCases.h"

#include "RegionPath/CircularList.h"
#include "RegionPath/ListOffsetExtension.h"
#include "RegionPath/PolygonPath.h"

using namespace qor;

namespace {

std::vector<Offset> shifted(const std::vector<Offset>& relative, Offset origin) {
    std::vector<Offset> result;
    for (const Offset& p : relative) {
        result.push_back(p + origin);
    }
    return result;
}

}  // namespace

TEST(PolygonPathCreate, TooFewOrInvalidPointsGiveAnEmptyPath) {
    EXPECT_TRUE(PolygonPath::create({}, {}).isEmpty());
    EXPECT_TRUE(PolygonPath::create({{0, 100}, {100, 100}}, {}).isEmpty());
    // Only origin and back-axis points: nothing left to span.
    EXPECT_TRUE(PolygonPath::create({{0, 0}, {0, -100}, {0, 0}}, {}).isEmpty());

    struct Case { std::vector<Offset> points; bool valid; };
    const std::vector<Case> cases = {
        {{{100, 100}, {-100, 100}, {0, 0}}, true},         // two points remain
        {{{100, 100}, {0, -100}, {0, 0}}, true},           // one remains, a back-axis point was removed
        {{{100, 100}, {0, 0}, {0.0000001, 0}}, false},     // one remains, only centre points removed
        {{{0, 0}, {0, -5}}, false},                        // none remains
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PolygonPath::checkValidRegion(c.points), c.valid);
    }
    // Back-axis points are dropped from four points on, centre points stay.
    EXPECT_EQ(PolygonPath::removeInvalidPoint({{1, 1}, {0, -3}, {0, 0}}).size(), 3u);
    EXPECT_EQ(PolygonPath::removeInvalidPoint({{1, 1}, {0, -3}, {0, 0}, {-1, 1}}),
              (std::vector<Offset>{{1, 1}, {0, 0}, {-1, 1}}));
}

TEST(PolygonPathCreate, UnshiftedFanSplitsAtGapsOfHalfATurn) {
    // A triangle with a vertex straight behind the sensor is one sub-path.
    const RegionPath withBack = PolygonPath::create({{1000, 1000}, {0, -1000}, {-1000, 1000}}, {});
    EXPECT_TRUE(withBack.contains({500, 200}));
    EXPECT_TRUE(withBack.contains({0, -500}));
    // With a fourth vertex the back-axis vertex is dropped first.
    const RegionPath dropped = PolygonPath::create({{1000, 1000}, {0, -1000}, {-1000, 1000}, {0, 2000}}, {});
    EXPECT_FALSE(dropped.contains({0, -500}));
    EXPECT_TRUE(dropped.contains({0, 1500}));

    // From 92.9 to 275.7 degrees of scan angle the directions jump by more than half a turn:
    // two separate fans, so the area the single outline would enclose between them stays open.
    const std::vector<Offset> points = {{2000, -100}, {2000, 100}, {-2000, -200}, {-2000, -400}};
    const RegionPath split = PolygonPath::create(points, {});
    EXPECT_TRUE(split.contains({1500, 0}));
    EXPECT_TRUE(split.contains({-1500, -225}));
    EXPECT_FALSE(split.contains({0, -25}));
    EXPECT_TRUE(PolygonPath::getAllPointConnectingPath(points, {}, {}, true).contains({0, -25}));

    // Stored order does not matter: the fan runs in order of direction.
    const RegionPath a = PolygonPath::create({{0, 0}, {5000, 5000}, {-5000, 5000}}, {});
    const RegionPath b = PolygonPath::create({{-5000, 5000}, {0, 0}, {5000, 5000}}, {});
    for (const Offset p : {Offset{0, 4999}, Offset{0, 5001}, Offset{-4000, 4500}, Offset{4000, 3000}}) {
        EXPECT_EQ(a.contains(p), b.contains(p));
    }
    EXPECT_TRUE(a.contains({0, 4999}));
    EXPECT_FALSE(a.contains({4000, 3000}));
}

TEST(PolygonPathCreate, ShiftedConvexPolygonIsThePlainFanAboutItsOrigin) {
    const Offset origin{0, 3000};
    const auto vertices = shifted({{0, 0}, {1000, 2000}, {-1000, 2000}}, origin);
    const RegionPath path = PolygonPath::create(vertices, origin);
    EXPECT_TRUE(path.contains({0, 4000}));
    EXPECT_TRUE(path.contains({0, 3001}));
    EXPECT_FALSE(path.contains({0, 2999}));
    EXPECT_FALSE(path.contains({900, 4000}));
}

TEST(PolygonPathCreate, HullGroupsReachTheLastPointAndWrapRoundOnlyAroundTheOrigin) {
    // Hull positions 0, 1, 2 and 4 of five points: every run between two hull vertices is a
    // group, the one that ends at the last point included. The last point is a hull vertex, so
    // the open run back to position 0 is dropped, unless the points go round the origin.
    EXPECT_EQ(PolygonPath::devideToSubPolygon({0, 1, 2, 4}, 5),
              (std::vector<std::vector<int>>{{0, 1}, {1, 2}, {2, 3, 4}}));
    EXPECT_EQ(PolygonPath::devideToSubPolygon({0, 1, 2, 4}, 5, true),
              (std::vector<std::vector<int>>{{0, 1}, {1, 2}, {2, 3, 4}, {4, 5}}));
    // The last point is not on the hull: the run goes on round to the first hull vertex.
    EXPECT_EQ(PolygonPath::devideToSubPolygon({1, 3}, 5),
              (std::vector<std::vector<int>>{{1, 2, 3}, {3, 4, 5, 6}}));

    // A polygon around its origin with a dent on the left (all directions relative to the
    // origin, which lies 3000 ahead of the sensor).
    const Offset origin{0, 3000};
    const auto vertices = shifted({{1000, -1000}, {1000, 1000}, {-1000, 1000}, {-300, 0}, {-1000, -1000}}, origin);
    const RegionPath path = PolygonPath::create(vertices, origin);
    EXPECT_TRUE(path.contains(origin + Offset{-700, -600}));   // the wedge between the last hull vertices
    EXPECT_TRUE(path.contains(origin + Offset{0, -500}));      // the wedge that wraps to the first point
    EXPECT_TRUE(path.contains(origin + Offset{500, 500}));
    EXPECT_FALSE(path.contains(origin + Offset{1200, 0}));
}

TEST(PolygonPathCreate, FoldSeenFromTheSensorIsFilledWithTheShadowOfItsPeak) {
    const Offset origin{0, 3000};
    const auto vertices = shifted({{1000, -1000}, {1000, 1000}, {-1000, 1000}, {-300, 0}, {-1000, -1000}}, origin);
    const RegionPath path = PolygonPath::create(vertices, origin);
    // The dent point (-300, 0) lies behind the peak (-1000, 1000) as seen from the sensor: the
    // dent between their directions is filled, the part outside the shadow wedge stays open.
    EXPECT_TRUE(path.contains(origin + Offset{-500, -100}));
    EXPECT_FALSE(path.contains(origin + Offset{-900, 0}));

    const auto hull = PolygonPath::getConvexHullVertices(
        {{1000, -1000}, {1000, 1000}, {-1000, 1000}, {-300, 0}, {-1000, -1000}});
    EXPECT_EQ(hull, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(PolygonPath::findCrossPair({3, 2, 4}, {2, 3, 4}), (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(PolygonPath::findCrossPair({4, 2, 3}, {2, 3, 4}), (std::vector<std::pair<int, int>>{{2, 3}}));
}

TEST(PolygonPathCreate, MonotonicPocketIsKeptAsDrawn) {
    // The same dented outline right of the sensor: seen from the sensor the dent's directions
    // run in order, so the dent stays open.
    const Offset origin{3000, 0};
    const auto vertices = shifted({{1000, -1000}, {1000, 1000}, {-1000, 1000}, {-300, 0}, {-1000, -1000}}, origin);
    const RegionPath path = PolygonPath::create(vertices, origin);
    EXPECT_FALSE(path.contains(origin + Offset{-500, -100}));
    EXPECT_TRUE(path.contains(origin + Offset{-700, -600}));
    EXPECT_TRUE(path.contains(origin + Offset{-700, 600}));
}

TEST(PolygonPathHull, PivotIsFoundBeyondAnyFixedBound) {
    const std::vector<Offset> far = {{0, 100000}, {1000, 100500}, {0, 101000}, {-1000, 100500}, {0, 100500}};
    EXPECT_EQ(PolygonPath::getConvexHullVertices(far), (std::vector<int>{0, 1, 2, 3}));
    const std::vector<Offset> left = {{-150000, 5}, {-160000, 6}, {-155000, 9}, {-155000, 7}};
    EXPECT_EQ(PolygonPath::getConvexHullVertices(left), (std::vector<int>{0, 1, 2}));
    // Equally low points: the rightmost is the pivot.
    EXPECT_EQ(PolygonPath::getConvexHullVertices({{0, 0}, {10, 0}, {5, 5}, {5, 2}}), (std::vector<int>{0, 1, 2}));
}

TEST(PolygonPathCircularList, LengthFiveWrapsIndices) {
    CircularList<int> list({10, 11, 12, 13, 14});
    EXPECT_EQ(list[7], 12);
    EXPECT_EQ(list[-1], 14);
}

TEST(PolygonPathCreate, ShiftedSquareWithADentAroundTheSensorLeavesTheSensorOut) {
    // A square from (-1000, -300) to (1000, 1700) whose near edge is dented up to (0, 400), so
    // that the sensor at (0, 0) lies in the dent; its origin (-3000, -1500) is no vertex. Seen
    // from the origin the first and last points are hull vertices with more than pi between
    // them round the back: the run from the last point back to the first would span the open
    // side, and its triangle holds the sensor.
    const Offset origin{-3000, -1500};
    const std::vector<Offset> vertices{{-1000, -300}, {0, 400}, {1000, -300}, {1000, 1700}, {-1000, 1700}};
    const RegionPath path = PolygonPath::create(vertices, origin);
    EXPECT_FALSE(path.contains({0, 0}));
    EXPECT_TRUE(path.contains({0, 1200}));
    EXPECT_TRUE(path.contains({-800, 1500}));

    std::vector<Offset> relative;
    for (const Offset& v : vertices) relative.push_back(v - origin);
    const auto points = ListOffsetExtension::sortAngle(relative, true);
    const auto hull = PolygonPath::getConvexHullVertices(points);
    const int n = static_cast<int>(points.size());
    ASSERT_EQ(hull.back(), n - 1);
    ASSERT_LT(hull.size(), points.size());
    // The run the grouping drops: its fan about the origin would cover the sensor.
    const auto closing = PolygonPath::devideToSubPolygon(hull, n, true).back();
    const auto closingPoints = PolygonPath::getGroupedPoints({closing}, CircularList<Offset>(points)).front();
    EXPECT_TRUE(PolygonPath::getAllPointConnectingPath(closingPoints, origin, origin).contains({0, 0}));
    EXPECT_EQ(PolygonPath::devideToSubPolygon(hull, n).size() + 1, PolygonPath::devideToSubPolygon(hull, n, true).size());
}

// A shifted star with many spikes folds back at every spike as seen from the sensor. Its path
// grows with the number of folds, not with their powers: once every fold's result was nested in
// all the earlier ones, this star made a path of about a million parts, and its step ranges took
// minutes. (What the path covers is unchanged; the step-range comparisons hold it.)
TEST(PolygonPathCreate, AStarWithManyFoldsMakesAPathThatGrowsWithItsFolds) {
    // As a region stores them: the vertices about the region's origin, which lies far off the sensor.
    const Offset origin{27347, 22388};
    const std::vector<Offset> vertices{
        {4387, -21400},  {1710, -4851},  {10002, -19421}, {2956, -4209},  {14874, -15999}, {3983, -3255},
        {18641, -11389}, {4714, -2059},  {21024, -5933},  {5094, -709},   {21845, -36},    {5097, 692},
        {21044, 5863},   {4721, 2043},   {18679, 11327},  {3994, 3241},   {14927, 15949},  {2970, 4199},
        {10066, 19387},  {1726, 4845},   {4458, 21385},   {354, 5131},    {-1481, 21795},  {-1045, 5036},
        {-7311, 20585},  {-2366, 4567},  {-12597, 17847}, {-3511, 3759},  {-16948, 13783}, {0, 0}};
    const RegionPath path = PolygonPath::create(vertices, origin);
    // Counts the parts of the path, giving up past a limit.
    constexpr int kLimit = 100000;
    int parts = 0;
    const auto count = [&parts](const auto& self, const RegionPath& node) -> void {
        if (++parts > kLimit) return;
        if (node.operation() == RegionPath::Operation::none) return;
        self(self, *node.left());
        self(self, *node.right());
    };
    count(count, path);
    EXPECT_LT(parts, 2000);
}

namespace {

// Where a point lies against a convex outline given counter-clockwise: 1 inside, -1 outside,
// 0 within the margin of an edge.
int sideOfConvexOutline(const std::vector<Offset>& outline, Offset p, double margin) {
    int result = 1;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Offset a = outline[i];
        const Offset e = outline[(i + 1) % outline.size()] - a;
        const double distance = (e.dx * (p.dy - a.dy) - e.dy * (p.dx - a.dx)) / e.distance();
        if (distance < -margin) {
            return -1;
        }
        if (distance <= margin) {
            result = 0;
        }
    }
    return result;
}

}  // namespace

// A convex polygon around its own origin is drawn as the outline the user placed: the path holds
// what the outline holds, the wedge between the last and the first direction about the origin
// (the side that faces the sensor when the origin lies ahead) included.
TEST(PolygonPathCreate, ConvexPolygonAroundItsOriginIsItsOutline) {
    struct Case {
        const char* name;
        Offset origin;
        std::vector<Offset> outline;   // counter-clockwise
    };
    const std::vector<Case> cases = {
        {"circle 6000 ahead", {0, 6000},
         {{3995, 6209}, {3570, 7804}, {2539, 9091}, {1076, 9853}, {-571, 9959}, {-2120, 9392}, {-3308, 8248},
          {-3934, 6722}, {-3891, 5073}, {-3186, 3582}, {-1939, 2502}, {-363, 2016}, {1276, 2209}, {2697, 3046},
          {3660, 4386}}},
        {"pentagon ahead right", {3000, 4000}, {{1500, 2500}, {5500, 3000}, {6000, 6000}, {3000, 7500}, {1000, 5500}}},
        {"square behind left", {-4000, -2000}, {{-5000, -3500}, {-2500, -3000}, {-3000, -500}, {-5500, -1000}}},
        {"triangle pointing at the sensor", {0, 5000}, {{0, 2000}, {3000, 7000}, {-3000, 7000}}},
        {"hexagon around the sensor", {0, 1000},
         {{2954, 1521}, {1026, 3819}, {-1928, 3298}, {-2954, 479}, {-1026, -1819}, {1928, -1298}}},
    };
    for (const Case& c : cases) {
        const RegionPath path = PolygonPath::create(c.outline, c.origin);
        PathBounds box;
        for (const Offset& p : c.outline) {
            box.add(p);
        }
        int inside = 0;
        for (double x = box.minX - 200; x <= box.maxX + 200; x += 97) {
            for (double y = box.minY - 200; y <= box.maxY + 200; y += 97) {
                const int side = sideOfConvexOutline(c.outline, {x, y}, 1.0);
                if (side != 0) {
                    EXPECT_EQ(path.contains({x, y}), side > 0) << c.name << " at " << x << ", " << y;
                    inside += side > 0 ? 1 : 0;
                }
            }
        }
        EXPECT_GT(inside, 100) << c.name;
    }
}

// A convex polygon straight behind its origin, between it and the sensor, is covered whole with
// the fan about the origin, as one beside the origin is; the directions about the origin run
// round through the back, where the fan is not cut.
TEST(PolygonPathCreate, ConvexPolygonBehindItsOriginIsNotCutAlongTheBackAxis) {
    const Offset origin{0, 6000};
    const RegionPath behind = PolygonPath::create({{-1000, 1000}, {1000, 1000}, {1000, 3000}, {-1000, 3000}}, origin);
    for (const Offset p : {Offset{0, 1500}, Offset{-100, 2500}, Offset{100, 2500}, Offset{-900, 1100}, Offset{0, 5000}}) {
        EXPECT_TRUE(behind.contains(p)) << p.dx << ", " << p.dy;
    }
    EXPECT_FALSE(behind.contains({0, 900}));
    EXPECT_FALSE(behind.contains({-900, 4000}));

    // Beside its origin the polygon keeps today's fan: the polygon and the space between it and
    // the origin, nothing round the origin's other side.
    const RegionPath beside = PolygonPath::create({{3000, 5000}, {5000, 5000}, {5000, 7000}, {3000, 7000}}, origin);
    EXPECT_TRUE(beside.contains({4000, 6000}));
    EXPECT_TRUE(beside.contains({1000, 6000}));
    EXPECT_FALSE(beside.contains({-100, 6000}));
    EXPECT_FALSE(beside.contains({2000, 5000}));
}

namespace {

// A fixed generator, the same with every standard library.
struct FoldRandom {
    std::uint64_t state;
    int between(int low, int high) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + static_cast<int>((state >> 33) % static_cast<std::uint64_t>(high - low + 1));
    }
};

// The number of paths in a path's combination tree.
int pathNodes(const RegionPath& path) {
    if (path.operation() == RegionPath::Operation::none) {
        return 1;
    }
    return 1 + pathNodes(*path.left()) + pathNodes(*path.right());
}

// Shifted outlines that fold back as seen from the sensor: combs with teeth of random depth and
// jagged stars about random centres, each with a random shift, and the small concave outlines
// with every shift of the shared cases. (The outlines of 30 vertices keep their recorded ranges.)
std::vector<std::shared_ptr<RegionPolygonRecord>> foldingRegions(std::uint64_t seed, int count) {
    FoldRandom random{seed};
    std::vector<std::shared_ptr<RegionPolygonRecord>> regions;
    auto add = [&regions](int shiftX, int shiftY, std::vector<IntPoint> vertices) {
        regions.push_back(std::make_shared<RegionPolygonRecord>(
            RegionRecord(RegionRecord::Fields{.id = 0, .shiftX = shiftX, .shiftY = shiftY}), std::move(vertices)));
    };
    for (int id = 0; id < count; ++id) {
        std::vector<IntPoint> points;
        if (id % 3 != 2) {
            const int teeth = random.between(3, 9);
            const int left = random.between(-12000, 2000);
            const int width = random.between(3000, 16000);
            const int low = random.between(500, 6000);
            for (int i = 0; i < 2 * teeth; ++i) {
                const int depth = random.between(0, 3) == 0 ? random.between(0, 4000) : 0;
                points.push_back({left + i * width / (2 * teeth - 1), i % 2 == 0 ? low + 5000 + depth : low + depth});
            }
            const int base = low - random.between(500, 3000);
            points.push_back({left + width, base});
            points.push_back({left, base});
        } else {
            const int vertices = random.between(6, 18);
            const int radius = random.between(2000, 9000);
            const IntPoint centre{random.between(-12000, 12000), random.between(-3000, 16000)};
            for (int i = 0; i < vertices; ++i) {
                const double a = 2.0 * 3.141592653589793 * (i + random.between(0, 60) / 100.0) / vertices;
                const double r = radius * random.between(25, 100) / 100.0;
                points.push_back(IntPoint::rounded(centre.x + r * std::cos(a), centre.y + r * std::sin(a)));
            }
        }
        add(random.between(-9000, 9000), random.between(-6000, 6000), std::move(points));
    }
    for (const auto& [x, y] : regioncases::shifts()) {
        for (const auto& outline : regioncases::smallConcaveOutlines({-y, x})) {
            add(x, y, outline.vertices);
        }
    }
    return regions;
}

}  // namespace

// Peaks of a fold whose cuts keep the same points share one cut with all their wedges. Against
// a cut for every peak, on shifted outlines that fold back: every point gives the same location
// (the vertices, points on and beside every side and every shadow line, points at random), the
// sensor is held alike, and the ranges written for every step are the same.
TEST(PolygonPathCreate, SharedCutsOfAFoldAnswerAsACutForEveryPeak) {
    const VntInformation info({{"area_max_range", ParameterType::unsignedDecimal, "30000"}});
    const RegionPath area = DetectableAreaPath::create(info);
    FoldRandom random{0xf01d};
    int shared = 0;
    for (const auto& region : foldingRegions(0xc0b5, 36)) {
        const LayerRecord layer(0, {region});
        const std::vector<Offset> vertices = RegionShapeVertices::layer(layer).front();
        const Offset origin = RegionShapeVertices::origins(layer).front();
        const RegionPath perPeak = PolygonPath::create(vertices, origin, PolygonPath::FoldWedges::perPeak);
        const RegionPath sharedCut = PolygonPath::create(vertices, origin);
        SCOPED_TRACE("shift (" + std::to_string(region->shiftX()) + ", " + std::to_string(region->shiftY()) + "), " +
                     std::to_string(vertices.size()) + " vertices");
        ASSERT_LE(pathNodes(sharedCut), pathNodes(perPeak));
        shared += pathNodes(sharedCut) < pathNodes(perPeak) ? 1 : 0;

        std::vector<Offset> probes{{0.0, 0.0}, origin};
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const Offset a = vertices[i];
            const Offset b = vertices[(i + 1) % vertices.size()];
            // Along the side, and along the lines from the origin and from the sensor through
            // the vertex (the shadow lines), on them and just beside them.
            for (const double t : {0.0, 0.25, 0.5, 1.0 / 3.0}) {
                const Offset onSide = a + (b - a) * t;
                probes.push_back(onSide);
                probes.push_back(onSide + Offset{1e-8, -1e-8});
                probes.push_back(onSide + Offset{0.5, 0.5});
            }
            for (const double f : {0.5, 0.999, 1.001, 1.5, 3.0}) {
                probes.push_back(a * f);
                probes.push_back(origin + (a - origin) * f);
            }
        }
        const PathBounds box = perPeak.bounds();
        for (int i = 0; i < 400 && !box.isEmpty(); ++i) {
            probes.push_back({box.minX + (box.maxX - box.minX) * random.between(0, 10000) / 10000.0,
                              box.minY + (box.maxY - box.minY) * random.between(0, 10000) / 10000.0});
        }
        int differing = 0;
        for (const Offset& p : probes) {
            differing += perPeak.locate(p) != sharedCut.locate(p) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "of " << probes.size() << " points";

        const RangeList expected = PolygonPath::parse(info, DetectableAreaPath::clip(area, perPeak), *region);
        const RangeList got = PolygonPath::parse(info, DetectableAreaPath::clip(area, sharedCut), *region);
        ASSERT_EQ(got.size(), expected.size());
        std::size_t firstDifferent = got.size();
        for (std::size_t k = 0; k < got.size() && firstDifferent == got.size(); ++k) {
            firstDifferent = got[k] == expected[k] ? got.size() : k;
        }
        EXPECT_EQ(firstDifferent, got.size()) << "ranges differ from entry " << firstDifferent;
    }
    // Many of them share a cut somewhere.
    EXPECT_GE(shared, 8);
}
