/*
 * Checks the text log that GetQlx writes, both as exact bytes and by reading it back. The writer
 * tests build a VntInformation from small records, let GetQlx::header and GetQlx::body produce
 * text, and either compare that text or feed it line by line to a QlxParser, whose header and
 * records must match what went in. One test carries the parsed header on into QlxContents to
 * recover areas, settings and reference layers. The remaining tests cover the time stamp format
 * and CreateInfoRecord::formQlx, which rewrites sensor information from values held by a log.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "File/ISerializable.h"
#include "File/QlxLog/CreateBody.h"
#include "File/QlxLog/CreateHeader.h"
#include "File/QlxLog/CreateInfoRecord.h"
#include "File/QlxLog/GetQlx.h"
#include "File/QlxLog/QlxContents.h"
#include "File/QlxLog/QlxParser.h"
#include "File/SerializableAreaData.h"
#include "File/SerializableReferenceArea.h"
#include "File/SerializableView.h"
#include "VntLib/Data/Notifier/ReferenceParameterNotifier.h"
#include "VntLib/Data/Notifier/SensorParameterNotifier.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"

using namespace qor;

namespace {

// Stand-alone block content for a header. The separator follows each line, including the last, so
// an empty string in the list yields a blank line and an empty list yields no text at all.
class FixedLines : public ISerializable {
public:
    explicit FixedLines(std::vector<std::string> lines) : _lines(std::move(lines)) {}
    std::string serialize(std::string_view separator) const override {
        std::string text;
        for (const auto& line : _lines) {
            text += line;
            text += separator;
        }
        return text;
    }

private:
    std::vector<std::string> _lines;
};

InformationRecord decimal(std::string key, std::string value) {
    return {std::move(key), ParameterType::unsignedDecimal, std::move(value)};
}
InformationRecord qlxWriterFlag(std::string key, bool on) {
    return {std::move(key), ParameterType::binDigit, on ? "1" : "0"};
}
InformationRecord text(std::string key, std::string value) {
    return {std::move(key), ParameterType::asciiString, std::move(value)};
}

// The 45 milliseconds are there to show padding: they must come out as 045 in the expected texts.
const LocalDateTime kLogTime{2024, 5, 1, 9, 3, 7, 45};

// Hands the parser one line at a time with its CR LF removed, as add expects no line ending here.
// Text that does not end in CR LF fails the assertion. ASSERT macros return from the enclosing
// function, so this helper has to return void, and a failure here leaves the helper, not the
// calling test.
void qlxWriterFeed(QlxParser& parser, std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string_view::npos) << "every line ends with CR LF";
        parser.add(text.substr(start, end - start));
        // Steps over the two bytes of CR LF, so a blank line reaches the parser as an empty view.
        start = end + 2;
    }
}

}  // namespace

// Pins the tag order and the fallbacks for a sensor that does not claim several layers. The steps
// and distances are absent from the information, so 0, 2160, 1080, 2880, 10 and 60000 are
// defaults. The scan time is 60000 / 1800 = 33.3, written as 33. No grouping or layer tags appear,
// while the auxiliary output tag stays with an empty value.
TEST(QlxWriter, SingleLayerHeaderIsByteExact) {
    const VntInformation information({text("product_name", "UAM-01"), text("serial_number", "S123"),
                                      decimal("motor_speed", "1800")});
    // The trailing empty string gives one blank line, and the header adds a line end of its own
    // after the block, which makes the two blank lines expected after the area text. The empty
    // settings block shows that added line end alone.
    const FixedLines areas({"Area=0", "Type=3:Id=0:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0", ""});
    const FixedLines settings({});
    const std::string header =
        GetQlx::header("Korvane Ostrel", "1.0.0", information, 1,
                       {{HeaderTags::areaRecord, &areas}, {HeaderTags::settingRecord, &settings}});
    EXPECT_EQ(header,
              "[appName]\r\nKorvane Ostrel\r\n[appVersion]\r\n1.0.0\r\n[model]\r\nUAM-01\r\n"
              "[serialNumber]\r\nS123\r\n[startStep]\r\n0\r\n[endStep]\r\n2160\r\n"
              "[frontStep]\r\n1080\r\n[minDistance]\r\n10\r\n[maxDistance]\r\n60000\r\n"
              "[totalSteps]\r\n2880\r\n[motorSpeed]\r\n1800\r\n[scanMsec]\r\n33\r\n"
              "[auxiliaryOutputs]\r\n\r\n[captureMode]\r\nME_Capture_mode\r\n"
              "[areaRecord]\r\nArea=0\r\nType=3:Id=0:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0\r\n"
              "\r\n\r\n"
              "[settingRecord]\r\n\r\n");
}

// Distances are scaled by range_resolution: 20 * 2 = 40 for the minimum, and the default 60000 * 2
// = 120000 for the maximum. With no motor_speed given, the scan time is 25. Empty names between
// semicolons are dropped, so ";AUX1;;AUX2;" becomes "AUX1;AUX2".
TEST(QlxWriter, MultiLayerHeaderCarriesGroupingLayersAndAuxiliaryNames) {
    const VntInformation information({qlxWriterFlag("supports_multi_layer", true), decimal("number_of_layers", "3"),
                                      decimal("layer_mode", "2"), text("auxiliary_outputs", ";AUX1;;AUX2;"),
                                      decimal("range_resolution", "2"), decimal("min_range", "20")});
    const std::string header = GetQlx::header("Korvane Ostrel", "1.0.0", information, 4, {});
    EXPECT_NE(header.find("[minDistance]\r\n40\r\n"), std::string::npos);
    EXPECT_NE(header.find("[maxDistance]\r\n120000\r\n"), std::string::npos);
    // One long search string is used so that the order of the tags is checked along with their
    // values.
    EXPECT_NE(header.find("[scanMsec]\r\n25\r\n[grouping]\r\n4\r\n[auxiliaryOutputs]\r\nAUX1;AUX2\r\n"
                          "[numberOfLayers]\r\n3\r\n[layerMode]\r\n2\r\n[captureMode]\r\n"),
              std::string::npos)
        << header;

    // The header can be read from the parser without a call to finish, since no record follows it.
    QlxParser parser;
    qlxWriterFeed(parser, header);
    EXPECT_EQ(parser.header().grouping(), 4);
    EXPECT_EQ(parser.header().layerMode(), 2);
    EXPECT_EQ(parser.header().startStep(), 0);
    EXPECT_EQ(parser.header().endStep(), 2160);
    EXPECT_EQ(parser.header().totalSteps(), 2880);
}

// The period is 60000 divided by the speed, with the fraction dropped: 60000 / 1800 gives 33, and
// 60001 gives 0. A zero or negative speed is never used as a divisor; it gives 25, the same result
// as a speed of 2400.
TEST(QlxWriter, ScanPeriodIsTruncatedAndStaysFiniteForAStoppedMotor) {
    struct Case { int motorSpeed; int msec; };
    for (const auto& c : std::vector<Case>{{2400, 25}, {1800, 33}, {3000, 20}, {60001, 0},
                                           {0, 25}, {-100, 25}}) {
        EXPECT_EQ(CreateHeader::scanPeriodMsec(c.motorSpeed), c.msec) << c.motorSpeed;
    }
    const VntInformation stopped({decimal("motor_speed", "0")});
    EXPECT_EQ(CreateHeader::scanMsec(stopped), "[scanMsec]\r\n25\r\n");
}

// Pins the record layout and which fields are optional. The time stamp is divided by 1000, so
// 123456789 becomes 123456. With two auxiliary outputs, 0xC005 is split into 0xC000 (49152) for
// the auxiliary field and 5 for the detection field.
TEST(QlxWriter, RecordIsByteExact) {
    const std::vector<int> distances = {1510, 1512, 0, 1498};
    // Two intensities against four distances: the missing ones are written as 0, giving
    // "0|0;1498|0" at the end of the scan.
    const std::vector<int> intensities = {2210, 2190};
    EXPECT_EQ(GetQlx::body(3, 0xC005, intensities, false, 1, 2, distances, true, 123456789,
                           kLogTime),
              "[timestamp]\r\n123456\r\n[logtime]\r\n2024-05-01 09:03:07.045\r\n"
              "[scan]\r\n1510|2210;1512|2190;0|0;1498|0\r\n[areaNumber]\r\n3\r\n[layer]\r\n1\r\n"
              "[detection]\r\n5\r\n[auxiliary]\r\n49152\r\n");
    // Without layers and auxiliary outputs the [layer] and [auxiliary] tags are left out, and the
    // detection word is written undivided. The scan then holds bare distances with no bar.
    EXPECT_EQ(GetQlx::body(0, 7, {}, true, 0, 0, distances, false, 1999, kLogTime),
              "[timestamp]\r\n1\r\n[logtime]\r\n2024-05-01 09:03:07.045\r\n"
              "[scan]\r\n1510;1512;0;1498\r\n[areaNumber]\r\n0\r\n[detection]\r\n7\r\n");
    // A negative time stamp is truncated toward zero, so -1999 gives -1, not -2. An empty scan
    // keeps its tag and an empty value line.
    const std::string empty = GetQlx::body(0, 0, {}, false, 0, 0, {}, false, -1999, kLogTime);
    EXPECT_NE(empty.find("[timestamp]\r\n-1\r\n"), std::string::npos);
    EXPECT_NE(empty.find("[scan]\r\n\r\n"), std::string::npos);
}

// The word is 16 bits wide and the count is held to 0 to 16. For 0xC005, one output keeps bit 15
// (0x8000) and two keep bits 15 and 14 (0xC000). A count of 40 acts as 16, and -1 acts as 0.
TEST(QlxWriter, AuxiliaryBitsAreTheTopBitsOfTheDetectionWord) {
    struct Case { std::int64_t detection; int count; std::int64_t auxiliary; };
    for (const auto& c : std::vector<Case>{{0xC005, 2, 0xC000}, {0xC005, 1, 0x8000},
                                           {0xC005, 0, 0}, {0xFFFF, 16, 0xFFFF},
                                           {0xFFFF, 40, 0xFFFF}, {0x4005, -1, 0}}) {
        EXPECT_EQ(CreateBody::auxiliaryBits(c.detection, c.count), c.auxiliary) << c.count;
    }
}

TEST(QlxWriter, WrittenRecordsReadBackAsTheyWere) {
    const VntInformation information({qlxWriterFlag("supports_multi_layer", true), text("auxiliary_outputs", "A;B")});
    std::string file = GetQlx::header("Korvane Ostrel", "1.0.0", information, 1, {});
    // Steps 0 to 2160 inclusive make 2161 values, matching the default start and end steps in the
    // header.
    std::vector<int> distances(2161);
    std::vector<int> intensities(2161);
    for (int i = 0; i < 2161; ++i) {
        distances[i] = 1000 + i;
        intensities[i] = i % 300;
    }
    // Time stamps go in a thousand times larger than they are read back: 25000 here is 25 in the
    // parsed record.
    file += GetQlx::body(2, 0xC005, intensities, false, 1, 2, distances, true, 25000, kLogTime);
    file += GetQlx::body(3, 0x0001, {}, true, 2, 2, distances, true, 50000, kLogTime);

    QlxParser parser;
    qlxWriterFeed(parser, file);
    // Called after the last line and before any record is taken, because no further record follows
    // to show that the second one has ended.
    parser.finish();
    auto first = parser.removeFirstRecord();
    auto second = parser.removeFirstRecord();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(parser.hasRecords());
    EXPECT_EQ(first->measurementData.timestamp, 25);
    EXPECT_EQ(first->measurementData.areaNumber, 2);
    EXPECT_EQ(first->measurementData.layer, 1);
    // The file holds 5 and 0xC000 in separate fields; the parser joins them again into the full
    // word.
    EXPECT_EQ(first->measurementData.detection, 0xC005);
    EXPECT_EQ(std::vector<int>(first->measurementData.range.begin(), first->measurementData.range.end()), distances);
    EXPECT_EQ(std::vector<int>(first->measurementData.intensity.begin(), first->measurementData.intensity.end()), intensities);
    EXPECT_EQ(first->logTime, kLogTime);
    EXPECT_EQ(second->measurementData.layer, 2);
    EXPECT_EQ(second->measurementData.detection, 1);
    EXPECT_TRUE(second->measurementData.intensity.empty());
    // The measurement type stays distanceIntensity even though this record was written without
    // intensities.
    EXPECT_EQ(second->measurementData.type, MeasurementType::distanceIntensity);
}

// A recording killed inside its only record: the file holds the header and the record up to
// some line end. The record is read only when every field the recorder wrote for this sensor
// is there; cut any earlier, it is left out and the file is reported cut.
TEST(QlxWriter, TheOnlyRecordCutAtAnyLineEndIsReadOnlyWhenWhole) {
    struct Case {
        const char* name;
        std::vector<InformationRecord> information;
    };
    // The four sensors differ in which fields a record has. A record that stops after its
    // detection value is whole for the first and third, but cut for the second and fourth, whose
    // records go on to [auxiliary]. The parser has to tell these apart from the header.
    const std::vector<Case> cases = {
        {"single layer", {}},
        {"single layer, auxiliary outputs", {text("auxiliary_outputs", "A;B")}},
        {"layers", {qlxWriterFlag("supports_multi_layer", true), decimal("number_of_layers", "3")}},
        {"layers, auxiliary outputs",
         {qlxWriterFlag("supports_multi_layer", true), decimal("number_of_layers", "3"), text("auxiliary_outputs", "A")}},
    };
    const std::vector<int> distances = {1510, 1512, 0, 1498};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VntInformation information(c.information);
        const std::string header = GetQlx::header("Korvane Ostrel", "1.0.0", information, 1, {});
        // The layer argument is 1 in every case but is written just for the layered sensors. The
        // auxiliary count is taken from the same information as the header, so the two agree.
        const std::string record =
            GetQlx::body(2, 0x8003, {}, true, 1, static_cast<int>(information.auxiliaryOutputs().size()), distances,
                         information.supportsMultiLayer(), 25000, kLogTime);
        // Offsets just past each CR LF. The last one equals the record's size, which makes the
        // final pass of the loop below the uncut record.
        std::vector<std::size_t> lineEnds;
        for (std::size_t end = record.find("\r\n"); end != std::string::npos; end = record.find("\r\n", end + 2)) {
            lineEnds.push_back(end + 2);
        }
        for (const std::size_t kept : lineEnds) {
            SCOPED_TRACE(record.substr(0, kept));
            QlxParser parser;
            qlxWriterFeed(parser, header + record.substr(0, kept));
            parser.finish();
            const bool whole = kept == record.size();
            // A cut after the very first line, the bare [timestamp] tag, already counts as ending
            // inside a record.
            EXPECT_EQ(parser.endsInsideRecord(), !whole);
            const auto read = parser.removeFirstRecord();
            ASSERT_EQ(read.has_value(), whole);
            if (whole) {
                // 0x8003 returns whole for each sensor: with no auxiliary outputs it is stored
                // undivided, with one or two it is stored as 0x8000 and 3.
                EXPECT_EQ(read->measurementData.detection, 0x8003);
                EXPECT_EQ(read->measurementData.layer, information.supportsMultiLayer() ? 1 : 0);
            }
        }
    }
}

// The text has a fixed width, with three digits for milliseconds, and parse accepts nothing
// looser.
TEST(QlxWriter, LogTimeIsZeroPaddedAndReadBack) {
    const LocalDateTime time{2024, 5, 1, 9, 3, 7, 500};
    EXPECT_EQ(time.format(), "2024-05-01 09:03:07.500");
    EXPECT_EQ(LocalDateTime::parse(time.format()), time);
    // In turn: no milliseconds, one digit for them, 30 February, 29 February outside a leap year,
    // a T in place of the space, hour 24, a letter in the year, and empty text. The leap day of
    // 2024 is accepted further down.
    for (const auto* bad : {"2024-05-01 09:03:07", "2024-05-01 09:03:07.5", "2024-02-30 09:03:07.000",
                            "2023-02-29 00:00:00.000", "2024-05-01T09:03:07.000", "2024-05-01 24:00:00.000",
                            "x024-05-01 09:03:07.000", ""}) {
        EXPECT_FALSE(LocalDateTime::parse(bad).has_value()) << bad;
    }
    EXPECT_TRUE(LocalDateTime::parse("2024-02-29 23:59:59.999").has_value());
    // Holds as long as now carries nothing finer than the milliseconds that the text can show.
    const LocalDateTime now = LocalDateTime::now();
    EXPECT_EQ(LocalDateTime::parse(now.format()), now);
}

// Keys that formQlx knows get the log's value, written in the base that the record's type calls
// for: 1024 steps become "400" and front step 384 becomes "180" in hexadecimal, while 725 stays
// decimal. Order and types are kept, and product_name and max_range pass through. The old value is
// not needed, so the text "x" for motor_speed is simply replaced.
TEST(QlxInformation, FormQlxReplacesGeometryInTheRadixOfEachRecord) {
    const std::vector<InformationRecord> records = {
        text("product_name", "UAM-01"),
        {"num_steps", ParameterType::unsignedHexadecimal, "B40"},
        decimal("first_step", "0"),
        {"last_step", ParameterType::signedDecimal, "2160"},
        {"front_step", ParameterType::signedHexadecimal, "438"},
        text("motor_speed", "x"),
        decimal("max_areas", "32"),
        decimal("max_regions", "3"),
        decimal("number_of_layers", "1"),
        decimal("layer_mode", "0"),
        decimal("max_range", "30000"),
    };
    const auto result = CreateInfoRecord::formQlx(records, 2, 16, 4, 1800, 3, StepInfo{44, 725, 384, 1024});
    const std::vector<InformationRecord> expected = {
        text("product_name", "UAM-01"),
        {"num_steps", ParameterType::unsignedHexadecimal, "400"},
        decimal("first_step", "44"),
        {"last_step", ParameterType::signedDecimal, "725"},
        {"front_step", ParameterType::signedHexadecimal, "180"},
        text("motor_speed", "1800"),
        decimal("max_areas", "16"),
        decimal("max_regions", "4"),
        decimal("number_of_layers", "3"),
        decimal("layer_mode", "2"),
        decimal("max_range", "30000"),
    };
    EXPECT_EQ(result, expected);
}

// The model's field of view (here a narrow 100-degree wedge, written in hexadecimal)
// gives way to the angle the log's steps span; steps that span nothing keep it.
TEST(QlxInformation, FormQlxTakesTheFieldOfViewFromTheSteps) {
    // The angle is (last - first) * 360 / total, rounded to the nearest degree and capped at 360:
    // 681 * 360 / 1440 = 170.25 gives 170, or "aa". The widest case spans 4294967294 steps, more
    // than a 32-bit int can hold, so the difference needs a wider type. A total of zero or less,
    // or a last step not above the first, leaves "64" in place.
    const struct {
        StepInfo steps;
        const char* fieldOfView;
    } cases[] = {
        {{0, 2160, 1080, 2880}, "10e"},       // 270 degrees
        {{0, 720, 360, 2880}, "5a"},          // 90 degrees
        {{44, 725, 384, 1440}, "aa"},         // 170.25 rounds to 170
        {{0, 1439, 720, 1440}, "168"},        // 359.75 rounds to 360
        {{0, 5000, 1080, 2880}, "168"},       // more than a turn: a full circle
        {{-2147483647, 2147483647, 0, 2147483647}, "168"},
        {{0, 2160, 1080, 0}, "64"},           // no turn to measure against
        {{0, 2160, 1080, -4}, "64"},
        {{500, 500, 500, 2880}, "64"},        // no span
        {{900, 100, 500, 2880}, "64"},
    };
    const std::vector<InformationRecord> records = {
        text("product_name", "KRX-62TBN"),
        {"field_of_view", ParameterType::unsignedHexadecimal, "64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps.firstStep);
        SCOPED_TRACE(c.steps.lastStep);
        SCOPED_TRACE(c.steps.totalSteps);
        const auto result = CreateInfoRecord::formQlx(records, 0, 2, 5, 1200, 3, c.steps);
        // Arguments with no matching key add no record; formQlx changes what is in the list and
        // does not extend it.
        ASSERT_EQ(result.size(), 2u);
        EXPECT_EQ(result[1], (InformationRecord{"field_of_view", ParameterType::unsignedHexadecimal, c.fieldOfView}));
    }
}

// Takes real areas, settings and reference layers through the whole path: serialized into header
// blocks, parsed, then rebuilt by QlxContents.
TEST(QlxWriter, HeaderBlocksLoadBackAsSettings) {
    const VntInformation information(
        {qlxWriterFlag("supports_multi_layer", true), qlxWriterFlag("supports_reference_area", true)});
    // One region of each of three shapes, so that the reader must pick the right type from the
    // text. The second has its own delay of 31, which is looked up at the end.
    std::vector<RegionPtr> regions = {
        std::make_shared<RegionArcRecord>(RegionRecord({.id = 0, .onDelay = 30, .shiftX = 10, .shiftY = 20}),
                                          1500.0, 10.0, 100.0),
        std::make_shared<RegionRatioRecord>(RegionRecord({.id = 1, .onDelay = 31}), 250),
        std::make_shared<RegionPolygonRecord>(RegionRecord(2), std::vector<IntPoint>{{0, 0}, {50, 60}})};
    std::vector<AreaRecord> areaList;
    areaList.emplace_back(0, std::vector<LayerRecord>{LayerRecord(0, regions), LayerRecord(1, regions)});
    areaList.emplace_back(1, std::vector<LayerRecord>{LayerRecord(0, regions), LayerRecord(1, regions)});
    const SerializableAreaData areas(areaList, true, 30000);
    SensorParameterNotifier settings;
    settings.setDefinitions(std::vector<ParameterDefinition>{{"mode", ParameterType::unsignedDecimal, 1, AccessType::user}});
    settings.setDetail({"mode", "2"});
    ReferenceParameterNotifier referenceParameters;
    const std::vector<ReferenceLayerRecord> referenceLayers = {
        ReferenceLayerRecord(0, {{ReferenceVertexState::edit, 1, 2, 3}}),
        ReferenceLayerRecord(1, {{ReferenceVertexState::none, 4, 5, 6}})};
    const SerializableView settingsView(settings);
    const SerializableReferenceArea reference(referenceLayers, referenceParameters);
    // The header receives plain pointers, so the three serializable objects must outlive this
    // call.
    const std::string header = GetQlx::header(
        "Korvane Ostrel", "1.0.0", information, 2,
        {{HeaderTags::areaRecord, &areas}, {HeaderTags::settingRecord, &settingsView},
         {HeaderTags::referenceArea, &reference}});

    QlxParser parser;
    qlxWriterFeed(parser, header);
    QlxContents contents;
    contents.setHeader(parser.header());
    EXPECT_EQ(contents.grouping(), 2);
    const auto read = contents.areaData();
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->length(), 2);
    for (int a = 0; a < 2; ++a) {
        ASSERT_EQ((*read)[a].length(), 2);
        const auto layer = (*read)[a][1].readOnlyRegions();
        ASSERT_EQ(layer.size(), 3u);
        // The cast yields null for a region of another shape, so it is asserted before the arc is
        // used.
        const auto* arc = layer[0]->as<RegionArcRecord>();
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->radius(), 1500.0);
        EXPECT_EQ(arc->shiftX(), 10);
        EXPECT_EQ(arc->shiftY(), 20);
        EXPECT_EQ(layer[1]->type(), RegionType::ratio);
        EXPECT_EQ(layer[2]->as<RegionPolygonRecord>()->vertices(), (std::vector<IntPoint>{{0, 0}, {50, 60}}));
    }
    const auto params = contents.areaParams(false);
    ASSERT_EQ(params->length(), 2);
    // Region parameters come back as hexadecimal text: the delay of 31 on region 1 reads as "1f".
    EXPECT_EQ((*params)[1].regions.at(1).parameters.find("on_delay")->value, "1f");
    // The parser has just text; the definitions passed here let "2" become the integer 2.
    const auto values = contents.sensorParams(settings.parameter().definitions());
    ASSERT_EQ(values->size(), 1u);
    EXPECT_EQ(values->front().value, ParameterValue{std::int64_t{2}});
    const auto layers = contents.reference({});
    ASSERT_EQ(layers->layers.size(), 2u);
    // Reference layers compare by their ranges and leave the id out, so this confirms the steps of
    // the second layer, not its number.
    EXPECT_EQ(layers->layers[1], referenceLayers[1]);
}
