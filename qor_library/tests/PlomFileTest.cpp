/*
 * Checks that a project written as text by GetPlom reads back through PlomParser with the same
 * content, and that damaged text is refused. The helpers build regions, parameters and reference
 * layers, projectText turns them into one string, and linesOf cuts that string into the lines the
 * parser takes. The tests then compare exact text, read results or parsed records. The checksum
 * covers everything written before it, so a test that edits a line after writing must expect a
 * refusal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "File/Plom/GetPlom.h"
#include "File/Plom/PlomParser.h"
#include "File/SerializableAreaData.h"
#include "File/SerializableReferenceArea.h"
#include "File/SerializableView.h"
#include "VntLib/Data/Notifier/ReferenceParameterNotifier.h"
#include "VntLib/Data/Notifier/SensorParameterNotifier.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"
#include "VntLib/Protocol/VntProtocol.h"

using namespace qor;

namespace {

// Splits at each line feed and keeps empty lines, so n line feeds give n + 1 lines: "a\n\nb"
// becomes "a", "", "b", and an empty text gives one empty line. As the written text has no line
// feed after the checksum, the checksum is the last element. A carriage return stays part of its
// line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

InformationRecord flag(std::string key, bool on) {
    return {std::move(key), ParameterType::binDigit, on ? "1" : "0"};
}

// The arguments run on delay, off delay, hysteresis, but the initializers stand in another order
// because C++ wants designators in the order the fields are declared. The names do the matching,
// so keep them when editing.
RegionRecord plomFileBase(int id, int onDelay, int offDelay, int hysteresis, int shiftX = 0, int shiftY = 0) {
    return RegionRecord({.id = id, .hysteresis = hysteresis, .offDelay = offDelay, .onDelay = onDelay,
                         .shiftX = shiftX, .shiftY = shiftY});
}

// The points form a zigzag, not a round outline: x rises by 10 each step while y runs through
// seven heights from 2000 to 2078. Point 8, for example, is (1080, 2013). The rising x keeps all
// points distinct, so a lost or swapped point shows up in a comparison.
std::vector<IntPoint> circle(int count) {
    std::vector<IntPoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({1000 + i * 10, 2000 + (i % 7) * 13});
    }
    return points;
}

// One layer that uses every region type once, each dependent region after an
// independent one.
LayerRecord everyRegion(int layerId, int parameterBase) {
    // Regions 0 to 6 get p, p + 1 and p + 2 as on delay, off delay and hysteresis. Three different
    // values make a mix-up between the fields visible; base 10 gives 10, 11 and 12.
    const int p = parameterBase;
    // Each id equals the position in the list, and the tests look regions up by that position (2
    // is the arc, 3 the ratio, 6 the 31-point polygon). Adding or moving an entry means changing
    // those lookups and the expected count of eight.
    std::vector<RegionPtr> regions = {
        std::make_shared<RegionRectRecord>(plomFileBase(0, p, p + 1, p + 2), IntPoint{-1000, 500},
                                           IntPoint{1000, 3000}),
        std::make_shared<RegionFanRecord>(plomFileBase(1, p, p + 1, p + 2), 200),
        std::make_shared<RegionArcRecord>(plomFileBase(2, p, p + 1, p + 2, 100, -50), 2500.0, -12.5, 191.25),
        std::make_shared<RegionRatioRecord>(plomFileBase(3, p, p + 1, p + 2), 300),
        std::make_shared<RegionPolygonRecord>(plomFileBase(4, p, p + 1, p + 2),
                                              std::vector<IntPoint>{{-1000, 3000}, {1000, 3000}, {0, 0}}),
        std::make_shared<RegionStraightRecord>(plomFileBase(5, p, p + 1, p + 2), 2000),
        std::make_shared<RegionPolygonRecord>(plomFileBase(6, p, p + 1, p + 2), circle(31)),
        RegionPolygonRecord::empty(7),
    };
    return LayerRecord(layerId, regions);
}

// Source data for one written project. Left unfilled it still gives a valid text, with an empty
// settings section.
struct Project {
    SensorParameterNotifier settings;
    ReferenceParameterNotifier referenceParameters;
    std::vector<ReferenceLayerRecord> referenceLayers;
};

// Values go in with their typed spelling and come out of the file as plain decimals: "01F4" is
// written as 500, "-000A" as -10 and "0120" as 120. The expected text and the expected parsed
// values both rest on these inputs.
void fillParameters(Project& project) {
    project.settings.setDefinitions(std::vector<ParameterDefinition>{
        {"meas_mode", ParameterType::unsignedDecimal, 1, AccessType::user},
        {"name", ParameterType::asciiString, 8, AccessType::user},
        {"margin", ParameterType::unsignedHexadecimal, 4, AccessType::user},
        {"offset", ParameterType::signedHexadecimal, 4, AccessType::user}});
    project.settings.setDetail({"meas_mode", "1"});
    project.settings.setDetail({"name", "ABC"});
    project.settings.setDetail({"margin", "01F4"});
    project.settings.setDetail({"offset", "-000A"});
    project.referenceParameters.setDefinitions(std::vector<ParameterDefinition>{
        {"ref_margin", ParameterType::unsignedDecimal, 4, AccessType::user}});
    project.referenceParameters.setDetail({"ref_margin", "0120"});
    // Each layer mixes an edited and an unedited vertex, in opposite order, so both state letters
    // are tested in both places. In the file, edit becomes P and none becomes N, followed by the
    // three numbers as four hexadecimal digits each: 1000, 900, 1100 gives P03e80384044c. The
    // digit in front is the layer id.
    project.referenceLayers = {
        ReferenceLayerRecord(0, {{ReferenceVertexState::edit, 1000, 900, 1100},
                                 {ReferenceVertexState::none, 0, 0, 0}}),
        ReferenceLayerRecord(1, {{ReferenceVertexState::none, 1000, 950, 1050},
                                 {ReferenceVertexState::edit, 20, 10, 30}})};
}

std::string projectText(const Project& project, const SerializableAreaData& areas,
                        const VntInformation& information) {
    const SerializableView settings(project.settings);
    const SerializableReferenceArea reference(project.referenceLayers, project.referenceParameters);
    // The list holds pointers to the local serializers and to the caller's areas, so the text has
    // to be made before this function returns. The order of the entries is the order of the
    // sections in the text.
    GetPlom::Sections sections = {{PlomTags::settings, &settings}, {PlomTags::areas, &areas}};
    // Without this support the reference layers are left out of the text, even when the project
    // holds some.
    if (information.supportsReferenceArea()) {
        sections.emplace_back(PlomTags::referenceArea, &reference);
    }
    return GetPlom::contents("Korvane Ostrel", "1.0.0", "42", true, information, sections);
}

PlomContents readBack(const std::string& text) {
    std::optional<PlomContents> contents;
    // An EXPECT is used because a gtest ASSERT returns without a value and so can't stand in a
    // function that returns one. After a failed read the caller gets empty contents and its own
    // checks go on.
    EXPECT_EQ(PlomParser::read(linesOf(text), contents), PlomReadResult::successToRead);
    return contents ? std::move(*contents) : PlomContents{};
}

}  // namespace

// Pins the whole text, character by character, for a project with all sections and for one with
// hardly any content.
TEST(PlomFile, TextIsByteExactWithTheChecksumLastAndNoLineEndAfterIt) {
    Project project;
    fillParameters(project);
    const VntInformation information({{"product_name", ParameterType::asciiString, "UAM-01"},
                                      flag("supports_detached", true), flag("supports_reference_area", true)});
    std::vector<AreaRecord> areaList;
    areaList.emplace_back(0, std::vector<LayerRecord>{LayerRecord(
                                 0, std::vector<RegionPtr>{std::make_shared<RegionPolygonRecord>(
                                        RegionRecord(0), std::vector<IntPoint>{{0, 0}, {100, 0}, {100, 100}})})});
    const SerializableAreaData areas(areaList, false, 30000);
    const std::string text = projectText(project, areas, information);
    // Ends with the [Checksum] header and its line feed, because the checksum is calculated over
    // these as well.
    const std::string body =
        "[Information]\nSensor_model=UAM-01\nApp_name=Korvane Ostrel\nApp_version=1.0.0\n"
        "App_revision=42\nSettings_per_area=true\nSupports_detached=true\n\n"
        "[Settings]\nmeas_mode=1\nname=ABC\nmargin=500\noffset=-10\n\n"
        "[Areas]\nArea=0\nType=3:Id=0:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0:Points=0,0|100,0|100,100\n\n\n"
        "[ReferenceArea]\nref_margin=120\n\nsteps=0P03e80384044cN000000000000\n\n"
        "steps=1N03e803b6041aP0014000a001e\n\n"
        "[Checksum]\n";
    // Has to stop the test on a mismatch: the next substr throws if the text is shorter than the
    // body.
    ASSERT_EQ(text.substr(0, body.size()), body);
    const std::string checksum = text.substr(body.size());
    EXPECT_EQ(checksum, VntProtocol::calculateCRC(body));
    // Exactly four characters after the body also proves that no line end follows the checksum.
    ASSERT_EQ(checksum.size(), 4u);
    for (const char c : checksum) {
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << checksum;
    }

    // No reference area section for a sensor without one; empty sections stay.
    const VntInformation plain({{"product_name", ParameterType::asciiString, "UAM-02"}});
    const SerializableAreaData none({}, false, 30000);
    Project empty;
    const std::string minimal = projectText(empty, none, plain);
    // The checksum's four characters are cut off, leaving the fixed part to compare.
    EXPECT_EQ(minimal.substr(0, minimal.size() - 4),
              "[Information]\nSensor_model=UAM-02\nApp_name=Korvane Ostrel\nApp_version=1.0.0\n"
              "App_revision=42\nSettings_per_area=true\nSupports_detached=false\n\n"
              "[Settings]\n\n[Areas]\n\n[Checksum]\n");
}

// Starts from one good text and breaks a copy of it in a different way for each case. Layout is
// judged before the checksum: a renamed header also alters the summed text, yet the result is
// failedToRead and not checksumError.
TEST(PlomFile, LayoutAndChecksumCheckRefuseBrokenFilesWithTheirResults) {
    Project project;
    fillParameters(project);
    const VntInformation information({{"product_name", ParameterType::asciiString, "UAM-01"}});
    const SerializableAreaData areas(AreaData::empty(2, 2, 1).areas, false, 30000);
    const auto lines = linesOf(projectText(project, areas, information));
    EXPECT_EQ(PlomParser::check(lines), PlomReadResult::successToRead);
    EXPECT_TRUE(PlomParser::isValidProject(lines));

    struct Case { const char* what; std::vector<std::string> lines; PlomReadResult result; };
    auto lower = lines;
    // The cast to unsigned char is needed since tolower is undefined for negative char values.
    for (auto& c : lower.back()) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto changed = lines;
    changed[1] = "Sensor_model=UAM-99";
    auto noHeader = lines;
    // The next-to-last line is where the [Checksum] header stands.
    noHeader[noHeader.size() - 2] = "[Check]";
    auto truncated = lines;
    // Dropping five lines takes the header and checksum away, so the new next-to-last line is
    // ordinary content.
    truncated.resize(lines.size() - 5);
    auto withCr = lines;
    // A single added carriage return changes the summed text, so lines must reach the parser
    // exactly as they were written.
    withCr[3] += "\r";
    std::vector<Case> cases = {
        {"empty", {}, PlomReadResult::failedToRead},
        {"one line", {"[Checksum]"}, PlomReadResult::failedToRead},
        {"next-to-last without Checksum", noHeader, PlomReadResult::failedToRead},
        {"truncated", truncated, PlomReadResult::failedToRead},
        {"changed value", changed, PlomReadResult::checksumError},
        {"carriage return", withCr, PlomReadResult::checksumError},
        {"two lines", {"[Checksum]", "FFFF"}, PlomReadResult::checksumError},
    };
    // A checksum made of digits alone, such as 1234, has no lower-case form; the copy would then
    // be a good file and the case would fail wrongly.
    if (lower.back() != lines.back()) {
        cases.push_back({"lower-case checksum", lower, PlomReadResult::checksumError});
    }
    for (const auto& c : cases) {
        std::optional<PlomContents> contents;
        EXPECT_EQ(PlomParser::read(c.lines, contents), c.result) << c.what;
        EXPECT_FALSE(contents.has_value()) << c.what << ": a refused file is never parsed";
    }
    EXPECT_FALSE(PlomParser::isValidProject({}));
    // With one line, nothing stands before the checksum, and isValidProject accepts it without a
    // [Checksum] header.
    EXPECT_TRUE(PlomParser::isValidProject({"FFFF"}));  // the checksum of nothing
}

// Writes three areas of one layer each, the middle one empty, and compares the parsed records with
// their sources. The bases 10 and 40 differ so that swapped areas are noticed.
TEST(PlomFile, SingleLayerProjectRoundTripsEveryRegionTypeParametersAndReference) {
    Project project;
    fillParameters(project);
    const VntInformation information({{"product_name", ParameterType::asciiString, "UAM-01"},
                                      flag("supports_reference_area", true)});
    std::vector<AreaRecord> areaList;
    areaList.emplace_back(0, std::vector<LayerRecord>{everyRegion(0, 10)});
    areaList.emplace_back(1, std::vector<LayerRecord>{LayerRecord::empty(0, 3)});
    areaList.emplace_back(2, std::vector<LayerRecord>{everyRegion(0, 40)});
    const SerializableAreaData areas(areaList, false, 30000);
    const std::string text = projectText(project, areas, information);

    PlomContents contents = readBack(text);
    EXPECT_EQ(contents.model(), "UAM-01");
    const auto read = contents.areaData();
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->length(), 3);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ((*read)[a].areaNumber, a);
        ASSERT_EQ((*read)[a].length(), 1);
        EXPECT_TRUE((*read)[a][0].equals(areaList[static_cast<std::size_t>(a)].layers[0])) << "area " << a;
    }
    const auto& regions = (*read)[0][0].readOnlyRegions();
    EXPECT_EQ(regions[0]->type(), RegionType::rectangle);
    EXPECT_EQ(regions[2]->type(), RegionType::arc);
    // Exact comparison works here because -12.5 and 191.25 have exact binary forms; an angle such
    // as 0.1 would not.
    EXPECT_EQ(regions[2]->as<RegionArcRecord>()->startAngle(), -12.5);
    EXPECT_EQ(regions[2]->as<RegionArcRecord>()->endAngle(), 191.25);
    EXPECT_EQ(regions[2]->shiftX(), 100);
    EXPECT_EQ(regions[2]->shiftY(), -50);
    EXPECT_EQ(regions[6]->type(), RegionType::free);
    EXPECT_EQ(regions[2]->onDelay(), 10);
    EXPECT_EQ(regions[2]->offDelay(), 11);
    EXPECT_EQ(regions[2]->hysteresis(), 12);
    // Written again, the areas give the same text.
    const SerializableAreaData again(read->areas, false, 30000);
    // Comparing the second text with the first catches a loss on reading that the record
    // comparison might not cover.
    EXPECT_EQ(again.serialize("\n"), areas.serialize("\n"));

    // The definitions tell the reader which values to turn into numbers and which to leave as
    // strings. The file holds decimals even for the hexadecimal types, hence 500 and -10 below.
    const auto settings = contents.sensorParams(project.settings.parameter().definitions());
    ASSERT_TRUE(settings.has_value());
    const std::vector<ParameterEntry<ParameterValue>> expected = {
        {"meas_mode", ParameterValue{std::int64_t{1}}},
        {"name", ParameterValue{std::string("ABC")}},
        {"margin", ParameterValue{std::int64_t{500}}},
        {"offset", ParameterValue{std::int64_t{-10}}}};
    EXPECT_EQ(*settings, expected);

    const auto reference = contents.reference({"ref_margin"});
    ASSERT_TRUE(reference.has_value());
    ASSERT_EQ(reference->layers.size(), 2u);
    EXPECT_EQ(reference->layers[0], project.referenceLayers[0]);
    EXPECT_EQ(reference->layers[1], project.referenceLayers[1]);
    EXPECT_EQ(reference->layers[1].id(), 1);
    ASSERT_EQ(reference->parameters.size(), 1u);
    EXPECT_EQ(reference->parameters[0], (std::pair<std::string, std::int64_t>{"ref_margin", 120}));
}

// In a multi-layer project the delays and hysteresis are not found on the parsed regions but come
// from areaParams, which is asked separately.
TEST(PlomFile, MultiLayerProjectCarriesRegionParametersThroughTheFirstLayer) {
    Project project;
    const VntInformation information({{"product_name", ParameterType::asciiString, "UAM-03"},
                                      flag("supports_multi_layer", true)});
    std::vector<AreaRecord> areaList;
    for (int a = 0; a < 3; ++a) {
        // All layers of an area share one base, so a region has the same parameters whichever
        // layer it is taken from: 0, 10 and 20 for the three areas.
        areaList.emplace_back(a, std::vector<LayerRecord>{everyRegion(0, a * 10), everyRegion(1, a * 10),
                                                          everyRegion(2, a * 10)});
    }
    const SerializableAreaData areas(areaList, true, 30000);
    PlomContents contents = readBack(projectText(project, areas, information));

    const auto read = contents.areaData();
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->length(), 3);
    for (int a = 0; a < 3; ++a) {
        ASSERT_EQ((*read)[a].length(), 3);
        for (int l = 0; l < 3; ++l) {
            EXPECT_EQ((*read)[a][l].id(), l);
            const auto regions = (*read)[a][l].readOnlyRegions();
            ASSERT_EQ(regions.size(), 8u);
            for (const auto& region : regions) {
                // Multi-layer region records carry no parameters of their own.
                EXPECT_EQ(region->onDelay(), 0);
                EXPECT_EQ(region->hysteresis(), 0);
            }
            EXPECT_EQ(regions[3]->type(), RegionType::ratio);
        }
    }

    const auto params = contents.areaParams(true);
    ASSERT_TRUE(params.has_value());
    // Passing true leaves out the first area, so entry 0 has areaIndex 1 and entry 1 has areaIndex
    // 2; passing false gives all three.
    ASSERT_EQ(params->length(), 2);
    EXPECT_EQ((*params)[0].regions.at(0).areaIndex, 1);
    EXPECT_EQ((*params)[1].regions.at(2).areaIndex, 2);
    EXPECT_EQ((*params)[1].regions.at(2).regionIndex, 2);
    const auto* onDelay = (*params)[1].regions.at(2).parameters.find("on_delay");
    ASSERT_NE(onDelay, nullptr);
    EXPECT_EQ(onDelay->value, "14");  // 20 in lower-case hexadecimal
    EXPECT_EQ((*params)[1].regions.at(2).parameters.find("minimum_detect_size"), nullptr);
    EXPECT_EQ(contents.areaParams(false)->length(), 3);
    // No reference section was written, and the result is still present, with no layers in it.
    EXPECT_TRUE(contents.reference({"x"})->layers.empty());
}

// Feeds lines straight to parse, which doesn't refuse them for their made-up checksum as read
// would.
TEST(PlomFile, ParseKeepsSectionsAndSkipsTheBackgroundReadEndMarker) {
    PlomParser parser;
    parser.parse({"before", "[Information]", "Sensor_model=A=B", "", "[Settings]", "x=1", "\n",
                  "", "[Areas]", "[Settings]", "y=2", "[Checksum]", "ABCD"});
    const auto& contents = parser.contents();
    // With two equals signs in the line, the model is the part after the last one.
    EXPECT_EQ(contents.model(), "B");
    ASSERT_NE(contents.settingRecords(), nullptr);
    // The later section of the same name replaces the earlier; an empty one is not kept.
    EXPECT_EQ(*contents.settingRecords(), std::vector<std::string>{"y=2"});
    EXPECT_EQ(contents.areaRecords(), nullptr);
    EXPECT_EQ(contents._tryGetList("Checksum"), nullptr);
    EXPECT_EQ(*contents._tryGetList("[Information]"), (std::vector<std::string>{"Sensor_model=A=B", ""}));
    // Lines ahead of the first header are kept under the empty name.
    EXPECT_EQ(*contents._tryGetList(""), std::vector<std::string>{"before"});

    // Contents can also be filled line by line. Sections that never came read as empty results
    // rather than as nullopt, which is why the optionals below can be dereferenced.
    PlomContents noModel;
    noModel.add("[Information]");
    noModel.add("App_name=x");
    noModel.add("[Checksum]");
    EXPECT_EQ(noModel.model(), "");
    EXPECT_EQ(noModel.areaData()->length(), 0);
    EXPECT_EQ(noModel.areaParams(true)->length(), 0);
    EXPECT_TRUE(noModel.sensorParams({})->empty());
}
