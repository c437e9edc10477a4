// The region text of the area read and write commands: exact write texts,
// read-back of every shape type, the range resolution, fields that do not fit,
// broken replies and the grouping of collected replies.
#include <gmock/gmock.h>

#include "VntLib/Controller/AreaCommand/ARParser.h"
#include "VntLib/Controller/AreaCommand/RegionArcParser.h"
#include "VntLib/Controller/AreaCommand/RegionParser.h"
#include "VntLib/Controller/AreaCommand/WriteAreaResultList.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace qor;
using ::testing::ElementsAre;

namespace {

// Resolution 1 makes lengths on the wire equal to those in the records. The three regions set the
// length of the default layer that an unreadable reply gives.
VntInformation info(int resolution = 1, bool multi = false) {
    return VntInformation({
        {"range_resolution", ParameterType::unsignedDecimal, std::to_string(resolution)},
        {"supports_multi_layer", ParameterType::binDigit, multi ? "1" : "0"},
        {"max_regions", ParameterType::unsignedDecimal, "3"},
        {"num_steps", ParameterType::unsignedDecimal, "2880"},
    });
}

// Both ranges start at 0, so an unshifted region, which writes only its far edges, loses nothing.
RegionRecord areaCommandTextBase(int id, int shiftX = 0, int shiftY = 0) {
    return RegionRecord(RegionRecord::Fields{.id = id, .hysteresis = 2, .offDelay = 16, .onDelay = 5,
                                             .range = {{0, 1500}, {0, 1600}}, .shiftX = shiftX, .shiftY = shiftY});
}

// Every shape type, unshifted and shifted where the type allows it.
std::vector<MutableRegionPtr> everyShape() {
    return {
        std::make_shared<RegionRectRecord>(areaCommandTextBase(0), IntPoint{-100, 200}, IntPoint{300, 400}),
        std::make_shared<RegionPolygonRecord>(areaCommandTextBase(1, 120, -80),
                                              std::vector<IntPoint>{{0, 0}, {500, 900}, {-700, 1200}, {-10, 40}}),
        std::make_shared<RegionArcRecord>(areaCommandTextBase(2, 50, 60), 1000.0, -45.0, 45.0),
        std::make_shared<RegionStraightRecord>(areaCommandTextBase(0), 250),
        std::make_shared<RegionFanRecord>(areaCommandTextBase(1), 4000),
        std::make_shared<RegionRatioRecord>(areaCommandTextBase(2), 65530),
    };
}

}  // namespace

TEST(AreaCommandText, RectangleIsWrittenExactly) {
    const RegionRectRecord rect(areaCommandTextBase(0), IntPoint{-100, 200}, IntPoint{300, 400});
    // 005 is the on delay 5, 010 the off delay 16, 02 the hysteresis, then two shifts of 0000. The
    // corners are -0064 = -100, 00C8 = 200, 012C = 300 and 0190 = 400, and the far edges 05DC =
    // 1500 and 0640 = 1600 follow X.
    EXPECT_EQ(RegionParser::merge(rect, 1), "0050100200000000R-006400C8012C0190:X05DC0640");
}

TEST(AreaCommandText, ShiftedRegionWritesNearAndFar) {
    auto rect = std::make_shared<RegionRectRecord>(areaCommandTextBase(0, -16, 255), IntPoint{1, 2}, IntPoint{3, 4});
    rect->setRange({{100, 1500}});
    // A negative value takes a minus sign in front of its four digits, so -16 is -0010 and the
    // fields after it move by one character. Y marks pairs of near and far: 0064 = 100 and 05DC =
    // 1500.
    EXPECT_EQ(RegionParser::merge(*rect, 1), "00501002-001000FFR0001000200030004:Y006405DC");
}

TEST(AreaCommandText, ArcShapePartAndAnglesReadBack) {
    const RegionArcRecord arc(RegionRecord(0), 1000.0, -45.0, 45.0);
    const auto text = RegionParser::merge(arc, 1);
    ASSERT_TRUE(text);
    // After A come the radius 03E8 = 1000 and two angles of six digits in thousandths of a degree:
    // 04CE78 = 315000, which stands for -45, and 00AFC8 = 45000.
    EXPECT_NE(text->find("A03E804CE7800AFC8:"), std::string::npos) << *text;
    const auto parsed = RegionParser::parse(0, *text, info());
    ASSERT_TRUE(parsed.ok);
    const auto* back = parsed.record->as<RegionArcRecord>();
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->startAngle(), -45.0);
    EXPECT_DOUBLE_EQ(back->endAngle(), 45.0);
    EXPECT_DOUBLE_EQ(back->radius(), 1000.0);
}

TEST(AreaCommandText, ArcAnglesOnTheWire) {
    struct Case { long long wire; double degrees; };
    // An angle between 270 and 360 degrees reads as its negative equivalent, so 315000 gives -45,
    // while 270000 itself stays 270. A value past the full turn is not wrapped: 400000 gives 270,
    // not 40.
    for (const auto& c : {Case{0, 0.0}, Case{270000, 270.0}, Case{315000, -45.0}, Case{360000, 0.0},
                          Case{400000, 270.0}}) {
        EXPECT_DOUBLE_EQ(RegionArcParser::angleFromWire(c.wire), c.degrees) << c.wire;
    }
    // Angles outside the allowed span end at 270 degrees instead of being wrapped: -120 does not
    // become 240. Those inside are rounded to a thousandth, so 12345.6 becomes 12346.
    EXPECT_EQ(RegionArcParser::angleToWire(-120.0), 270000);
    EXPECT_EQ(RegionArcParser::angleToWire(300.0), 270000);
    EXPECT_EQ(RegionArcParser::angleToWire(12.3456), 12346);
}

TEST(AreaCommandText, PolygonOfTwoVerticesIsPaddedAndReadsBackOnce) {
    const RegionPolygonRecord polygon(RegionRecord(0), {{0, 0}, {100, 200}});
    const auto text = RegionParser::merge(polygon, 1);
    ASSERT_TRUE(text);
    // The first 16 characters are delays, hysteresis and shifts. The count is 003 although the
    // record has two vertices: a third, (0, 0), is added on writing.
    EXPECT_EQ(text->substr(16), "P00300000000006400C800000000:X");
    const auto parsed = RegionParser::parse(0, *text, info());
    const auto* back = parsed.record->as<RegionPolygonRecord>();
    ASSERT_NE(back, nullptr);
    // The reader drops the added vertex, so a polygon does not grow when it is written and read
    // again.
    EXPECT_THAT(back->vertices(), ElementsAre(IntPoint{0, 0}, IntPoint{100, 200}));
}

TEST(AreaCommandText, DependentOffsetNeedsExactlyFourDigits) {
    const RegionFanRecord fan(RegionRecord(1), 250);
    EXPECT_EQ(RegionParser::merge(fan, 1)->substr(16), "N00FA:X");
    // 0FA has three digits where 00FA = 250 has four. The parse fails, but the record keeps the
    // type its letter names, with an offset of 0.
    const auto shortPart = RegionParser::parse(1, "0000000000000000N0FA:X", info());
    EXPECT_FALSE(shortPart.ok);
    ASSERT_NE(shortPart.record->as<RegionFanRecord>(), nullptr);
    EXPECT_EQ(shortPart.record->as<RegionFanRecord>()->offset(), 0);
}

TEST(AreaCommandText, EveryShapeReadsBackIdentical) {
    // The shape lengths, shifts and ranges are multiples of 10, so these resolutions divide them
    // without remainder. With one that does not, rounding would change the values and the records
    // would differ.
    for (const int resolution : {1, 2, 5}) {
        for (const auto& region : everyShape()) {
            const auto text = RegionParser::merge(*region, resolution);
            ASSERT_TRUE(text) << regionTypeName(region->type());
            // The region text does not contain the region's id, so the caller has to supply it.
            const auto parsed = RegionParser::parse(region->id(), *text, info(resolution));
            EXPECT_TRUE(parsed.ok) << *text;
            EXPECT_TRUE(parsed.record->equals(*region))
                << regionTypeName(region->type()) << " at resolution " << resolution << ": " << *text;
        }
    }
}

TEST(AreaCommandText, LengthsAreWrittenInSensorUnits) {
    // Resolution 10: every length on the wire is a tenth, rounded half away.
    auto rect =
        std::make_shared<RegionRectRecord>(areaCommandTextBase(0, 25, -15), IntPoint{-105, 200}, IntPoint{300, 404});
    rect->setRange({{95, 1500}});
    // 25 becomes 2.5 and is written as 3, -15 becomes -2, -105 becomes -11 = -000B and the near
    // edge 95 becomes 10 = 000A. 404 becomes 40 = 0028, so reading back would give 400.
    EXPECT_EQ(RegionParser::merge(*rect, 10), "00501002" "0003" "-0002" "R" "-000B0014001E0028" ":Y" "000A0096");
    const RegionArcRecord arc(RegionRecord(0), 1004.0, 0.0, 90.0);
    // 1004 becomes 100.4 and is written as 100 = 0064; the angles do not depend on the resolution.
    EXPECT_EQ(RegionParser::merge(arc, 10)->substr(16, 5), "A0064");
}

TEST(AreaCommandText, FieldsThatDoNotFitAreRefused) {
    struct Case { const char* what; MutableRegionPtr region; };
    RegionRecord delayed(0);
    // 0x1000 needs four digits, one more than the on delay field has.
    delayed.setOnDelay(0x1000);
    const Case cases[] = {
        {"on delay", std::make_shared<RegionRectRecord>(delayed)},
        {"shift", std::make_shared<RegionRectRecord>(areaCommandTextBase(0, 0x10000, 0))},
        {"corner", std::make_shared<RegionRectRecord>(areaCommandTextBase(0), IntPoint{70000, 0}, IntPoint{0, 0})},
        {"vertex", std::make_shared<RegionPolygonRecord>(areaCommandTextBase(0), std::vector<IntPoint>{{0, -65536}})},
        {"offset", std::make_shared<RegionStraightRecord>(areaCommandTextBase(0), 65536)},
        {"radius", std::make_shared<RegionArcRecord>(areaCommandTextBase(0), 65536.0)},
    };
    // Each case puts one field past its limit, so the label names the cause. 65536 is 10000 in
    // hexadecimal, the first value too wide for four digits, and the sign of -65536 gives it no
    // extra room.
    for (const auto& c : cases) EXPECT_FALSE(RegionParser::merge(*c.region, 1)) << c.what;

    auto farRange = std::make_shared<RegionRectRecord>(areaCommandTextBase(0));
    farRange->setRange({{0, 65536}});
    EXPECT_FALSE(RegionParser::merge(*farRange, 1));
    EXPECT_TRUE(RegionParser::merge(*farRange, 2));  // 32768 sensor units fit
}

TEST(AreaCommandText, BrokenRegionTexts) {
    // A ":" before position 8 or none: a polygon over the base, failed.
    for (const char* text : {"0050:", "00501002000000R", ""}) {
        const auto parsed = RegionParser::parse(2, text, info());
        EXPECT_FALSE(parsed.ok) << text;
        // A record comes back even for text that cannot be read, so callers must look at ok and
        // not at whether there is a record.
        EXPECT_EQ(parsed.record->id(), 2);
        EXPECT_EQ(parsed.record->type(), RegionType::polygon);
    }
    // Cut inside the shift fields or inside the arc: the empty polygon.
    for (const char* text : {"00501002-00:", "0050100200000000A03E8:X"}) {
        const auto parsed = RegionParser::parse(1, text, info());
        EXPECT_FALSE(parsed.ok) << text;
        EXPECT_TRUE(parsed.record->isDefault()) << text;
    }
    // Fields that are not hexadecimal read as 0.
    const auto zeroed = RegionParser::parse(0, "ZZZ0100200000000R000100020003ZZZZ:X", info());
    // Only the structure decides about success: the on delay ZZZ and the last coordinate ZZZZ
    // become 0, which turns the second corner into (3, 0), and the parse still succeeds.
    EXPECT_TRUE(zeroed.ok);
    EXPECT_EQ(zeroed.record->onDelay(), 0);
    EXPECT_EQ(zeroed.record->as<RegionRectRecord>()->vertex2(), (IntPoint{3, 0}));
}

TEST(AreaCommandText, FreeRegionTakesItsOutlineFromTheRanges) {
    // Three steps of far 1000 in an unshifted free region.
    const auto parsed = RegionParser::parse(0, "0000000000000000F:X03E803E803E8", info());
    EXPECT_TRUE(parsed.ok);
    const auto* polygon = parsed.record->as<RegionPolygonRecord>();
    ASSERT_NE(polygon, nullptr);
    // 03E8 is 1000, and with X an entry is a far edge alone, so the near edge is 0.
    EXPECT_THAT(parsed.record->range(), ElementsAre(RangePair{0, 1000}, RangePair{0, 1000}, RangePair{0, 1000}));
    // The outline of an unshifted free region closes at the sensor, after the points on the far
    // edges.
    EXPECT_EQ(polygon->vertices().back(), (IntPoint{0, 0}));
    // Shifted: entries of near and far; a partial entry is ignored.
    const auto shifted = RegionParser::parse(0, "00000000000A0000F:Y0064012C0064", info());
    // 0064 and 012C make the pair 100 to 300; the last 0064 has no far edge to go with it.
    EXPECT_THAT(shifted.record->range(), ElementsAre(RangePair{100, 300}));
}

TEST(AreaCommandText, LayerAddressesAndShortReplies) {
    EXPECT_EQ(ARParser::readAddress(1, std::nullopt, 0), "010");
    EXPECT_EQ(ARParser::readAddress(31, std::nullopt, 2), "312");
    EXPECT_EQ(ARParser::readAddress(1, 1, 2), "0112");
    // Reading and writing address the same region differently: layer 11 is a lower-case b and
    // region 12 is decimal in a read, while a write uses one upper-case hexadecimal digit for
    // each, B and C.
    EXPECT_EQ(ARParser::readAddress(3, 11, 12), "03b12");
    EXPECT_EQ(ARParser::writeAddress(3, 11, 12), "03BC");

    // "01" is shorter than an address. The layer is filled with the three default regions of the
    // information, but there is one false flag for the reply, not one per region.
    const auto [layer, flags] = ARParser::layerParse("01", info());
    EXPECT_EQ(layer.length(), 3);
    EXPECT_TRUE(layer.isDefault());
    EXPECT_THAT(flags, ElementsAre(false));
}

TEST(AreaCommandText, LayerMergeAddressesEveryRegion) {
    const LayerRecord layer(2, std::vector<MutableRegionPtr>{
                                   std::make_shared<RegionRectRecord>(RegionRecord(0)),
                                   RegionPolygonRecord::empty(1), std::make_shared<RegionFanRecord>(RegionRecord(2), 10)});
    const auto single = ARParser::layerMerge(7, layer, 1, false);
    ASSERT_EQ(single.size(), 3u);
    // The layer's id 2 appears only in the multi-layer form: "070" is area 7, region 0, and "0721"
    // below is area 7, layer 2, region 1.
    EXPECT_EQ(single[0]->substr(0, 3), "070");
    EXPECT_EQ(single[2]->substr(0, 3), "072");
    const auto multi = ARParser::layerMerge(7, layer, 1, true);
    EXPECT_EQ(multi[1]->substr(0, 4), "0721");
}

TEST(AreaCommandText, CollectedRepliesGroupByLayer) {
    const VntInformation multi = info(1, true);
    const std::vector<std::string> texts = {
        "0102" "0000000000000000P00100000000:X",
        "0111" "00000000" ":X",  // broken region text
        "0110" "0000000000000000P00100000000:X",
    };
    // The third character of the address is the layer: the step from 0 to 1 after the first text
    // closes the first group, and the other two texts form the second.
    const auto groups = ARParser::layersParse(texts, multi, 5);
    ASSERT_EQ(groups.size(), 2u);
    // The first group closes under its own id; the last takes the requested one.
    EXPECT_EQ(groups[0].record.id(), 0);
    EXPECT_TRUE(groups[0].result);
    // A group holds just the regions that were received and is not filled up to three.
    EXPECT_EQ(groups[0].record.length(), 1);
    // One broken region text fails its whole group, yet both regions stay in the record.
    EXPECT_FALSE(groups[1].result);
    EXPECT_EQ(groups[1].record.id(), 5);
    ASSERT_EQ(groups[1].record.length(), 2);
    EXPECT_EQ(groups[1].record[0]->id(), 0);  // sorted by region id
    EXPECT_EQ(groups[1].record[1]->id(), 1);
}

TEST(AreaCommandText, WriteResultList) {
    WriteAreaResultList list;
    // An empty list counts as a success, so a caller that must know whether anything was written
    // has to check the length as well.
    EXPECT_TRUE(list.isAllSuccess());
    list._add(2, 0, true);
    list._add(3, 1, true);
    // The first two arguments are the key. (2, 0) is already in the list, so this response joins
    // that entry although (3, 1) was added in between, and the list stays at two.
    list._add(2, 0, false);
    ASSERT_EQ(list.length(), 2);
    EXPECT_EQ(list[0].regionResponses.size(), 2u);
    // One false response is enough to fail an entry, whatever came before it.
    EXPECT_FALSE(list[0].isSuccess());
    EXPECT_TRUE(list[1].isSuccess());
    EXPECT_FALSE(list.isAllSuccess());
    EXPECT_THROW(list[2], std::out_of_range);
}
