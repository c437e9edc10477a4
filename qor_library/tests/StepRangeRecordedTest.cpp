// Ranges of benchmark-like regions and of seeded random polygons, recorded from a known-good
// build as a digest of every (near, far) entry: any change of a single range fails here. Some
// of the same regions are also checked against a march along each step's ray, and for the same
// answers whether their steps are taken in one run or in many.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Common/Rounding.h"
#include "Common/StepWorkers.h"
#include "RegionPath/ArcPath.h"
#include "RegionPath/CreatePath.h"
#include "RegionPath/DetectableAreaPath.h"
#include "RegionPath/ParseAreaPath.h"
#include "RegionPath/PathBounds.h"
#include "RegionPath/RegionShapeVertices.h"
#include "RegionPath/StepRangeGeometry.h"
#include "RegionPath/UtilFunctions.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"
#include "support/ConcaveRegionCases.h"

using namespace qor;

namespace {

RegionRecord recordedBase(int id, int shiftX = 0, int shiftY = 0) {
    return RegionRecord(RegionRecord::Fields{.id = id, .shiftX = shiftX, .shiftY = shiftY});
}

std::vector<IntPoint> recordedStar(int count, double inner, double outer, double fromDeg, double toDeg, IntPoint at) {
    return regioncases::star(count, inner, outer, fromDeg, toDeg, at);
}

std::vector<RegionPtr> benchmarkRegions() {
    std::vector<RegionPtr> regions;
    std::vector<IntPoint> polygon = recordedStar(12, 6000, 9000, -40, 220, {0, 0});
    polygon.push_back({0, 0});
    regions.push_back(std::make_shared<RegionPolygonRecord>(recordedBase(0), polygon));
    regions.push_back(std::make_shared<RegionFanRecord>(recordedBase(1), 5000));
    regions.push_back(std::make_shared<RegionRectRecord>(recordedBase(2, 2000, -1000), IntPoint{-2000, 3000},
                                                         IntPoint{3000, 8000}));
    regions.push_back(std::make_shared<RegionRatioRecord>(recordedBase(3), 3000));
    regions.push_back(std::make_shared<RegionArcRecord>(recordedBase(4, 4000, 1000), 2500, 0, 270));
    regions.push_back(std::make_shared<RegionStraightRecord>(recordedBase(5), 3000));
    regions.push_back(
        std::make_shared<RegionPolygonRecord>(recordedBase(6), recordedStar(120, 7000, 7500, -45, 225, {0, 0})));
    regions.push_back(std::make_shared<RegionArcRecord>(recordedBase(7), 12000, -30, 210));
    std::vector<IntPoint> shifted = recordedStar(29, 2500, 4000, 0, 300, {0, 6000});
    shifted.push_back({0, 6000});
    regions.push_back(std::make_shared<RegionPolygonRecord>(recordedBase(8, 6000, 0), shifted));
    return regions;
}

// A fixed generator so the polygons are the same with every standard library.
struct RecordedRandom {
    std::uint64_t state;
    std::uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint32_t>(high - low + 1)); }
};

// Star-shaped polygons around random centres (some around the sensor, some shifted, some with
// the sensor as a vertex), 3 to 40 vertices, radii jagged at random.
std::vector<RegionPtr> randomPolygons(std::uint64_t seed, int count) {
    RecordedRandom random{seed};
    std::vector<RegionPtr> regions;
    for (int id = 0; id < count; ++id) {
        const int kind = id % 3;
        const IntPoint centre = kind == 0 ? IntPoint{random.between(-500, 500), random.between(-500, 500)}
                                          : IntPoint{random.between(-15000, 15000), random.between(-3000, 20000)};
        const int vertices = random.between(3, 40);
        const int radius = random.between(1000, 12000);
        std::vector<IntPoint> points;
        for (int i = 0; i < vertices; ++i) {
            const double a = 2.0 * 3.141592653589793 * (i + random.between(0, 60) / 100.0) / vertices;
            const double r = radius * random.between(30, 100) / 100.0;
            points.push_back(IntPoint::rounded(centre.x + r * std::cos(a), centre.y + r * std::sin(a)));
        }
        if (kind == 2) {
            points.push_back({0, 0});
        }
        const bool shift = random.between(0, 1) == 1;
        regions.push_back(std::make_shared<RegionPolygonRecord>(
            recordedBase(id, shift ? random.between(-8000, 8000) : 0, shift ? random.between(-8000, 8000) : 0),
            points));
    }
    return regions;
}

// Regions of 30 vertices of the costly kinds (a star around the sensor, a comb, a detached star,
// a convex polygon, a jagged outline, a star with its origin as a vertex), each unshifted and
// with shifts putting its origin ahead of, beside and behind the sensor; and rectangles with the
// same shifts, which take the same per-step search.
std::vector<RegionPtr> thirtyVertexShapes() {
    std::vector<std::vector<IntPoint>> outlines;
    for (const auto& outline : regioncases::thirtyVertexOutlines()) outlines.push_back(outline.vertices);
    const std::vector<std::pair<int, int>> shifts = {{0, 0}, {6000, 0}, {9000, -5000}, {3000, 4000}, {-2000, -1000}};
    std::vector<RegionPtr> regions;
    int id = 0;
    for (const auto& outline : outlines) {
        for (const auto& [x, y] : shifts) {
            regions.push_back(std::make_shared<RegionPolygonRecord>(recordedBase(id++, x, y), outline));
        }
    }
    for (const auto& [x, y] : shifts) {
        regions.push_back(std::make_shared<RegionRectRecord>(recordedBase(id++, x, y), IntPoint{-3000, 2000},
                                                             IntPoint{4000, 9000}));
    }
    return regions;
}

// Outlines with vertices in rows, as drawn on a grid: combs whose teeth end on two lines, some
// with a row through the sensor's axis, shifted ahead of, beside and behind the sensor or not at
// all. A step crosses every pair of vertices from one row at the same point, within rounding.
std::vector<RegionPtr> rowPolygons(std::uint64_t seed, int count) {
    RecordedRandom random{seed};
    std::vector<RegionPtr> regions;
    for (int id = 0; id < count; ++id) {
        const int teeth = random.between(3, 16);
        const int left = random.between(-12000, 2000);
        const int width = random.between(3000, 16000);
        const int low = random.between(id % 4 == 0 ? 0 : 1000, 6000);
        const int high = low + random.between(1000, 9000);
        const int base = low - random.between(500, 3000);
        std::vector<IntPoint> points;
        for (int i = 0; i < 2 * teeth; ++i) {
            points.push_back({left + i * width / (2 * teeth - 1), i % 2 == 0 ? high : low});
        }
        points.push_back({left + width, base});
        points.push_back({left, base});
        const int shift = random.between(0, 3);
        const int shiftX = shift == 0 ? 0 : random.between(-9000, 9000);
        const int shiftY = shift == 0 ? 0 : (shift == 1 ? random.between(-6000, -1000) : random.between(-1000, 6000));
        regions.push_back(std::make_shared<RegionPolygonRecord>(recordedBase(id, shiftX, shiftY), points));
    }
    return regions;
}

// FNV-1a over every entry of every region, one digest per region.
std::vector<std::uint64_t> rangeDigests(const std::vector<RegionPtr>& regions) {
    const VntInformation info({{"area_max_range", ParameterType::unsignedDecimal, "30000"}});
    const LayerRecord layer(0, regions);
    const auto paths =
        CreatePath::layer(layer, RegionShapeVertices::layer(layer), RegionShapeVertices::origins(layer));
    const RegionPath area = DetectableAreaPath::create(info);
    std::vector<RegionPath> clipped;
    for (const RegionPath& p : paths) {
        clipped.push_back(DetectableAreaPath::clip(area, p));
    }
    std::vector<std::uint64_t> digests;
    for (const RangeList& ranges : ParseAreaPath::parseLayerPath(info, layer, clipped)) {
        std::uint64_t h = 1469598103934665603ULL;
        auto mix = [&h](std::int64_t v) {
            for (int b = 0; b < 8; ++b) {
                h ^= static_cast<std::uint64_t>(v >> (8 * b)) & 0xffU;
                h *= 1099511628211ULL;
            }
        };
        mix(static_cast<std::int64_t>(ranges.size()));
        for (const RangePair& r : ranges) {
            mix(r.first);
            mix(r.second);
        }
        digests.push_back(h);
    }
    return digests;
}

// The ranges of the regions and the clipped paths they were made from.
struct RecordedLayerRanges {
    std::vector<RegionPath> paths;
    std::vector<RangeList> ranges;
};

RecordedLayerRanges layerRanges(const VntInformation& info, const std::vector<RegionPtr>& regions) {
    const LayerRecord layer(0, regions);
    const auto paths = CreatePath::layer(layer, RegionShapeVertices::layer(layer), RegionShapeVertices::origins(layer));
    const RegionPath area = DetectableAreaPath::create(info);
    RecordedLayerRanges result;
    for (const RegionPath& p : paths) {
        result.paths.push_back(DetectableAreaPath::clip(area, p));
    }
    result.ranges = ParseAreaPath::parseLayerPath(info, layer, result.paths);
    return result;
}

void expectDigests(const std::vector<RegionPtr>& regions, const std::vector<std::uint64_t>& recorded) {
    const auto digests = rangeDigests(regions);
    EXPECT_EQ(digests, recorded);
    if (digests != recorded) {
        // The digests of this build, to compare region by region.
        for (std::size_t i = 0; i < digests.size(); ++i) {
            std::printf("%zu 0x%016llxULL\n", i, static_cast<unsigned long long>(digests[i]));
        }
    }
}

// What a plain march along a ray through a region finds, the nearest and the farthest point the
// region holds within `limit`, to a hundredth of a millimetre; none when the ray misses it.
std::optional<std::pair<double, double>> marchedSpan(const RegionPath& region, Offset direction, double limit) {
    constexpr double kStride = 40.0;  // well below the narrowest part of the regions marched through
    const auto inside = [&](double d) { return region.contains(direction * d); };
    // The boundary between a held and a not-held distance, by halving.
    const auto boundary = [&](double held, double notHeld) {
        for (int i = 0; i < 32; ++i) {
            const double middle = (held + notHeld) / 2.0;
            (inside(middle) ? held : notHeld) = middle;
        }
        return held;
    };
    std::optional<double> nearest;
    double farthest = 0.0;
    double before = 0.0;
    bool wasInside = inside(before);
    if (wasInside) nearest = before;
    for (double d = kStride;; d = std::min(d + kStride, limit)) {
        const bool isInside = inside(d);
        if (isInside && !wasInside && !nearest) nearest = boundary(d, before);
        if (!isInside && wasInside) farthest = boundary(before, d);
        if (isInside) farthest = d;
        wasInside = isInside;
        before = d;
        if (d >= limit) break;
    }
    if (!nearest) return std::nullopt;
    return std::make_pair(*nearest, farthest);
}

// The ranges of a detached arc the plain way: on every step the crossings of the ray with the
// arc's chord, its two radii and its circle (pulled back to the maximum range), each tested with
// the plane test of the whole path at 0.1 % nearer and farther.
RangeList detachedArcByPlaneTest(const RegionArcRecord& arc, const VntInformation& info, const RegionPath& path) {
    const StepRangeGeometry geometry(info);
    RangeList result = geometry.emptyRanges();
    const double pi = 3.141592653589793;
    const double start = std::min(arc.startAngle(), arc.endAngle());
    const double end = std::max(arc.startAngle(), arc.endAngle());
    const double r = arc.radius();
    const Offset c{static_cast<double>(arc.shiftOrigin().x), static_cast<double>(arc.shiftOrigin().y)};
    std::vector<Offset> ends;
    for (const double angle : {start, end}) {
        const double a = angle / 180 * pi;
        ends.push_back({r * std::cos(a) + c.dx, r * std::sin(a) + c.dy});
    }
    const bool contains = ArcPath::create(ends, c).contains({0.0, 0.0});
    auto endPoint = [&](double degrees) {
        const double a = degrees * pi / 180.0;
        return c + Offset{static_cast<double>(roundToInt(r * std::cos(a))), static_cast<double>(roundToInt(r * std::sin(a)))};
    };
    const Offset p1 = endPoint(start);
    const Offset p2 = endPoint(end);
    const Offset segments[3][2] = {{p1, p2}, {p1, c}, {p2, c}};
    const int maxR = geometry.maxRange();
    for (int k = 0; k < geometry.entryCount(); ++k) {
        const double theta = geometry.stepDegrees(k);
        const double thetaRad = theta * pi / 180.0;
        const Offset rayEnd = geometry.rayEnd(theta);
        int near = roundToInt(geometry.rayLength());
        int far = 0;
        auto held = [&](Offset p) {
            if (!path.contains(p * 0.999) && !path.contains(p * 1.001)) return;
            const double d = p.distance();
            if (d > far) far = roundToInt(d);
            if (d < near) near = roundToInt(d);
        };
        for (const auto& segment : segments) {
            const Offset x = UtilFunctions::getIntersection(segment[0], segment[1], rayEnd);
            if (!(x == Offset{})) held(x);
        }
        std::vector<Offset> crossings;
        if (theta != 90.0) {
            const double t = std::tan(thetaRad);
            const double discriminant = r * r * (1 + t * t) - std::pow(t * c.dx - c.dy, 2);
            if (discriminant < 0.0) continue;
            const double cos2 = std::pow(std::cos(thetaRad), 2);
            for (const double sign : {1.0, -1.0}) {
                const double x = (c.dx + t * c.dy + sign * std::sqrt(discriminant)) * cos2;
                crossings.push_back({x, t * x});
            }
        } else if (r > std::abs(c.dx)) {
            const double h = std::sqrt(r * r - c.dx * c.dx);
            crossings = {{0.0, c.dy + h}, {0.0, c.dy - h}};
        }
        for (Offset a : crossings) {
            if (a.dx * std::cos(thetaRad) + a.dy * std::sin(thetaRad) < 0.0) continue;
            const double length = a.distance();
            if (length > maxR) a = a * (maxR / length);
            held(a);
        }
        if (contains) near = 0;
        far = std::min(far, maxR);
        if (far < geometry.minRange() || near > maxR) continue;
        result[static_cast<std::size_t>(k)] = {near, far};
    }
    return result;
}

}  // namespace

TEST(StepRangeRecorded, BenchmarkRegionsKeepTheirRanges) {
    expectDigests(benchmarkRegions(), {
        0x2f167a63fb584366ULL, 0xc3289d340679ddd7ULL, 0xf6046f61759805e5ULL,
        0xc1ddcc30f154ab60ULL, 0xdbef183ec0f2e7e4ULL, 0x379fcc2134cff7bfULL,
        0x3ec187ba016bc01fULL, 0x14496d20f1ebeb50ULL, 0xa37267eacfe3321bULL});
}

TEST(StepRangeRecorded, RandomPolygonsKeepTheirRanges) {
    expectDigests(randomPolygons(0x5eed, 60), {
        0xb3308ca275da9e83ULL, 0x5eea37808b1b9e94ULL, 0xb298caf927b93a2aULL,
        0x58e3dd6abdf50628ULL, 0x7e1ffb5380750327ULL, 0xd4afa337ec2f2250ULL,
        0x8d7e5db5002805a8ULL, 0xddd392c6075699b8ULL, 0xd9e6296dfe8fd53bULL,
        0xb998ba0966e88921ULL, 0x73efacbfb239ce52ULL, 0x73e07ef87b102655ULL,
        0xa2cc7d45dc9d7e19ULL, 0xf7b56aa5b21c29d9ULL, 0x884cd2453a4b3a4eULL,
        0x561b34761e5811f0ULL, 0xc88c9f7bdef3c1e9ULL, 0x444e71f22dd99833ULL,
        0xf8faf2dc713d665cULL, 0xc480b26ea2440bb6ULL, 0x407b8cf280390ca3ULL,
        0x63217cc80059e56dULL, 0xf4006d5545effb4cULL, 0x8dcf784284fd634dULL,
        0xfe6bf3142666825fULL, 0xc182fa2121fbc343ULL, 0x3793146349e8f68bULL,
        0xdc90f4058be90b81ULL, 0x1269412958edd6e8ULL, 0xcdc68271caade21fULL,
        0x3dbe7581fdeb55f0ULL, 0x5eee993372191c3aULL, 0xdcfd32d0f6417557ULL,
        0x15a320064d4ec89eULL, 0xbe2d283dd0724495ULL, 0xaf364abef43466b2ULL,
        0xcbe524484f9bd021ULL, 0x1e4ae4cfded58983ULL, 0xefe4d2a1570f5306ULL,
        0xfa16ea05c578feefULL, 0xe951c64aebd5121eULL, 0x3e96e78a0f75043aULL,
        0x3fe123647f288c48ULL, 0x1f4d9a905c2474d3ULL, 0x3f45202182ad3a6fULL,
        0x7cbc42ba3081bfaaULL, 0x368839edda711193ULL, 0x1cd2bc058c476ce6ULL,
        0x383d80ef7735e6a3ULL, 0x2cd0871dd5feb73dULL, 0x9482b7faa368e857ULL,
        0xf0fa30e783503db3ULL, 0x48bc22ed523d804cULL, 0xb0627890d9874d8aULL,
        0xf344918c6ffbcc57ULL, 0x9ac61e198d708c91ULL, 0xb265f88cec5df1baULL,
        0x18b76f07cfe61ed8ULL, 0x8f554ed98cd813d2ULL, 0xc2eddda0cc10ced1ULL});
}

TEST(StepRangeRecorded, PolygonsWithVerticesInRowsKeepTheirRanges) {
    expectDigests(rowPolygons(0x7077, 24), {
        0xbfb959e1d5dbb90aULL, 0x61123a10eddc5d69ULL, 0xf6bc4b59f812203bULL,
        0x5295fcae0a9e620aULL, 0x082887065ff7d0feULL, 0x1e3a19e4f661fdd2ULL,
        0xc482c76c14adb9d4ULL, 0xdd66ec9714a6d77cULL, 0xf75d3f2e1c4b3f4fULL,
        0x2093ecff2b557a09ULL, 0x17a8d9a75033215bULL, 0xa18405560948aa5bULL,
        0x17d77731424015b0ULL, 0x03b3c204303ac36aULL, 0xe71578f924cde54bULL,
        0x1882fa1c33e44d56ULL, 0x7839485f4ceca1b7ULL, 0xb23798fd06f34751ULL,
        0x0a5042c8c4fbefd0ULL, 0x0cae1ac725668fd9ULL, 0x7327263e4a06bba4ULL,
        0xb2cb527452cf6367ULL, 0x62548367164eacadULL, 0x22a1274102b27f19ULL});
}

TEST(StepRangeRecorded, ThirtyVertexShapesKeepTheirRanges) {
    expectDigests(thirtyVertexShapes(), {
        0x9cd8061cc37b75e4ULL, 0xb1b23afa74cb2fabULL, 0xfd2c28469492e1b3ULL,
        0xb426c502a0700715ULL, 0x75f89939ec237826ULL, 0x7e9b3a44e4955b7cULL,
        0xe8a7daf7bfbb251fULL, 0xbe9f3856ffb5104aULL, 0xeb47df593324dbfaULL,
        0x30b8d21fd5cf2e35ULL, 0xc9e20ac9d55cfcceULL, 0xab49495f411e9a9cULL,
        0x8f26ef5b59e2e854ULL, 0x39e09cf23272f231ULL, 0xf342694c0b970e74ULL,
        0x49421c1ad4ce209cULL, 0xe2e0e41b0664d7e0ULL, 0x12f11cf4a281ab03ULL,
        0x5957fdc3b65dd9b7ULL, 0x655acc2930c5fbacULL, 0x35b9e6f7327c6c35ULL,
        0x95241b190ad1d01cULL, 0xa28c07d6b89eb8abULL, 0xdfa213b4f9625db9ULL,
        0x5776708e72350372ULL, 0x8e5bc5309fc170b6ULL, 0xa37267eacfe3321bULL,
        0xeafc7e9031274420ULL, 0x49468b86212b55f7ULL, 0xf365cf7c490902daULL,
        0xa74aa9977a7372edULL, 0x2f00651a08b257b2ULL, 0xc6050baeba2ae4f2ULL,
        0x5a0f94633af1789aULL, 0xe3dcfdcb280a9b84ULL});
}

// Regions of 30 vertices that are not convex - a star about the sensor, a comb, a star beside
// it, a jagged outline, a star with one vertex straight ahead - each about the sensor: on every
// step the range is what a march along the step's ray through the region as drawn finds, worked
// out without the crossing search: near 0 where the region reaches the sensor (the detectable
// area leaves a few millimetres about it out), else the first point held; far the last point
// held, cut at the maximum range. A crossing counts as held when a point 0.1 % nearer or farther
// is held, so the written distances may lie that far outside the drawing, plus rounding.
TEST(StepRangeRecorded, NonConvexThirtyVertexShapesMatchAMarchAlongEveryStep) {
    const VntInformation info({{"area_max_range", ParameterType::unsignedDecimal, "30000"}});
    const StepRangeGeometry geometry(info);
    const std::vector<RegionPtr> all = thirtyVertexShapes();
    const struct {
        const char* name;
        std::size_t index;
    } shapes[] = {
        {"star", 0}, {"comb", 5}, {"star beside the sensor", 10}, {"jagged", 20}, {"star with a vertex ahead", 25}};
    std::vector<RegionPtr> regions;
    for (const auto& shape : shapes) regions.push_back(all[shape.index]);
    const RecordedLayerRanges made = layerRanges(info, regions);
    for (std::size_t r = 0; r < regions.size(); ++r) {
        SCOPED_TRACE(shapes[r].name);
        // Nothing lies beyond the farthest corner of the region's box.
        const PathBounds box = made.paths[r].bounds();
        const double reach = std::hypot(std::max(std::abs(box.minX), std::abs(box.maxX)),
                                        std::max(std::abs(box.minY), std::abs(box.maxY)));
        const double limit = std::min<double>(geometry.maxRange(), reach + 100.0);
        int written = 0;
        // Every third step: neighbouring steps cross the same edges.
        for (int k = 0; k < geometry.entryCount(); k += 3) {
            const double theta = geometry.stepDegrees(k) * 3.141592653589793 / 180.0;
            const auto span = marchedSpan(made.paths[r], {std::cos(theta), std::sin(theta)}, limit);
            const RangePair got = made.ranges[r][static_cast<std::size_t>(k)];
            if (!span || span->second < geometry.minRange()) {
                ASSERT_EQ(got, (RangePair{0, 0})) << "step " << k;
                continue;
            }
            ++written;
            const double nearExpected = span->first <= 20.0 ? 0.0 : span->first;
            ASSERT_NEAR(got.first, nearExpected, 0.001 * nearExpected + 1.0) << "step " << k;
            ASSERT_NEAR(got.second, span->second, 0.001 * span->second + 1.0) << "step " << k;
        }
        EXPECT_GT(written, 30);
    }
}

// The steps of a region are shared among threads in runs; the ranges do not depend on how many
// runs there are or which thread takes which.
TEST(StepRangeRecorded, OneRunAndManyRunsGiveTheSameRanges) {
    const VntInformation info({{"area_max_range", ParameterType::unsignedDecimal, "30000"}});
    // The star, the comb and the jagged outline, each about the sensor and shifted away from it.
    const std::vector<RegionPtr> shapes = thirtyVertexShapes();
    std::vector<RegionPtr> regions;
    for (const std::size_t i : {0, 2, 5, 7, 20, 22}) regions.push_back(shapes[i]);
    std::vector<RangeList> single;
    {
        const StepWorkers::ForcedRuns oneRun(1);
        single = layerRanges(info, regions).ranges;
    }
    for (const int runs : {7, 2161}) {
        SCOPED_TRACE(runs);
        const StepWorkers::ForcedRuns manyRuns(runs);
        const std::vector<RangeList> shared = layerRanges(info, regions).ranges;
        ASSERT_EQ(shared.size(), single.size());
        for (std::size_t r = 0; r < single.size(); ++r) EXPECT_EQ(shared[r], single[r]) << "region " << r;
    }
}

// Shifted regions that are not convex - the outlines of 30 vertices other than the convex one,
// and an L, a U and a notched square about the region's origin - each with every shift. On every
// sixth step, every point of the step's ray inside the region's path (on a march in 50 mm
// strides, slivers thinner than 0.2 % of their distance aside) lies within the written near and
// far, and the path holds the written near and far (within 2 mm + 0.1 %). The path is a fan about
// the region's origin: next to the origin it ends on the sides through the origin.
TEST(StepRangeRecorded, ShiftedConcaveShapesWriteWhatTheirPathsHoldOnTheSteps) {
    const VntInformation info({{"area_max_range", ParameterType::unsignedDecimal, "30000"}});
    const StepRangeGeometry geometry(info);
    struct Case {
        std::string name;
        RegionPtr region;
    };
    std::vector<Case> cases;
    for (const auto& [x, y] : regioncases::shifts()) {
        std::vector<regioncases::NamedOutline> outlines = regioncases::thirtyVertexOutlines();
        std::erase_if(outlines, [](const regioncases::NamedOutline& o) { return o.name == "convex"; });
        for (auto& outline : regioncases::smallConcaveOutlines({-y, x})) outlines.push_back(std::move(outline));
        for (const auto& outline : outlines) {
            cases.push_back({outline.name + " shifted (" + std::to_string(x) + ", " + std::to_string(y) + ")",
                             std::make_shared<RegionPolygonRecord>(recordedBase(0, x, y), outline.vertices)});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordedLayerRanges made = layerRanges(info, {c.region});
        const RegionPath& path = made.paths.front();
        const RangeList& ranges = made.ranges.front();
        const PathBounds box = path.bounds();
        const double reach = std::hypot(std::max(std::abs(box.minX), std::abs(box.maxX)),
                                        std::max(std::abs(box.minY), std::abs(box.maxY)));
        const double limit = std::min<double>(geometry.maxRange(), reach + 100.0);
        int written = 0;
        std::vector<std::string> wrong;
        for (int k = 0; k < geometry.entryCount(); k += 6) {
            const double theta = geometry.stepDegrees(k) * 3.141592653589793 / 180.0;
            const Offset u{std::cos(theta), std::sin(theta)};
            const RangePair got = ranges[static_cast<std::size_t>(k)];
            const bool any = got.second > 0;
            const double tolerance = 2.0 + 0.001 * got.second;
            for (double d = 25.0; d < limit; d += 50.0) {
                if (any && d >= got.first - tolerance && d <= got.second + tolerance) continue;
                // A sliver of the path shorter along the ray than 0.1 % of its distance to either
                // side of a point is not written: a border crossing is held only where the path
                // holds a point 0.1 % nearer or farther.
                if (path.locate(u * d) == PathPointLocation::inside &&
                    (path.contains(u * (d * 0.999)) || path.contains(u * (d * 1.001)))) {
                    wrong.push_back("step " + std::to_string(k) + ": written " + got.toString() + ", the path holds " +
                                    std::to_string(static_cast<int>(d)));
                    break;
                }
            }
            if (!any) continue;
            ++written;
            // A written end is a crossing of the path's border, held when the path holds a point
            // 0.1 % nearer or farther: the path holds a point within 2 mm + 0.1 % of it.
            const auto holds = [&](double d) {
                const double t = 2.0 + 0.001 * d;
                for (double at = d - t; at <= d + t; at += 0.25) {
                    if (path.contains(u * at)) return true;
                }
                return false;
            };
            // Near 0 is the sensor, which the detectable area leaves out.
            if ((got.first > 0 && !holds(got.first)) || !holds(got.second)) {
                wrong.push_back("step " + std::to_string(k) + ": written " + got.toString() + ", beyond the path");
            }
        }
        EXPECT_GT(written, 10);
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " steps differ, the first " << wrong.front();
    }
}

// Detached arcs of every size - narrow, half a turn and more (widened towards the sensor), about
// the sensor, beside it and far out - get on every step what the crossings tested with the plane
// test give, though their arc crossings are first estimated.
TEST(StepRangeRecorded, DetachedArcsMatchThePlaneTestOnEveryStep) {
    const VntInformation info({{"area_max_range", ParameterType::unsignedDecimal, "30000"}});
    RecordedRandom random{0xa7c5};
    std::vector<RegionPtr> regions;
    for (int id = 0; id < 14; ++id) {
        const double radius = random.between(200, 9000);
        const double from = random.between(-180, 180);
        const double sweep = id % 3 == 0 ? random.between(180, 360) : random.between(5, 200);
        const int shiftX = random.between(-12000, 12000);
        const int shiftY = id % 4 == 0 ? random.between(-800, 800) : random.between(-12000, 12000);
        regions.push_back(std::make_shared<RegionArcRecord>(recordedBase(id, shiftX, shiftY == 0 && shiftX == 0 ? 1 : shiftY),
                                                           radius, from, from + sweep));
    }
    // The benchmark's arc and one about a point just off the sensor.
    regions.push_back(std::make_shared<RegionArcRecord>(recordedBase(14, 4000, 1000), 2500, 0, 270));
    regions.push_back(std::make_shared<RegionArcRecord>(recordedBase(15, 0, 300), 2000, -90, 200));
    const RecordedLayerRanges made = layerRanges(info, regions);
    int written = 0;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        const RangeList expected =
            detachedArcByPlaneTest(*regions[r]->as<RegionArcRecord>(), info, made.paths[r]);
        ASSERT_EQ(made.ranges[r].size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            ASSERT_EQ(made.ranges[r][k], expected[k]) << "arc " << r << " step " << k;
            written += expected[k].second > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(written, 2000);
}
