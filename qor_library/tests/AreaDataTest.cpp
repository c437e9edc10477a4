/*
 * Exercises the area data model, in which areas hold layers and layers hold regions, and the code
 * that merges parameters into it and publishes it. Regions sit behind shared pointers, so several
 * tests compare addresses to tell a cloned region from a shared one. Small builders supply
 * polygons and parameter records, while other cases start from the empty factories. Changes go in
 * through setRegion and setLayer, and copies taken beforehand must keep their old content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/IndexOutOfRangeError.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Area/AreaDataHelper.h"
#include "VntLib/Data/Area/LayerRecordUtility.h"
#include "VntLib/Data/Notifier/AreaDataNotifier.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

using namespace qor;

namespace {

// The id argument overwrites any id in the fields, so a caller can pass just the fields it cares
// about, such as range.
MutableRegionPtr polygon(int id, std::vector<IntPoint> vertices, RegionRecord::Fields fields = {}) {
    fields.id = id;
    return std::make_shared<RegionPolygonRecord>(RegionRecord(fields), std::move(vertices));
}

MutableRegionPtr withParams(int id, int onDelay, int offDelay, int hysteresis, std::optional<int> minSize) {
    auto region = RegionPolygonRecord::empty(id);
    region->setOnDelay(onDelay);
    region->setOffDelay(offDelay);
    region->setHysteresis(hysteresis);
    if (minSize) region->setRegionParam(RegionParameterEnum::minDetectSize, *minSize);
    return region;
}

// Makes one record for each area and region pair: parameterData(2, 2) gives 0/0, 0/1, 1/0 and 1/1.
// The counts must not be negative, because the cast to size_t would turn them into a huge length.
AreaParameterData parameterData(int areas, int regions) {
    std::vector<AreaParameterRecord> list(static_cast<std::size_t>(areas));
    for (int a = 0; a < areas; ++a) {
        for (int r = 0; r < regions; ++r) list[static_cast<std::size_t>(a)].regions.emplace_back(a, r);
    }
    return AreaParameterData(std::move(list));
}

}  // namespace

// The arguments are areas, regions per layer and layers per area, which is not the index order of
// area, layer, region.
TEST(AreaData, EmptyBuildsNumberedAreasOfEmptyPolygons) {
    const AreaData data = AreaData::empty(3, 2, 1);
    ASSERT_EQ(data.length(), 3);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(data[a].areaNumber, a);
        ASSERT_EQ(data[a].length(), 1);
        const LayerRecord& layer = data[a][0];
        EXPECT_EQ(layer.id(), 0);
        ASSERT_EQ(layer.length(), 2);
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(layer[r]->id(), r);
            EXPECT_EQ(layer[r]->type(), RegionType::polygon);
            // An empty polygon still has one vertex at the origin; its vertex list is not empty.
            EXPECT_EQ(layer[r]->as<RegionPolygonRecord>()->vertices(), (std::vector<IntPoint>{{0, 0}}));
        }
        EXPECT_TRUE(layer.isDefault());
        EXPECT_TRUE(layer.isEmpty());
        EXPECT_TRUE(data[a].isEmpty());
    }
    // Each level checks its own index, and a negative index throws as well instead of wrapping
    // round.
    EXPECT_THROW(data[3], IndexOutOfRangeError);
    EXPECT_THROW(data[0][1], IndexOutOfRangeError);
    EXPECT_THROW(data[0][0][2], IndexOutOfRangeError);
    EXPECT_THROW(data[-1], IndexOutOfRangeError);
}

TEST(AreaData, CloneIsDeep) {
    AreaData data = AreaData::empty(1, 1, 1);
    const AreaData copy = data.clone();
    EXPECT_NE(copy[0][0][0].get(), data[0][0][0].get());
    // The change is made on clones and stored back level by level, region into layer and layer
    // into area, so the copy taken earlier must still show the old delay of 0.
    auto changed = data[0][0][0]->clone();
    changed->setOnDelay(9);
    LayerRecord layer = data[0][0].clone();
    layer.setRegion(0, changed);
    data[0].setLayer(0, layer);
    EXPECT_EQ(data[0][0][0]->onDelay(), 9);
    EXPECT_EQ(copy[0][0][0]->onDelay(), 0);
}

TEST(LayerRecord, ConstructionClonesAndSetRegionCopiesTheListOnWrite) {
    auto source = polygon(0, {{0, 0}, {100, 0}, {100, 100}});
    LayerRecord layer(4, std::vector<MutableRegionPtr>{source, RegionPolygonRecord::empty(1)});
    EXPECT_NE(layer[0].get(), source.get());  // a clone, not the given region

    // Both hold the regions as they were before setRegion. If it wrote into a shared list instead
    // of a new one, the replacement would show up in them too.
    const auto before = layer.readOnlyRegions();
    const LayerRecord copy = layer;
    auto replacement = polygon(1, {{5, 5}});
    layer.setRegion(1, replacement);
    EXPECT_EQ(layer[1].get(), replacement.get());  // that very region
    EXPECT_NE(before[1].get(), replacement.get());  // earlier list untouched
    EXPECT_NE(copy[1].get(), replacement.get());    // copies of the layer untouched
    // Index 2 is one past the end: setRegion replaces an existing region and does not append, so
    // the length stays 2.
    EXPECT_THROW(layer.setRegion(2, replacement), IndexOutOfRangeError);
    EXPECT_EQ(layer.length(), 2);
}

// The two layers differ in id (0 and 7) and in the values and number of their ranges, yet compare
// equal. Vertices and the number of regions do count.
TEST(LayerRecord, EqualityIgnoresIdsAndStepRanges) {
    LayerRecord a(0, std::vector<MutableRegionPtr>{polygon(0, {{0, 0}, {10, 0}}, {.range = {{0, 100}}})});
    LayerRecord b(7, std::vector<MutableRegionPtr>{polygon(0, {{0, 0}, {10, 0}}, {.range = {{0, 200}, {5, 9}}})});
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.equals(LayerRecord(0, std::vector<MutableRegionPtr>{polygon(0, {{0, 0}, {10, 1}})})));
    EXPECT_FALSE(a.equals(LayerRecord::empty(0, 2)));
    // Without an argument a clone keeps the id of its source; with one it takes the given id.
    EXPECT_EQ(a.clone().id(), 0);
    EXPECT_EQ(a.clone(3).id(), 3);
    EXPECT_TRUE(a.clone().equals(a));
}

TEST(LayerRecord, DefaultEmptyAndDetachedStates) {
    EXPECT_TRUE(LayerRecord().isDefault());
    EXPECT_TRUE(LayerRecord().isEmpty());
    EXPECT_FALSE(LayerRecord(0, std::vector<MutableRegionPtr>{polygon(0, {{0, 0}, {1, 1}})}).isDefault());

    // A shift alone makes a region detached and its layer no longer default, although the vertices
    // are still those of an empty polygon.
    auto shifted = RegionPolygonRecord::empty(0);
    shifted->setShiftY(5);
    const LayerRecord detached(0, std::vector<MutableRegionPtr>{shifted});
    EXPECT_FALSE(detached.isDefault());
    EXPECT_TRUE(detached.hasDetachedRegion());
    EXPECT_FALSE(LayerRecord::empty(0, 3).hasDetachedRegion());
    EXPECT_FALSE(LayerRecord(0, std::vector<MutableRegionPtr>{RegionArcRecord::empty(0)}).isDefault());

    // The second number of a range pair decides emptiness: {500, 0} still counts as empty, while
    // {0, 1} below makes its region, and with it the whole layer, non-empty.
    const LayerRecord zeroFar(0, std::vector<MutableRegionPtr>{polygon(0, {{0, 0}}, {.range = {{500, 0}, {0, 0}}})});
    EXPECT_TRUE(zeroFar.isEmpty());
    const LayerRecord filled(0, std::vector<MutableRegionPtr>{RegionPolygonRecord::empty(0),
                                                               polygon(1, {{0, 0}}, {.range = {{0, 0}, {0, 1}}})});
    EXPECT_FALSE(filled.isEmpty());

    AreaRecord area(2, {LayerRecord::empty(0, 1), filled});
    EXPECT_FALSE(area.isEmpty());
    EXPECT_FALSE(area.hasDetachedRegion());
    // One detached layer is enough to mark the area. The area has two layers, so index 2 in the
    // next check is past the end.
    area.setLayer(0, detached);
    EXPECT_TRUE(area.hasDetachedRegion());
    EXPECT_THROW(area.setLayer(2, detached), std::out_of_range);
    EXPECT_TRUE(AreaRecord().isEmpty());
}

// Region 0 is the source: its 100, 200 and 3 go to regions 1 and 2, which keep their own minimum
// sizes of 20 and 30, the 10 * (r + 1) checked in the loop.
TEST(LayerRecordUtility, PerAreaParametersCopyDelaysButNotTheMinimumSize) {
    LayerRecord layer(0, std::vector<MutableRegionPtr>{withParams(0, 100, 200, 3, 10), withParams(1, 1, 2, 0, 20),
                                                       withParams(2, 5, 5, 5, 30)});
    const auto before = layer.readOnlyRegions();
    EXPECT_FALSE(LayerRecordUtility::isRegionParamsSameValue(layer));
    LayerRecordUtility::changeRegionParamsToPerArea(layer);
    for (int r = 1; r < 3; ++r) {
        EXPECT_EQ(layer[r]->onDelay(), 100);
        EXPECT_EQ(layer[r]->offDelay(), 200);
        EXPECT_EQ(layer[r]->hysteresis(), 3);
        EXPECT_EQ(layer[r]->getRegionParam(RegionParameterEnum::minDetectSize), 10 * (r + 1));
        EXPECT_NE(layer[r].get(), before[static_cast<std::size_t>(r)].get());  // stored as clones
    }
    EXPECT_EQ(before[1]->onDelay(), 1);  // the old regions are not changed
    // The delays and hysteresis now agree, but the minimum sizes 10, 20 and 30 still differ, and
    // that alone makes the answer false.
    EXPECT_FALSE(LayerRecordUtility::isRegionParamsSameValue(layer));

    EXPECT_TRUE(LayerRecordUtility::isRegionParamsSameValue(LayerRecord()));
    EXPECT_TRUE(LayerRecordUtility::isRegionParamsSameValue(LayerRecord::empty(0, 1)));
    EXPECT_TRUE(LayerRecordUtility::isRegionParamsSameValue(LayerRecord::empty(0, 3)));
}

TEST(AreaDataHelper, MergesHexadecimalValuesAndSkipsUnreadableOnes) {
    AreaData data = AreaData::empty(2, 2, 2);
    const auto original = data.clone();
    AreaParameterData params = parameterData(2, 2);
    // Values are hexadecimal text: 1F4 is 256 + 240 + 4 = 500, 40 is 64 despite its leading space,
    // and A is 10. The unreadable zz leaves hysteresis at 0 without stopping the merge.
    params[0][0].setDetail({"on_delay", "1F4"});
    params[0][0].setDetail({"hysteresis", "zz"});
    params[0][0].setDetail({"minimum_detect_size", " 40"});
    params[1][1].setDetail({"off_delay", "A"});

    AreaDataHelper::mergeWithParameter(data, params);
    for (int l = 0; l < 2; ++l) {  // one record serves every layer of the area
        EXPECT_EQ(data[0][l][0]->onDelay(), 500);
        EXPECT_EQ(data[0][l][0]->hysteresis(), 0);
        EXPECT_EQ(data[0][l][0]->getRegionParam(RegionParameterEnum::minDetectSize), 64);
        EXPECT_EQ(data[1][l][1]->offDelay(), 10);
        EXPECT_EQ(data[1][l][0]->offDelay(), 0);
    }
    EXPECT_EQ(original[0][0][0]->onDelay(), 0);

    // Three areas meet parameters for two, so the merge throws at the third. It works in place
    // with no rollback, and a caller that catches the error is left with partly merged data.
    AreaData tooMany = AreaData::empty(3, 2, 1);
    EXPECT_THROW(AreaDataHelper::mergeWithParameter(tooMany, params), IndexOutOfRangeError);
    EXPECT_EQ(tooMany[0][0][0]->onDelay(), 500);  // merged before the failure
    AreaData tooManyRegions = AreaData::empty(1, 3, 1);
    EXPECT_THROW(AreaDataHelper::mergeWithParameter(tooManyRegions, params), IndexOutOfRangeError);
}

TEST(AreaDataNotifier, UpdatePublishesANewObjectEveryTime) {
    AreaDataNotifier notifier;
    EXPECT_EQ(notifier.value()->length(), 0);
    int calls = 0;
    auto subscription = notifier.listen([&] { ++calls; });
    notifier.update({});
    notifier.update({});
    EXPECT_EQ(calls, 2);
    // Listeners are told when the pointer changes, not the content: setting the held object again
    // is silent, while the two updates with equal empty data each counted.
    const auto held = notifier.value();
    notifier.setValue(held);
    EXPECT_EQ(calls, 2);
    notifier.setValue(std::make_shared<const AreaData>(AreaData::empty(1, 1, 1)));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(notifier.value()->length(), 1);
    EXPECT_EQ(held->length(), 0);  // an earlier value stays as it was
}

TEST(AreaRecord, OverRangeLooksAtArcRadiiAndVertexCoordinates) {
    auto arc = [](double radius) {
        return std::make_shared<RegionArcRecord>(RegionRecord(0), radius, 0.0, 90.0);
    };
    struct Case { MutableRegionPtr region; bool over; };
    // The limit is inclusive, and coordinates are checked one by one by absolute value: (30000,
    // -30000) passes although it lies about 42426 from the origin, and -30001 fails.
    const std::vector<Case> cases = {
        {arc(30000), false},
        {arc(30000.5), true},
        {polygon(0, {{30000, -30000}, {0, 0}}), false},
        {polygon(0, {{-30001, 0}, {0, 0}}), true},
    };
    for (const auto& c : cases) {
        const AreaRecord area(1, {LayerRecord(0, std::vector<MutableRegionPtr>{c.region})});
        EXPECT_EQ(area.isOverRange(30000), c.over);
    }
    EXPECT_FALSE(AreaRecord().isOverRange(0));

    // The result is nested by area, layer and region. The arc of radius 1000 from 0 to 90 degrees
    // yields its two end points, (1000, 0) and (0, 1000), without the centre.
    const AreaData data(std::vector<AreaRecord>{AreaRecord(5, {LayerRecord(0, std::vector<MutableRegionPtr>{
                                                                  polygon(0, {{1, 2}, {3, 4}}), arc(1000)})})});
    const auto vertices = data.getVertices(30000);
    ASSERT_EQ(vertices.size(), 1u);
    ASSERT_EQ(vertices[0].size(), 1u);
    ASSERT_EQ(vertices[0][0].size(), 2u);
    EXPECT_EQ(vertices[0][0][0], (std::vector<IntPoint>{{1, 2}, {3, 4}}));
    EXPECT_EQ(vertices[0][0][1], (std::vector<IntPoint>{{1000, 0}, {0, 1000}}));
}
