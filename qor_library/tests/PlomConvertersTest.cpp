/*
 * Checks how the lines of saved files become areas, region shapes and parameters. Area lines are
 * first grouped by area and layer; each region line is then split into fields, and the fields are
 * turned into a shape record or into region parameters. The contents objects tie these steps
 * together and answer questions about the sections they were given. Damaged input mostly gives
 * defaults or is skipped, and a block that is absent is told apart from one that is empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "File/Plom/ConvertArea.h"
#include "File/Plom/CreateReferenceArea.h"
#include "File/Plom/CreateSensorParameter.h"
#include "File/Plom/FileAreaRecord.h"
#include "File/Plom/Grouping.h"
#include "File/Plom/PlomContents.h"
#include "File/QlxLog/QlxContents.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace qor;

namespace {

// The section header after the lines marks where the area block ends.
PlomContents withAreas(const std::vector<std::string>& lines) {
    PlomContents contents;
    contents.add("[Areas]");
    for (const auto& line : lines) contents.add(line);
    contents.add("[Checksum]");
    return contents;
}

// Gives distinct points so that none can be dropped as a repeat: a count of 3 makes
// Points=0,1000|10,1001|20,1002.
std::string pointsText(int count) {
    std::string text = "Points=";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += '|';
        text += std::to_string(i * 10) + "," + std::to_string(1000 + i);
    }
    return text;
}

// A triangle whose three parameters all differ, so a mix-up between delays and hysteresis would
// show.
const std::string kRegion = "Type=3:Id=0:OnDelay=5:OffDelay=6:Hysteresis=7:Shift=0,0:Points=0,0|100,0|100,100";

}  // namespace

// The result is nested as areas, then layers, then region lines. Grouping goes by the order of
// lines: a key line opens an area or layer, and one left without regions is dropped.
TEST(PlomAreas, GroupingFollowsAreaAndLayerLinesByPosition) {
    using Lines = std::vector<std::string>;
    // The area line repeated before each layer is read once.
    auto groups = Grouping::byKey({"Area=0", "Layer=0", "a", "", "Area=0", "Layer=1", "b", ""}, "Area", "Layer");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], (std::vector<Lines>{{"a"}, {"b"}}));
    // Without layer lines all regions fall into one layer.
    groups = Grouping::byKey({"Area=0", "a", "", "Area=0", "b", ""}, "Area", "Layer");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], (std::vector<Lines>{{"a", "b"}}));
    // Numbers after the keys are not read; empty layers and areas disappear.
    groups = Grouping::byKey({"Area=7", "a", "Area=3", "Area=9", "Layer=4", "   ", "b"}, "Area", "Layer");
    EXPECT_EQ(groups, (std::vector<std::vector<Lines>>{{{"a"}}, {{"b"}}}));
    // The last area keeps its layers when its last layer is empty, as earlier ones do.
    groups = Grouping::byKey({"Area=0", "Layer=0", "a", "Layer=1"}, "Area", "Layer");
    EXPECT_EQ(groups, (std::vector<std::vector<Lines>>{{{"a"}}}));
}

// A file may hold far more area blocks than any sensor has areas: past the limit they are counted
// and none of them is built or kept, so that what a file of 200 000 blocks costs stays near what
// its lines cost.
TEST(PlomAreas, AreasPastTheLimitAreCountedWithoutBeingBuilt) {
    using Lines = std::vector<std::string>;
    // The lines hold three real areas, the first with layers {a, b} and {c}, and a fourth with
    // nothing but blanks.
    const Lines small = {"Area=0", "Layer=0", "a", "b", "", "Area=0", "Layer=1", "c", "", "Area=1", "Layer=0", "d",
                         "Area=2", "Layer=0", "e", "f", "Layer=1", "g", "Area=3", "Layer=0", "   "};
    const auto all = Grouping::byKey(small, "Area", "Layer");
    ASSERT_EQ(all.size(), 3u);
    // The limits run from none to one more than there are areas. With a limit of 2, two areas are
    // kept and one is left out; with 4, all three are kept and the count is 0.
    for (std::size_t limit = 0; limit <= 4; ++limit) {
        const Grouping::Limited limited = Grouping::byKey(small, "Area", "Layer", limit);
        const std::size_t kept = std::min(limit, all.size());
        // The limited result must be exactly the start of the unlimited one, so the limit may not
        // change how lines are grouped.
        EXPECT_EQ(limited.areas, std::vector<Grouping::Area>(all.begin(), all.begin() + static_cast<long>(kept)))
            << limit;
        EXPECT_EQ(limited.leftOut, all.size() - kept) << limit << ": the empty last area is no area";
    }

    constexpr std::size_t kBlocks = 200000;
    Lines lines;
    // Each block takes three lines: the area key, one region and a blank.
    lines.reserve(kBlocks * 3);
    for (std::size_t i = 0; i < kBlocks; ++i) {
        lines.push_back("Area=" + std::to_string(i));
        lines.push_back(kRegion);
        lines.emplace_back();
    }
    PlomContents contents = withAreas(lines);
    contents.setMaxAreas(99);
    const auto areas = contents.areaData();
    ASSERT_TRUE(areas.has_value());
    EXPECT_EQ(areas->length(), 99);
    // With true the first area is left out of the parameters, so 99 kept areas give 98 entries.
    EXPECT_EQ(contents.areaParams(true)->length(), 98);
    // Blocks beyond the limit are still counted: 200000 - 99 = 199901.
    EXPECT_EQ(contents.areasLeftOut(), kBlocks - 99);
    // Without a limit nothing is left out.
    EXPECT_EQ(withAreas({"Area=0", kRegion, "Area=1", kRegion}).areasLeftOut(), 0u);
}

// The areas are grouped once for every question asked of them; the answers still follow a limit
// changed and a section read after an earlier question.
TEST(PlomAreas, AnswersFollowTheLimitAndTheLinesAfterAnEarlierQuestion) {
    PlomContents contents = withAreas({"Area=0", kRegion, "Area=1", kRegion, "Area=2", kRegion});
    contents.setMaxAreas(1);
    EXPECT_EQ(contents.areaData()->length(), 1);
    EXPECT_EQ(contents.areasLeftOut(), 2u);
    contents.setMaxAreas(2);
    // Raising the limit from 1 to 2 must undo the earlier grouping, or the count would stay at 2.
    EXPECT_EQ(contents.areasLeftOut(), 1u);
    EXPECT_EQ(contents.areaData()->length(), 2);
    EXPECT_EQ(contents.areaParams(false)->length(), 2);
    // A later Areas section replaces the first.
    contents.add("[Areas]");
    contents.add("Area=0");
    contents.add(kRegion);
    contents.add("[Checksum]");
    // The limit of 2 still holds, but the new section has one area, so nothing is left out.
    EXPECT_EQ(contents.areasLeftOut(), 0u);
    EXPECT_EQ(contents.areaData()->length(), 1);
}

TEST(PlomAreas, EmptySectionsGiveNoAreasAndMultiLayerComesFromTheFirstArea) {
    // In the third case a blank line comes first, and the area after it is not read: a leading
    // blank means the section is empty.
    for (const auto& lines : std::vector<std::vector<std::string>>{{}, {"", ""}, {"", "Area=0", kRegion}}) {
        PlomContents contents = withAreas(lines);
        EXPECT_EQ(contents.areaData()->length(), 0);
        EXPECT_EQ(contents.areaParams(false)->length(), 0);
    }
    PlomContents multi = withAreas({"Area=0", "Layer=0", kRegion, "", "Area=0", "Layer=1", kRegion, ""});
    const auto multiData = multi.areaData();
    ASSERT_EQ(multiData->length(), 1);
    ASSERT_EQ((*multiData)[0].length(), 2);
    EXPECT_EQ((*multiData)[0][1][0]->onDelay(), 0);  // multi-layer regions hold no parameters

    // Without layer lines, both regions of the first area fall into its single layer and keep
    // their parameters.
    PlomContents single = withAreas({"Area=0", kRegion, kRegion, "", "Area=1", kRegion, "", "Area=2", kRegion});
    const auto singleData = single.areaData();
    ASSERT_EQ(singleData->length(), 3);
    EXPECT_EQ((*singleData)[0][0].length(), 2);
    // Both lines say Id=0, yet the second region gets 1 from its place in the layer.
    EXPECT_EQ((*singleData)[0][0][1]->id(), 1);  // ids are positions
    EXPECT_EQ((*singleData)[0][0][1]->onDelay(), 5);
    EXPECT_EQ((*singleData)[2].areaNumber, 2);

    const auto params = single.areaParams(true);
    ASSERT_EQ(params->length(), 2);
    // Leaving out the first area does not renumber the others: the first entry still refers to
    // area 1.
    EXPECT_EQ((*params)[0].regions.at(0).areaIndex, 1);
    EXPECT_EQ((*params)[1].regions.at(0).areaIndex, 2);
    EXPECT_EQ((*params)[0].regions.at(0).parameters.find("hysteresis")->value, "7");
}

// An unreadable field falls back to its default without spoiling the rest of the line. A field
// without an equals sign is ignored, and a shift needs two numbers to count.
TEST(PlomAreas, RegionLineFieldsFallBackToDefaults) {
    auto record = FileAreaRecord::fromLine("Type=2:OnDelay=x:OffDelay=4:OffDelay=8:noequals:Shift=3:Shape=1,a,"
                                           ":Points=0,0|bad|5,x|0,100|1,2,3");
    EXPECT_EQ(record.type, RegionType::rectangle);
    EXPECT_EQ(record.onDelay, 0);
    EXPECT_EQ(record.offDelay, 8);  // a later field of the same key wins
    EXPECT_EQ(record.hysteresis, 0);
    EXPECT_FALSE(record.minDetectSize.has_value());
    EXPECT_EQ(record.shift, (IntPoint{0, 0}));
    // An unreadable or empty item becomes 0 and keeps its place, because position gives a shape
    // number its meaning.
    EXPECT_EQ(record.shape, (std::vector<double>{1, 0, 0}));
    // Points are treated more strictly than shape numbers: a pair with a bad number, or with three
    // numbers, is dropped whole.
    EXPECT_EQ(record.points, (std::vector<IntPoint>{{0, 0}, {0, 100}}));

    record = FileAreaRecord::fromLine("Type=19:MinDetectSize=:Shift=-4,9");
    // A field that is present but empty reads as 0, while a missing one gives no value, so the two
    // stay distinguishable.
    EXPECT_EQ(record.minDetectSize, 0);
    EXPECT_EQ(record.shift, (IntPoint{-4, 9}));
    EXPECT_TRUE(record.points.empty());

    // Type 3 covers two shapes, and the number of points decides: up to 30 it is a polygon, from
    // 31 a free shape. An unknown code, a blank before the code or a missing type field gives no
    // type.
    struct Case { std::string line; std::optional<RegionType> type; };
    const std::vector<Case> cases = {
        {"Type=3:" + pointsText(31), RegionType::free},  {"Type=3:" + pointsText(30), RegionType::polygon},
        {"Type=1:" + pointsText(1), RegionType::arc},     {"Type=17:" + pointsText(1), RegionType::fan},
        {"Type=18:" + pointsText(1), RegionType::straight}, {"Type=19:" + pointsText(1), RegionType::ratio},
        {"Type=4:" + pointsText(1), std::nullopt},        {"Type= 1:" + pointsText(1), std::nullopt},
        {pointsText(2), std::nullopt},
    };
    for (const auto& c : cases) {
        // Cutting the line to 12 characters keeps the failure message short despite the long point
        // lists.
        EXPECT_EQ(FileAreaRecord::fromLine(c.line).type, c.type) << c.line.substr(0, 12);
    }
}

TEST(PlomAreas, ShapesAreRebuiltFromTheirLines) {
    const auto rectangle = ConvertArea::logToRecord(
        "Type=2:Id=9:OnDelay=1:OffDelay=2:Hysteresis=3:Shift=0,0:Points=0,0|0,100|200,100|200,0", 4, false);
    ASSERT_EQ(rectangle->type(), RegionType::rectangle);
    // The id passed in wins over the Id=9 in the line.
    EXPECT_EQ(rectangle->id(), 4);
    EXPECT_EQ(rectangle->as<RegionRectRecord>()->vertex1(), (IntPoint{0, 0}));
    // The second vertex is the corner opposite the first point, here the third of the four.
    EXPECT_EQ(rectangle->as<RegionRectRecord>()->vertex2(), (IntPoint{200, 100}));
    EXPECT_EQ(rectangle->hysteresis(), 3);
    const auto flat = ConvertArea::logToRecord("Type=2:Points=5,5|5,9|7,5", 0, false);
    // Neither later point differs from the first in both x and y, so there is no opposite corner
    // and the vertex reads (0,0).
    EXPECT_EQ(flat->as<RegionRectRecord>()->vertex2(), (IntPoint{0, 0}));

    const auto arc = ConvertArea::logToRecord("Type=1:Shift=0,0:Shape=1000,90.000,0.000:Points=0,1000|1000,0", 0, false);
    ASSERT_EQ(arc->type(), RegionType::arc);
    EXPECT_EQ(arc->as<RegionArcRecord>()->radius(), 1000.0);
    // The shape field lists 90 before 0, yet the record runs from 0 to 90.
    EXPECT_EQ(arc->as<RegionArcRecord>()->startAngle(), 0.0);
    EXPECT_EQ(arc->as<RegionArcRecord>()->endAngle(), 90.0);
    // Without a shape field the arc comes from its points around the shifted origin (-shiftY, shiftX).
    const auto fromPoints = ConvertArea::logToRecord("Type=1:Shift=100,-200:Points=200,1100|-800,100", 0, false);
    // The shift 100,-200 puts the origin at (200,100). The first point lies (0,1000) from it,
    // which is 90 degrees at radius 1000; the second lies (-1000,0) from it, which is 180 degrees.
    EXPECT_DOUBLE_EQ(fromPoints->as<RegionArcRecord>()->radius(), 1000.0);
    EXPECT_DOUBLE_EQ(fromPoints->as<RegionArcRecord>()->startAngle(), 90.0);
    EXPECT_DOUBLE_EQ(fromPoints->as<RegionArcRecord>()->endAngle(), 180.0);

    const auto polygon = ConvertArea::logToRecord("Type=3:Points=1,1|2,2|1,1|3,3|2,2", 0, false);
    // Repeated points are removed even when they are not neighbours, and the first occurrence
    // keeps its place.
    EXPECT_EQ(polygon->as<RegionPolygonRecord>()->vertices(), (std::vector<IntPoint>{{1, 1}, {2, 2}, {3, 3}}));

    const auto straight = ConvertArea::logToRecord("Type=18:Shift=0,0:Points=0,2500", 1, false);
    ASSERT_EQ(straight->type(), RegionType::straight);
    // The offset is the second coordinate of the point.
    EXPECT_EQ(straight->as<RegionStraightRecord>()->offset(), 2500);

    // A line that cannot be built still gives a default record with the requested id, so regions
    // keep their positions. A shape field without points is not enough for an arc.
    for (const auto* line : {"Type=3", "Type=1:Shape=1000,0,90", "Type=99:Points=1,1", "", "garbage"}) {
        const auto empty = ConvertArea::logToRecord(line, 2, false);
        EXPECT_TRUE(empty->isDefault()) << line;
        EXPECT_EQ(empty->id(), 2);
    }
}

TEST(PlomSettings, SensorParametersAreReadByTheirDefinitions) {
    const std::vector<ParameterDefinition> definitions = {
        {"mode", ParameterType::unsignedDecimal, 1, AccessType::user},
        {"hex", ParameterType::unsignedHexadecimal, 4, AccessType::user},
        {"shex", ParameterType::signedHexadecimal, 4, AccessType::user},
        {"name", ParameterType::asciiString, 8, AccessType::user},
        {"flag", ParameterType::binDigit, 1, AccessType::user},
    };
    // File values are decimal even for hexadecimal types: hex=500 means 500, and hex=1F4 cannot be
    // read and gives 0. Entries follow the order of the file, and a repeated name is listed again.
    // Undefined names and lines with a second equals sign are skipped, while an empty number reads
    // as 0.
    const auto entries = CreateSensorParameter::fromFile(
        definitions, {"", "mode=", "hex=500", "shex=-10", "name=", "name=a=b", "unknown=1", "flag=1",
                      "mode=abc", "hex=1F4"});
    const std::vector<ParameterEntry<ParameterValue>> expected = {
        {"mode", ParameterValue{std::int64_t{0}}},   {"hex", ParameterValue{std::int64_t{500}}},
        {"shex", ParameterValue{std::int64_t{-10}}}, {"name", ParameterValue{std::string()}},
        {"flag", ParameterValue{std::int64_t{1}}},   {"mode", ParameterValue{std::int64_t{0}}},
        {"hex", ParameterValue{std::int64_t{0}}},
    };
    EXPECT_EQ(entries, expected);
}

TEST(PlomReference, StepsLinesAndAllowedIntegerParameters) {
    // Only the allowed names are taken as parameters, and an unreadable number drops the line,
    // where the sensor parameters would store 0. Step lines are recognised without being in the
    // allowed list.
    const auto data = CreateReferenceArea::fromFile(
        {"margin", "count"},
        {"", "margin=12", "count=x", "other=3", "margin=1=2", "steps=1P03e80384044c",
         "steps=1P03e80384044", "stepsX=2N000100020003", "steps=a=b", "count= -4 "});
    // Two step lines count: the first, and the one whose key is stepsX, as the key need only begin
    // with steps. The line with 13 characters after the equals sign is refused; the accepted ones
    // have 14, and the leading digit is the layer id.
    ASSERT_EQ(data.layers.size(), 2u);
    EXPECT_EQ(data.layers[0].id(), 1);
    EXPECT_EQ(data.layers[1].id(), 2);
    EXPECT_EQ(data.parameters, (std::vector<std::pair<std::string, std::int64_t>>{{"margin", 12}, {"count", -4}}));
    EXPECT_EQ(CreateReferenceArea::fromFile({}, {"steps=0N000100020003"}).layers.size(), 1u);
}

TEST(QlxContentsSettings, BlocksAnswerNoneWhenTheHeaderLacksThem) {
    QlxContents contents;
    // Contents without a header report no value, which differs from the zero areas of an empty
    // block further down.
    EXPECT_FALSE(contents.areaData().has_value());
    EXPECT_FALSE(contents.areaParams(true).has_value());
    EXPECT_FALSE(contents.sensorParams({}).has_value());
    EXPECT_FALSE(contents.reference({}).has_value());
    EXPECT_EQ(contents.grouping(), 1);

    Header empty;
    for (const auto* line : {"[areaRecord]", "", "[settingRecord]", "mode=1", ""}) empty.add(line);
    contents.setHeader(empty);
    // The block is named in the header but has no lines, so the answer is an empty list and not a
    // missing one.
    EXPECT_EQ(contents.areaData()->length(), 0);
    EXPECT_EQ(contents.areaParams(false)->length(), 0);
    EXPECT_EQ(contents.sensorParams({{"mode", ParameterType::unsignedDecimal, 1, AccessType::user}})->size(), 1u);

    Header header;
    for (const auto* line : {"[grouping]", "0", "[areaRecord]", "Area=0", "Layer=0",
                             "Type=3:OnDelay=10:Points=1,1|2,2", "", "Area=0", "Layer=1",
                             "Type=3:Points=1,1", "", "Area=1", "Layer=0", "Type=3:Points=1,1", "", ""}) {
        header.add(line);
    }
    QlxContents multi;
    multi.setHeader(header);
    // The file says 0, but a grouping below 1 is not passed on.
    EXPECT_EQ(multi.grouping(), 1);
    // The region parameters do not depend on areaData having run first.
    const auto params = multi.areaParams(false);
    ASSERT_EQ(params->length(), 2);
    // Region parameters hold hexadecimal text, so the 10 of the file becomes "a".
    EXPECT_EQ((*params)[0].regions.at(0).parameters.find("on_delay")->value, "a");
    const auto areas = multi.areaData();
    ASSERT_EQ(areas->length(), 2);
    EXPECT_EQ((*areas)[0].length(), 2);
    // The delay of 10 is found among the region parameters, while the region itself, being
    // multi-layer, reports 0.
    EXPECT_EQ((*areas)[0][0][0]->onDelay(), 0);
}
