// The ranges the canvases draw from are kept between calls; what they give is always what writing
// computes for the same layer, however the layer changed since the last call.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AreaPoints/FreePoints.h"
#include "Page/Main/ContentView/AreaDrawData/AreaLayerRanges.h"
#include "Page/Main/ContentView/AreaDrawData/LayerRangeCache.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

namespace {

using namespace qor;

VntInformation rangeCacheInformation(int areaMaxRange) {
    return VntInformation({{"area_max_range", ParameterType::unsignedDecimal, std::to_string(areaMaxRange)}});
}

RegionPtr rangeCachePolygon(int id, int farY, int shiftX = 0) {
    return std::make_shared<RegionPolygonRecord>(RegionRecord({.id = id, .shiftX = shiftX}),
                                                 std::vector<IntPoint>{{-3000, 2000}, {3000, 2000}, {0, farY}});
}

// A polygon followed by a fan, a rectangle followed by a ratio, an arc followed by a straight
// region; each step of the table changes the layer and says how many regions must be computed
// anew.
TEST(LayerRangeCache, GivesWhatIsWrittenAndRecomputesOnlyWhatChanged) {
    const std::vector<RegionPtr> start = {
        rangeCachePolygon(0, 9000),
        std::make_shared<RegionFanRecord>(RegionRecord(1), 4000),
        std::make_shared<RegionRectRecord>(RegionRecord({.id = 2, .shiftX = 1000, .shiftY = -2000}), IntPoint{-1000, 3000},
                                           IntPoint{2000, 7000}),
        std::make_shared<RegionRatioRecord>(RegionRecord(3), 2500),
        std::make_shared<RegionArcRecord>(RegionRecord(4), 6000, 30, 150),
        std::make_shared<RegionStraightRecord>(RegionRecord(5), 2000),
    };
    struct Step {
        const char* name;
        std::function<std::vector<RegionPtr>(std::vector<RegionPtr>)> change;
        int areaMaxRange;
        int computed;
    };
    const Step steps[] = {
        {"the first call", [](auto r) { return r; }, 30000, 6},
        {"nothing changed", [](auto r) { return r; }, 30000, 0},
        {"an equal copy of every region", [](auto r) {
             for (auto& region : r) region = region->clone();
             return r;
         }, 30000, 0},
        {"the polygon moved: the fan after it too", [](auto r) {
             r[0] = rangeCachePolygon(0, 12000);
             return r;
         }, 30000, 2},
        {"the polygon shifted", [](auto r) {
             r[0] = rangeCachePolygon(0, 12000, 1500);
             return r;
         }, 30000, 2},
        {"the rectangle moved: the ratio after it too", [](auto r) {
             r[2] = std::make_shared<RegionRectRecord>(RegionRecord(2), IntPoint{-1000, 3000}, IntPoint{2000, 9000});
             return r;
         }, 30000, 2},
        {"only the straight region", [](auto r) {
             r[5] = std::make_shared<RegionStraightRecord>(RegionRecord(5), 3000);
             return r;
         }, 30000, 1},
        {"a fan in place of the arc", [](auto r) {
             r[4] = std::make_shared<RegionFanRecord>(RegionRecord(4), 1000);
             return r;
         }, 30000, 2},
        {"a region removed", [](auto r) {
             r.erase(r.begin() + 1);
             return r;
         }, 30000, 4},
        {"another maximum range", [](auto r) { return r; }, 8000, 5},
    };
    app::LayerRangeCache cache;
    std::vector<RegionPtr> regions = start;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        regions = step.change(regions);
        const VntInformation information = rangeCacheInformation(step.areaMaxRange);
        const LayerRecord layer(0, regions);
        const std::vector<RangeList> got = cache.ranges(information, layer);
        EXPECT_EQ(got, app::AreaLayerRanges::ranges(information, layer));
        EXPECT_EQ(cache.lastComputed(), step.computed);
    }
}

// The emulated three-layer sensor's area: 801 steps of 2880 a turn, from 40 to 140 degrees.
VntInformation scannerInformation() {
    return VntInformation({{"area_max_range", ParameterType::unsignedDecimal, "10000"},
                           {"first_step", ParameterType::unsignedDecimal, "0"},
                           {"last_step", ParameterType::unsignedDecimal, "800"},
                           {"field_of_view", ParameterType::unsignedDecimal, "100"}});
}

// A free region as the sensor's area reading makes it: its ranges, and the outline made of them.
RegionPtr readFree(const RangeList& ranges, const VntInformation& information, int shiftX = 0) {
    RegionRecord base({.id = 0, .range = ranges, .shiftX = shiftX});
    auto region = std::make_shared<RegionPolygonRecord>(base, FreePoints::get(base, information));
    region->markFree();
    return region;
}

// Values that change the ranges without changing the outline: the cache computes the region
// again, and the region that follows it. (An arc holds whole millimetres and thousandths of a
// degree, as equals compares it, so no arc changes its ranges unseen.)
TEST(LayerRangeCache, RangesThatChangeUnderTheSameOutlineAreComputedAgain) {
    const VntInformation information = scannerInformation();
    // A ramp from 10 mm near the sensor, where neighbouring steps share their outline points.
    RangeList ramp;
    for (int k = 0; k < 801; ++k) ramp.push_back({0, k >= 100 && k <= 400 ? 10 + (k - 100) / 4 : 0});
    RangeList steeper = ramp;
    steeper[101].second = 11;
    RangeList band;
    for (int k = 0; k < 801; ++k) band.push_back(k >= 300 && k <= 500 ? RangePair{500, 3000} : RangePair{0, 0});
    RangeList nearer = band;
    for (int k = 300; k <= 500; ++k) nearer[static_cast<std::size_t>(k)].first = 2500;
    struct Case {
        const char* name;
        RegionPtr before;
        RegionPtr after;
    };
    const Case cases[] = {
        {"an undetached ramp whose step 101 goes from 10 to 11 mm", readFree(ramp, information),
         readFree(steeper, information)},
        {"a detached band whose near distance goes from 500 to 2500 mm", readFree(band, information, 500),
         readFree(nearer, information, 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (const auto* polygon = c.before->as<RegionPolygonRecord>()) {
            ASSERT_EQ(polygon->vertices(), c.after->as<RegionPolygonRecord>()->vertices()) << "the outline stays";
        }
        const LayerRecord before(0, {c.before, std::make_shared<RegionFanRecord>(RegionRecord(1), 300)});
        const LayerRecord after(0, {c.after, std::make_shared<RegionFanRecord>(RegionRecord(1), 300)});
        ASSERT_NE(app::AreaLayerRanges::ranges(information, before), app::AreaLayerRanges::ranges(information, after))
            << "the written ranges differ";
        app::LayerRangeCache cache;
        EXPECT_EQ(cache.ranges(information, before), app::AreaLayerRanges::ranges(information, before));
        EXPECT_EQ(cache.ranges(information, after), app::AreaLayerRanges::ranges(information, after));
        EXPECT_EQ(cache.lastComputed(), 2);
        // Pasting the earlier layer back over it gives its own ranges again; a free region's
        // ranges are what it writes, so the two layers are not equal either.
        if (c.before->type() == RegionType::free) {
            EXPECT_FALSE(before.equals(after));
        }
        EXPECT_EQ(cache.ranges(information, before), app::AreaLayerRanges::ranges(information, before));
    }
}

}  // namespace
