// Cost of turning region shapes into per-step (near, far) ranges with the default geometry
// (2880 steps, entries 0..2160, field of view 270, maximum range 30000): the work done for
// every region when a layer is written to the sensor (paths clipped to the detectable area).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "RegionPath/CreatePath.h"
#include "RegionPath/DetectableAreaPath.h"
#include "RegionPath/ParseAreaPath.h"
#include "RegionPath/RegionShapeVertices.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace qor;

namespace {

VntInformation information() {
    return VntInformation({{"area_max_range", ParameterType::unsignedDecimal, "30000"}});
}

RegionRecord base(int id, int shiftX = 0, int shiftY = 0) {
    return RegionRecord(RegionRecord::Fields{.id = id, .shiftX = shiftX, .shiftY = shiftY});
}

std::vector<IntPoint> starOutline(int count, double inner, double outer, double fromDeg, double toDeg, IntPoint at) {
    std::vector<IntPoint> points;
    for (int i = 0; i < count; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / (count - 1)) * 3.141592653589793 / 180.0;
        const double r = (i % 2 == 0) ? outer : inner;
        points.push_back(IntPoint::rounded(r * std::cos(a) + at.x, r * std::sin(a) + at.y));
    }
    return points;
}

// One region of each kind, the way an operator draws them.
std::vector<RegionPtr> fullLayer() {
    std::vector<RegionPtr> regions;
    std::vector<IntPoint> polygon = starOutline(12, 6000, 9000, -40, 220, {0, 0});
    polygon.push_back({0, 0});
    regions.push_back(std::make_shared<RegionPolygonRecord>(base(0), polygon));                          // polygon
    regions.push_back(std::make_shared<RegionFanRecord>(base(1), 5000));                                 // fan
    regions.push_back(std::make_shared<RegionRectRecord>(base(2, 2000, -1000), IntPoint{-2000, 3000},
                                                         IntPoint{3000, 8000}));                         // rectangle
    regions.push_back(std::make_shared<RegionRatioRecord>(base(3), 3000));                               // ratio
    regions.push_back(std::make_shared<RegionArcRecord>(base(4, 4000, 1000), 2500, 0, 270));             // detached arc
    regions.push_back(std::make_shared<RegionStraightRecord>(base(5), 3000));                            // straight
    regions.push_back(std::make_shared<RegionPolygonRecord>(base(6), starOutline(120, 7000, 7500, -45, 225, {0, 0})));  // free
    regions.push_back(std::make_shared<RegionArcRecord>(base(7), 12000, -30, 210));                      // arc
    std::vector<IntPoint> shifted = starOutline(29, 2500, 4000, 0, 300, {0, 6000});
    shifted.push_back({0, 6000});
    regions.push_back(std::make_shared<RegionPolygonRecord>(base(8, 6000, 0), shifted));                 // shifted 30-vertex polygon
    return regions;
}

std::vector<RegionPath> clippedPaths(const LayerRecord& layer, const VntInformation& info) {
    const auto paths = CreatePath::layer(layer, RegionShapeVertices::layer(layer), RegionShapeVertices::origins(layer));
    const RegionPath area = DetectableAreaPath::create(info);
    std::vector<RegionPath> clipped;
    for (const RegionPath& p : paths) {
        clipped.push_back(DetectableAreaPath::clip(area, p));
    }
    return clipped;
}

}  // namespace

// Paths, clipping and ranges of the whole layer; the counter reports the time per region.
static void BM_FullLayerRanges(benchmark::State& state) {
    const VntInformation info = information();
    const LayerRecord layer(0, fullLayer());
    for (auto _ : state) {
        const auto ranges = ParseAreaPath::parseLayerPath(info, layer, clippedPaths(layer, info));
        benchmark::DoNotOptimize(ranges.data());
    }
    state.counters["regions"] = layer.length();
    state.counters["per_region"] = benchmark::Counter(static_cast<double>(state.iterations()) * layer.length(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullLayerRanges)->Unit(benchmark::kMillisecond);

// Ranges of one region (its paths made once): 0 polygon, 1 fan, 2 rectangle, 3 ratio,
// 4 detached arc, 5 straight, 6 free, 7 arc, 8 shifted 30-vertex polygon.
static void BM_RegionRanges(benchmark::State& state) {
    const VntInformation info = information();
    const LayerRecord layer(0, fullLayer());
    const auto paths = clippedPaths(layer, info);
    std::vector<RangeList> made = ParseAreaPath::parseLayerPath(info, layer, paths);
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const RangeList ranges = ParseAreaPath::parseRegionPath(info, layer, made, index, paths[static_cast<std::size_t>(index)]);
        benchmark::DoNotOptimize(ranges.data());
    }
}
BENCHMARK(BM_RegionRanges)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// A layer as most sensors hold it (three regions): a convex polygon of six vertices with the
// sensor as one of them, a detached rectangle and an arc.
static void BM_TypicalLayerRanges(benchmark::State& state) {
    const VntInformation info = information();
    const std::vector<RegionPtr> regions = {
        std::make_shared<RegionPolygonRecord>(
            base(0), std::vector<IntPoint>{{0, 0}, {4000, 1000}, {5000, 6000}, {0, 9000}, {-5000, 6000}, {-4000, 1000}}),
        std::make_shared<RegionRectRecord>(base(1, 3000, 0), IntPoint{-1500, 3000}, IntPoint{1500, 6000}),
        std::make_shared<RegionArcRecord>(base(2), 8000, 20, 160),
    };
    const LayerRecord layer(0, regions);
    for (auto _ : state) {
        const auto ranges = ParseAreaPath::parseLayerPath(info, layer, clippedPaths(layer, info));
        benchmark::DoNotOptimize(ranges.data());
    }
    state.counters["per_region"] = benchmark::Counter(static_cast<double>(state.iterations()) * layer.length(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypicalLayerRanges)->Unit(benchmark::kMillisecond);

namespace {

// Regions of 30 vertices of the shapes that cost most: 0 a star around the sensor, 1 a star
// around a shifted origin with the origin as a vertex, 2 a detached star round its own origin,
// 3 a comb ahead of the sensor, 4 the comb shifted, 5 a detached convex polygon, 6 a jagged
// polygon shifted off its centre.
RegionPtr thirtyVertexRegion(int shape) {
    std::vector<IntPoint> comb;
    for (int i = 0; i < 28; ++i) {
        comb.push_back({-8000 + i * 16000 / 27, i % 2 == 0 ? 10000 : 4000});
    }
    comb.push_back({8000, 2000});
    comb.push_back({-8000, 2000});
    switch (shape) {
    case 0:
        return std::make_shared<RegionPolygonRecord>(base(0), starOutline(30, 4000, 9000, 0, 348, {0, 0}));
    case 1: {
        std::vector<IntPoint> points = starOutline(29, 2500, 4000, 0, 300, {0, 6000});
        points.push_back({0, 6000});
        return std::make_shared<RegionPolygonRecord>(base(0, 6000, 0), points);
    }
    case 2:
        return std::make_shared<RegionPolygonRecord>(base(0, 9000, -5000),
                                                     starOutline(30, 2000, 4500, 0, 348, {5000, 9000}));
    case 3:
        return std::make_shared<RegionPolygonRecord>(base(0), comb);
    case 4:
        return std::make_shared<RegionPolygonRecord>(base(0, 3000, 0), comb);
    case 5:
        return std::make_shared<RegionPolygonRecord>(base(0, 12000, 6000),
                                                     starOutline(30, 3000, 3000, 0, 348, {-6000, 12000}));
    default: {
        std::vector<IntPoint> points;
        for (int i = 0; i < 30; ++i) {
            const double a = 2.0 * 3.141592653589793 * (i + (i * 7 % 5) / 10.0) / 30;
            const double r = 5000.0 * (0.4 + 0.6 * ((i * 13) % 7) / 6.0);
            points.push_back(IntPoint::rounded(2000 + r * std::cos(a), 10000 + r * std::sin(a)));
        }
        return std::make_shared<RegionPolygonRecord>(base(0, 11000, -1000), points);
    }
    }
}

}  // namespace

// One region of 30 vertices the whole way a layer write takes it: its path built, clipped to
// the detectable area, and turned into ranges (shapes as in thirtyVertexRegion).
static void BM_RegionPathAndRanges(benchmark::State& state) {
    const VntInformation info = information();
    const LayerRecord layer(0, {thirtyVertexRegion(static_cast<int>(state.range(0)))});
    const RegionPath area = DetectableAreaPath::create(info);
    const std::vector<RangeList> none;
    for (auto _ : state) {
        const auto paths =
            CreatePath::layer(layer, RegionShapeVertices::layer(layer), RegionShapeVertices::origins(layer));
        const RangeList ranges =
            ParseAreaPath::parseRegionPath(info, layer, none, 0, DetectableAreaPath::clip(area, paths.front()));
        benchmark::DoNotOptimize(ranges.data());
    }
}
BENCHMARK(BM_RegionPathAndRanges)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// Range completion of a whole area from unclipped paths (what a read from the sensor runs).
static void BM_RangeCompletion(benchmark::State& state) {
    const VntInformation info = information();
    const AreaData data(std::vector<AreaRecord>{AreaRecord(0, {LayerRecord(0, fullLayer())})});
    for (auto _ : state) {
        auto result = ParseAreaPath::calcAreaRange(data, info);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RangeCompletion)->Unit(benchmark::kMillisecond);
