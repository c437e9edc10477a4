/*
 * Checks how far a straight, fan or ratio region may reach, given the regions before it in its
 * layer. The limit is examined in two places: CreateRegionVertex::layer cuts the region's point to
 * it, and LayerMetaUtility::maxDependentOffset reports it for the editor. Small builders make the
 * layers; the vertex lists are computed first, then LayerMeta is built from the same layer, those
 * lists and the index of the region in question. The later tests check what LayerMeta tells about
 * a region's predecessors, and that a layer record works like a plain vector of regions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "AreaPoints/CreateRegionVertex.h"
#include "AreaPoints/LayerMeta.h"
#include "AreaPoints/LayerMetaUtility.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace qor;

namespace {

constexpr int kMaxRange = 30000;
constexpr int kFar = 9000;  // an offset beyond every limit below

// A non-zero shiftX is how the tests below make a region detached.
RegionPtr dependentOffsetLimitPolygon(std::vector<IntPoint> points, int shiftX = 0) {
    return std::make_shared<RegionPolygonRecord>(RegionRecord({.id = 0, .shiftX = shiftX}), std::move(points));
}
RegionPtr arc(double radius, double start, double end) {
    return std::make_shared<RegionArcRecord>(RegionRecord(0), radius, start, end);
}
// Dependent regions get id 1 wherever they stand, even when several share a layer, so the expected
// limits rest on the order in the vector and not on unique ids.
RegionPtr straight(int offset) { return std::make_shared<RegionStraightRecord>(RegionRecord(1), offset); }
RegionPtr fan(int offset) { return std::make_shared<RegionFanRecord>(RegionRecord(1), offset); }
RegionPtr ratio(int offset) { return std::make_shared<RegionRatioRecord>(RegionRecord(1), offset); }

// The clamped point of the last region of the layer.
int lastPointY(const std::vector<RegionPtr>& layer) {
    // The final true switches clamping on; the fan test further down passes false to keep points
    // beyond their limit.
    const auto lists = CreateRegionVertex::layer(kMaxRange, layer, true);
    EXPECT_EQ(lists.back().size(), 1u);
    // The size check above does not stop the test, so an empty list returns -1, which no case
    // expects, instead of reading a missing point.
    return lists.back().empty() ? -1 : lists.back().front().y;
}

// The editor limit of the last region of the layer.
int editorLimit(const std::vector<RegionPtr>& layer) {
    const auto lists = CreateRegionVertex::layer(kMaxRange, layer, true);
    // LayerMeta takes a zero-based index, hence size minus one for the last region.
    const LayerMeta meta(kMaxRange, static_cast<int>(layer.size()) - 1, layer, lists);
    return LayerMetaUtility::maxDependentOffset(meta);
}

// A layer record as the area containers offer it.
struct FakeLayer {
    std::vector<RegionPtr> regions;
    std::vector<RegionPtr> readOnlyRegions() const { return regions; }
};

// Largest y is 3000; the farthest vertex lies at sqrt(1000² + 3000²), about 3162. The gap between
// the two tells a height limit from a distance limit.
const std::vector<IntPoint> kPolygon3000 = {{-1000, 3000}, {1000, 3000}, {0, 0}};
// The sides run at 45 degrees from the origin, so a line at y = 1000 cuts them at (±1000, 1000), a
// distance of about 1414. The corners themselves are about 2828 away.
const std::vector<IntPoint> kPolygon2000 = {{-2000, 2000}, {2000, 2000}, {0, 0}};

}  // namespace

TEST(DependentOffsetLimit, PointsAreCutToTheLimitOfTheRegionsBefore) {
    struct Case { const char* what; std::vector<RegionPtr> layer; int y; };
    // An arc 0..60 of radius 2000 ends at (1000, 1732), so a ratio stops at 1732; an arc 0..180
    // ends at height 0, so its distance of 2000 counts instead. After a ratio the outline shrinks:
    // 1000/1732 x 2000 is about 1155, and 1000/2000 x 2828 is 1414. After a straight, the crossing
    // counts: the side of the arc 30..150 reaches y = 500 at x = 866, a distance of 1000. Outlines
    // lying wholly below the sensor leave 0.
    const std::vector<Case> cases = {
        {"straight after polygon: largest y", {dependentOffsetLimitPolygon(kPolygon3000), straight(5000)}, 3000},
        {"fan after polygon: largest distance", {dependentOffsetLimitPolygon(kPolygon3000), fan(kFar)}, 3162},
        {"ratio after arc 0..60: larger y", {arc(2000, 0, 60), ratio(5000)}, 1732},
        {"ratio after arc 0..180: larger distance", {arc(2000, 0, 180), ratio(5000)}, 2000},
        {"fan after arc 0..180: end-point distance", {arc(2000, 0, 180), fan(kFar)}, 2000},
        {"fan after arc 0..180 and straight 1000", {arc(2000, 0, 180), straight(1000), fan(kFar)}, 2000},
        {"fan after polygon and straight 1000: cut outline",
         {dependentOffsetLimitPolygon(kPolygon2000), straight(1000), fan(kFar)},
         1414},
        {"fan after polygon and ratio 1000: outline scaled by the ratio",
         {dependentOffsetLimitPolygon(kPolygon2000), ratio(1000), fan(kFar)},
         1414},
        {"fan after fan", {dependentOffsetLimitPolygon(kPolygon3000), fan(3000), fan(kFar)}, 3000},
        {"fan after ratio after fan",
         {dependentOffsetLimitPolygon(kPolygon3000), fan(3000), ratio(2500), fan(kFar)},
         2500},
        {"fan after ratio after arc: scaled end-point length", {arc(2000, 0, 60), ratio(1000), fan(kFar)}, 1155},
        {"fan after arc 30..150 and straight 500: boundary cuts the arc",
         {arc(2000, 30, 150), straight(500), fan(kFar)},
         1000},
        {"fan after arc behind the sensor and straight", {arc(2000, 200, 340), straight(1000), fan(kFar)}, 0},
        {"polygon limit capped at the maximum range",
         {dependentOffsetLimitPolygon({{0, 40000}, {0, 0}}), straight(50000)},
         kMaxRange},
        {"straight after polygon below the sensor",
         {dependentOffsetLimitPolygon({{0, -100}, {100, -100}}), straight(50)},
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lastPointY(c.layer), c.y) << c.what;
    }
}

TEST(DependentOffsetLimit, EditorLimitIsZeroAfterADetachedOrMissingRegion) {
    EXPECT_EQ(editorLimit({dependentOffsetLimitPolygon(kPolygon3000), straight(5000)}), 3000);
    // Same polygon as above, but shifted by 100: the editor limit drops from 3000 to 0.
    EXPECT_EQ(editorLimit({dependentOffsetLimitPolygon(kPolygon3000, 100), straight(5000)}), 0);
    EXPECT_EQ(editorLimit({straight(5000)}), 0);
    // The limit follows from the polygon alone; the fan's present offset of 10 does not lower it.
    EXPECT_EQ(editorLimit({dependentOffsetLimitPolygon(kPolygon3000), fan(10)}), 3162);
    // The vertex lists ignore the detachment of the region before.
    EXPECT_EQ(lastPointY({dependentOffsetLimitPolygon(kPolygon3000, 100), straight(5000)}), 3000);
}

TEST(DependentOffsetLimit, FanLimitIsZeroWhenTheBoundaryLiesAboveTheOutline) {
    // Unclamped lists let the straight's point stand above the polygon.
    const std::vector<RegionPtr> layer = {dependentOffsetLimitPolygon({{-1000, 500}, {1000, 500}, {0, 0}}),
                                          straight(5000), fan(kFar)};
    // Without clamping the straight stays at 5000 although the polygon ends at y = 500. Its line
    // never meets the outline, so no crossing is left to measure the fan against.
    const auto lists = CreateRegionVertex::layer(kMaxRange, layer, false);
    const LayerMeta meta(kMaxRange, 2, layer, lists);
    EXPECT_EQ(LayerMetaUtility::maxDependentOffset(meta), 0);
}

TEST(LayerMeta, ContextListsTheAncestorsNearestFirst) {
    const std::vector<RegionPtr> layer = {arc(1500, 0, 90), straight(800), ratio(400), fan(100)};
    const auto lists = CreateRegionVertex::layer(kMaxRange, layer, true);
    const LayerMeta meta(kMaxRange, 3, layer, lists);
    EXPECT_EQ(meta.regionType(), RegionType::fan);
    EXPECT_EQ(meta.previousType(), RegionType::ratio);
    // The value is an optional, so this demands a present false, unlike the first region below,
    // which has no value.
    EXPECT_EQ(meta.isPreviousDetached(), false);
    ASSERT_EQ(meta.ancestors().size(), 3u);
    EXPECT_EQ(meta.ancestors()[0].type, RegionType::ratio);
    EXPECT_EQ(meta.ancestors()[2].toString(), "RegionType.arc : 0");
    EXPECT_EQ(meta.ancestors()[1].toString(), "RegionType.straight : 800");
    // The expected 2 matches the arc's place in the nearest-first ancestor list; its id and its
    // place in the layer are both 0.
    EXPECT_EQ(meta.closestIndependentRegionId(), 2);

    const LayerMeta first(kMaxRange, 0, layer, lists);
    EXPECT_FALSE(first.previousType().has_value());
    EXPECT_FALSE(first.isPreviousDetached().has_value());
    EXPECT_TRUE(first.ancestors().empty());
    EXPECT_FALSE(first.closestIndependentRegionId().has_value());

    // Index 9 is past the four regions. Construction must not throw: the region's type is then
    // empty, while the maximum range is still available.
    const LayerMeta outside(kMaxRange, 9, layer, lists);
    EXPECT_FALSE(outside.regionType().has_value());
    EXPECT_EQ(outside.maxRange(), kMaxRange);
}

// An arc does not depend on the region before it, so asking for its offset limit is a misuse by
// the caller, reported as std::logic_error with a fixed text.
TEST(LayerMeta, PlainLimitOfAnIndependentRegionRaises) {
    const std::vector<RegionPtr> layer = {dependentOffsetLimitPolygon(kPolygon3000), arc(1000, 0, 90)};
    const auto lists = CreateRegionVertex::layer(kMaxRange, layer, true);
    const LayerMeta meta(kMaxRange, 1, layer, lists);
    try {
        meta.getMaxOffset();
        // Reached only if nothing was thrown.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The method must be used for a depend-type region.");
    }
}

TEST(LayerMeta, BuildsFromALayerRecordAsFromItsRegions) {
    // The fan's 9000 must come out as 1414, the same figure as for this layer in the table above,
    // where it is passed as a vector.
    const FakeLayer layer{{dependentOffsetLimitPolygon(kPolygon2000), straight(1000), fan(kFar)}};
    const auto lists = CreateRegionVertex::layer(kMaxRange, layer, true);
    ASSERT_EQ(lists.size(), 3u);
    // A dependent region's list holds a single point straight ahead, with x = 0 and the clamped
    // offset as y.
    EXPECT_EQ(lists[2], (std::vector<IntPoint>{{0, 1414}}));
    const LayerMeta meta(kMaxRange, 2, layer, lists);
    EXPECT_EQ(meta.previousType(), RegionType::straight);
    EXPECT_EQ(LayerMetaUtility::maxDependentOffset(meta), 1414);
}
