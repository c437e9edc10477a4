#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Common/IndexOutOfRangeError.h"
#include "File/QlxLog/Body.h"
#include "File/QlxLog/Header.h"
#include "File/QlxLog/LogRecordListExtension.h"
#include "File/QlxLog/QlxContents.h"
#include "File/QlxLog/QlxParser.h"
#include "File/QlxLog/ScanStorageSupply.h"

using namespace qor;

namespace {

// Feeds a text line by line as the read worker hands it over (line ends kept, the
// parser strips them).
void feed(QlxParser& parser, std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end + 1;
        parser.add(text.substr(start, stop - start));
        start = stop;
    }
}

std::vector<LogRecord> drain(QlxParser& parser) {
    std::vector<LogRecord> records;
    while (auto record = parser.removeFirstRecord()) {
        records.push_back(std::move(*record));
    }
    return records;
}

std::vector<int> values(const ReadOnlyList<int>& list) {
    return std::vector<int>(list.begin(), list.end());
}

const char* kHeader =
    "junk before any tag\r\n"
    "[appName]\r\nKorvane Ostrel\r\n"
    "[model]\r\nUAM-01\r\n"
    "[startStep]\r\n0\r\n[endStep]\r\n3\r\n[frontStep]\r\n1\r\n[totalSteps]\r\n4\r\n"
    "[motorSpeed]\r\n1800\r\n[scanMsec]\r\n33\r\n"
    "[auxiliaryOutputs]\r\n\r\n"
    "[captureMode]\r\nME_Capture_mode\r\n"
    "[areaRecord]\r\n\r\n"
    "[settingRecord]\r\nmeas_mode=1\r\n\r\n";

std::string qlxParserRecord(int timestamp, std::string_view scan, int area, int detection,
                            std::string_view extra = "") {
    std::string text = "[timestamp]\r\n" + std::to_string(timestamp) + "\r\n";
    text += "[logtime]\r\n2024-05-01 09:03:07.045\r\n";
    text += "[scan]\r\n" + std::string(scan) + "\r\n";
    text += "[areaNumber]\r\n" + std::to_string(area) + "\r\n";
    text += "[detection]\r\n" + std::to_string(detection) + "\r\n";
    text += extra;
    return text;
}

}  // namespace

TEST(QlxHeader, KeepsEntriesAsTheFileGivesThem) {
    Header header;
    for (const auto* line : {"before", "[model]", "A", "[grouping]", "[layerMode]", "2",
                             "[auxiliaryOutputs]", "", "[model]", "B", "C"}) {
        header.add(line);
    }
    EXPECT_FALSE(header.has("before"));
    // A tag with no value line before the next tag does not enter the map.
    EXPECT_FALSE(header.has("[grouping]"));
    EXPECT_EQ(header.grouping(), 1);
    EXPECT_EQ(header.layerMode(), 2);
    // An empty value counts.
    ASSERT_NE(header._tryGetList("auxiliaryOutputs"), nullptr);
    EXPECT_EQ(*header._tryGetList("auxiliaryOutputs"), std::vector<std::string>{""});
    // A repeated tag keeps the lines of its later occurrence.
    EXPECT_EQ(header.model(), "B");
    EXPECT_EQ(*header._tryGetList("[model]"), (std::vector<std::string>{"B", "C"}));
}

TEST(QlxHeader, GettersFallBackToTheReaderDefaults) {
    Header empty;
    EXPECT_EQ(empty.startStep(), 0);
    EXPECT_EQ(empty.endStep(), 1080);
    EXPECT_EQ(empty.frontStep(), 540);
    EXPECT_EQ(empty.totalSteps(), 1440);
    EXPECT_EQ(empty.motorSpeed(), 2400);
    EXPECT_EQ(empty.scanMsec(), 25);
    EXPECT_EQ(empty.model(), "");
    EXPECT_EQ(empty.areaRecords(), nullptr);

    Header bad;
    for (const auto* line : {"[endStep]", "12x", "[frontStep]", " -7 ", "[totalSteps]",
                             "99999999999"}) {
        bad.add(line);
    }
    EXPECT_EQ(bad.endStep(), 1080);
    EXPECT_EQ(bad.frontStep(), -7);
    EXPECT_EQ(bad.totalSteps(), 1440);
}

TEST(QlxParser, ReadsRecordsAndClosesEachWhenATagRepeats) {
    QlxParser parser;
    feed(parser, kHeader);
    feed(parser, qlxParserRecord(2000, "10|5;11|6;12|7;13|8", 3, 5));
    feed(parser, qlxParserRecord(2025, "20;21;22;23", 4, 6));
    EXPECT_TRUE(parser.inRecords());
    // The first record closed at the second [timestamp]; the second waits for finish.
    EXPECT_TRUE(parser.hasRecords());
    parser.finish();
    const auto records = drain(parser);
    ASSERT_EQ(records.size(), 2u);

    const auto& first = records[0].measurementData;
    EXPECT_EQ(first.type, MeasurementType::distanceIntensity);
    EXPECT_EQ(first.timestamp, 2000);
    EXPECT_EQ(first.areaNumber, 3);
    EXPECT_EQ(first.layer, 0);
    EXPECT_EQ(first.detection, 5);
    EXPECT_EQ(values(first.range), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(values(first.intensity), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(records[0].logTime, (LocalDateTime{2024, 5, 1, 9, 3, 7, 45}));

    const auto& second = records[1].measurementData;
    EXPECT_EQ(second.type, MeasurementType::distanceIntensity);
    EXPECT_EQ(values(second.range), (std::vector<int>{20, 21, 22, 23}));
    EXPECT_TRUE(second.intensity.empty());
    EXPECT_EQ(parser.header().scanMsec(), 33);
    EXPECT_FALSE(parser.hasRecords());
}

TEST(QlxParser, AFileThatEndsAfterTheHeaderHasNoRecords) {
    QlxParser parser;
    feed(parser, kHeader);
    parser.finish();
    EXPECT_FALSE(parser.inRecords());
    EXPECT_FALSE(parser.hasRecords());
    EXPECT_FALSE(parser.removeFirstRecord().has_value());
    EXPECT_EQ(parser.header().model(), "UAM-01");
}

TEST(QlxParser, ARecordWithoutScanIsNeverProducedAndLendsNoValuesToTheNext) {
    QlxParser parser;
    feed(parser, kHeader);
    // Record 1 lacks [scan]; it closes at the [timestamp] of record 2 and is dropped,
    // so record 2 keeps its own area number and detection.
    std::string text = "[timestamp]\r\n1000\r\n[logtime]\r\n2024-05-01 09:03:07.000\r\n"
                       "[areaNumber]\r\n7\r\n[layer]\r\n1\r\n[detection]\r\n1\r\n";
    text += qlxParserRecord(1025, "5;6;7;8", 8, 2);
    text += qlxParserRecord(1050, "9;9;9;9", 9, 4);
    feed(parser, text);
    parser.finish();
    const auto records = drain(parser);
    ASSERT_EQ(records.size(), 2u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& data = records[i].measurementData;
        EXPECT_EQ(data.timestamp, i == 0 ? 1025 : 1050);
        EXPECT_EQ(data.areaNumber, i == 0 ? 8 : 9);
        EXPECT_EQ(data.detection, i == 0 ? 2 : 4);
        EXPECT_EQ(data.layer, 0);
    }
    EXPECT_EQ(values(records[0].measurementData.range), (std::vector<int>{5, 6, 7, 8}));

    // A last record without [scan] is not produced.
    QlxParser tail;
    feed(tail, kHeader);
    feed(tail, qlxParserRecord(10, "1;2;3;4", 0, 0));
    feed(tail, "[timestamp]\r\n11\r\n[logtime]\r\n2024-05-01 09:03:07.000\r\n[areaNumber]\r\n1\r\n");
    tail.finish();
    ASSERT_EQ(drain(tail).size(), 1u);
}

// A file cut off at a line end inside its last record (the rest of the record never
// reached the disk): that record lacks fields the records before it carry, or a tag
// waits for its value. It is left out, never read with zeros for what is missing.
TEST(QlxParser, ALastRecordCutShortAtALineEndIsLeftOut) {
    const std::string two = qlxParserRecord(1000, "1|1;2|2;3|3;4|4", 3, 5) + qlxParserRecord(1025, "5|5;6|6;7|7;8|8", 4, 6);
    const std::string third = qlxParserRecord(1050, "9|9;9|9;9|9;9|9", 7, 1);
    struct Case {
        const char* name;
        std::size_t keep;  // bytes of the third record kept
        std::size_t records;
        bool cut;
    };
    const std::size_t scanEnd = third.find("[areaNumber]");
    const std::size_t detectionTagEnd = third.find("[detection]") + std::string_view("[detection]\r\n").size();
    const Case cases[] = {
        {"whole", third.size(), 3, false},
        {"at the record's start", 0, 2, false},
        {"after its scan", scanEnd, 2, true},
        {"after a tag line", detectionTagEnd, 2, true},
        {"after the timestamp tag", std::string_view("[timestamp]\r\n").size(), 2, true},
    };
    // The only record: the fields every record has.
    QlxParser only;
    feed(only, kHeader);
    feed(only, third.substr(0, scanEnd));
    only.finish();
    EXPECT_FALSE(only.hasRecords());
    EXPECT_TRUE(only.endsInsideRecord());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QlxParser parser;
        feed(parser, kHeader);
        feed(parser, two + third.substr(0, c.keep));
        parser.finish();
        const auto records = drain(parser);
        ASSERT_EQ(records.size(), c.records);
        EXPECT_EQ(parser.endsInsideRecord(), c.cut);
        EXPECT_EQ(records.back().measurementData.detection, c.records == 3 ? 1 : 6);
    }
}

TEST(QlxParser, AValueLineThatReadsLikeATagIsStillTheValue) {
    QlxParser parser;
    feed(parser, kHeader);
    feed(parser, "[timestamp]\r\n5000\r\n[logtime]\r\n2024-05-01 09:03:07.000\r\n"
                 "[scan]\r\n[areaNumber]\r\n[detection]\r\n3\r\n[areaNumber]\r\n4\r\n");
    parser.finish();
    const auto records = drain(parser);
    ASSERT_EQ(records.size(), 1u);
    // "[areaNumber]" was the scan value: one item that is not a number.
    EXPECT_EQ(values(records[0].measurementData.range), (std::vector<int>{0}));
    EXPECT_EQ(records[0].measurementData.detection, 3);
}

TEST(QlxParser, AuxiliaryIsTakenOnlyWhenTheHeaderNamesAuxiliaryOutputs) {
    const std::string body = qlxParserRecord(1, "1;2;3;4", 0, 5, "[auxiliary]\r\n49152\r\n");
    QlxParser with;
    feed(with, kHeader);
    feed(with, body);
    with.finish();
    EXPECT_EQ(drain(with).at(0).measurementData.detection, 0xC005);

    QlxParser without;
    feed(without, "[startStep]\r\n0\r\n[endStep]\r\n3\r\n[frontStep]\r\n1\r\n");
    feed(without, body);
    without.finish();
    EXPECT_EQ(drain(without).at(0).measurementData.detection, 5);
}

TEST(QlxParser, RecordValuesThatAreNotNumbersStoreZero) {
    QlxParser parser;
    feed(parser, kHeader);
    feed(parser, qlxParserRecord(1, "x|y;2|z;+3|-4; 5 |6", 0, 0));
    feed(parser, "[timestamp]\r\nabc\r\n[logtime]\r\n2024-05-01 09:03:07.000\r\n[scan]\r\n1;2;3;4\r\n"
                 "[areaNumber]\r\n9999999999\r\n[layer]\r\n2\r\n[detection]\r\n0\r\n");
    parser.finish();
    const auto records = drain(parser);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(values(records[0].measurementData.range), (std::vector<int>{0, 2, 3, 5}));
    EXPECT_EQ(values(records[0].measurementData.intensity), (std::vector<int>{0, 0, -4, 6}));
    EXPECT_EQ(records[1].measurementData.timestamp, 0);
    EXPECT_EQ(records[1].measurementData.areaNumber, 0);
    EXPECT_EQ(records[1].measurementData.layer, 2);
}

// A field with at least eight characters after its start is read eight at a time; the same
// field near the end of the line is read character by character. Both must read it alike,
// with characters next to the digits' codes ('/' and ':'), bytes above 127, signs, spaces,
// leading zeros and runs of digits of every length up to and beyond what an int holds.
TEST(QlxParser, ScanFieldsReadAlikeWhereverTheyStandInTheLine) {
    struct Case {
        std::string field;
        int value;
    };
    const std::vector<Case> cases = {
        {"0", 0},        {"7", 7},               {"42", 42},         {"1234567", 1234567},
        {"12345678", 12345678}, {"123456789", 123456789}, {"1234567890", 1234567890},
        {"9999999999", 0}, {"0000012", 12},      {"+3", 3},          {"-4", -4},
        {" 5 ", 5},      {"9:", 0},              {"/1", 0},          {"1/", 0},
        {":", 0},        {"1\xB9", 0},           {"\xB0" "1", 0},    {"12x", 0},
        {"", 0}};
    auto scanOf = [](const std::string& line) {
        QlxParser parser;
        feed(parser, kHeader);
        feed(parser, qlxParserRecord(1, line, 0, 0));
        parser.finish();
        const auto records = drain(parser);
        return records.size() == 1 ? values(records[0].measurementData.range) : std::vector<int>{};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("field \"" + c.field + "\"");
        // Alone, at the start of a long line, in its middle and as an intensity.
        EXPECT_EQ(scanOf("1;" + c.field), (std::vector<int>{1, c.value}));
        EXPECT_EQ(scanOf(c.field + ";123456789;5"), (std::vector<int>{c.value, 123456789, 5}));
        EXPECT_EQ(scanOf("8;" + c.field + ";44444444;6"), (std::vector<int>{8, c.value, 44444444, 6}));
        QlxParser parser;
        feed(parser, kHeader);
        feed(parser, qlxParserRecord(1, "3|" + c.field + ";55555555|9", 0, 0));
        parser.finish();
        const auto records = drain(parser);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(values(records[0].measurementData.intensity), (std::vector<int>{c.value, 9}));
    }
}

// The separators of a scan line are looked for a block of characters at a time. Shifting the
// same items along the line by one character at a time puts every separator, every field and
// the line's end on each place of a block and across the border of two blocks. A line as the
// recorder writes it (digits and separators only, the same fields in every item) is read
// another way than one with blanks or extra fields: both are shifted.
TEST(QlxScanData, ItemsReadAlikeWhereverTheBlocksOfTheLineBegin) {
    struct Form {
        const char* name;
        bool blanks;       // blanks in front, which the field's reading skips
        bool extraFields;  // every seventh item carries one field more, which is passed over
    };
    const Form forms[] = {{"blanks and extra fields", true, true},
                          {"digits and extra fields", false, true},
                          {"as the recorder writes", false, false}};
    for (const Form& form : forms) {
        for (const bool withIntensity : {false, true}) {
            for (std::size_t shift = 0; shift < 140; ++shift) {
                std::string line;
                std::vector<int> distances;
                std::vector<int> intensities;
                const auto item = [&](int distance, int intensity, const std::string& front) {
                    if (!distances.empty()) {
                        line += ";";
                    }
                    line.append(front).append(std::to_string(distance));
                    distances.push_back(distance);
                    if (withIntensity) {
                        line.append("|").append(std::to_string(intensity));
                        intensities.push_back(intensity);
                    }
                };
                if (form.blanks) {
                    // A first distance of 5 after `shift` blanks.
                    item(5, 1, std::string(shift, ' '));
                } else {
                    // Items of eight characters, then a first distance of 5 with leading zeros.
                    for (std::size_t k = 0; k < shift / 8; ++k) {
                        if (withIntensity) {
                            item(123, 456, "");
                        } else {
                            item(1234567, 0, "");
                        }
                    }
                    item(5, 1, std::string(shift % 8, '0'));
                }
                for (int i = 1; i < 40; ++i) {
                    // Fields of one to eight digits, zeros among them.
                    const int distance = i % 13 == 0 ? 0 : (i * 7919) % (i % 8 == 0 ? 100000000 : 100000);
                    const int intensity = i % 11 == 0 ? 0 : (i * 104729) % 10000000 / (i % 5 + 1);
                    item(distance, intensity, "");
                    if (form.extraFields && i % 7 == 0) {
                        line += "|77";
                    }
                }
                if (form.extraFields && shift % 2 == 1) {
                    // An empty field more: the line ends in a separator.
                    line += "|";
                }
                SCOPED_TRACE(std::string(form.name) + ": " + line);
                // The steps match the items: no padding.
                const int lastStep = static_cast<int>(distances.size()) - 1;
                Body body(StepInfo{0, lastStep, lastStep / 2, lastStep + 1}, false, 1);
                std::vector<int> readDistances;
                std::vector<int> readIntensities;
                // Copied to an array of its own, so that a read past the line's end is caught.
                const std::vector<char> characters(line.begin(), line.end());
                body._parseScanData(std::string_view(characters.data(), characters.size()), readDistances,
                                    readIntensities);
                EXPECT_EQ(readDistances, distances);
                EXPECT_EQ(readIntensities, withIntensity ? intensities : std::vector<int>{});
            }
        }
    }
}

// The items of a line as the recorder writes it are read 16 characters at a time while
// they keep the usual form and fit; an item of any other form, wherever it stands among
// usual ones, must read as it does alone: the items before and after it unchanged, and a
// line the general reading refuses refused the same way.
TEST(QlxScanData, AnItemOfAnotherFormAmongUsualOnesReadsAsAlone) {
    struct Case {
        const char* item;
        bool withIntensity;
        int distance;
        int intensity;
        // The line is refused (an item without an intensity after a first item with one)
        // when the odd item comes later (an item "4" of a line with intensities) or first
        // (an item "3|9" of one without); otherwise the odd item sets the line's form.
        enum { never, whenLater, whenFirst } refused;
    };
    const Case cases[] = {
        {"|", true, 0, 0, Case::never},
        {"7|", true, 7, 0, Case::never},
        {"|7", true, 0, 7, Case::never},
        {"00000042|00000007", true, 42, 7, Case::never},
        {"12345678|87654321", true, 12345678, 87654321, Case::never},
        {"123456789|5", true, 123456789, 5, Case::never},
        {"5|123456789", true, 5, 123456789, Case::never},
        {"1|2|3", true, 1, 2, Case::never},
        {"1|2||", true, 1, 2, Case::never},
        {"4", true, 4, 0, Case::whenLater},
        {"", false, 0, 0, Case::never},
        {"12345678", false, 12345678, 0, Case::never},
        {"123456789", false, 123456789, 0, Case::never},
        {"000000000000012", false, 12, 0, Case::never},
        {"3|9", false, 3, 0, Case::whenFirst},
    };
    for (const Case& c : cases) {
        // Usual items of nine characters around it, so that it stands on every place of a
        // block of 64 characters; the odd item first, in the middle and last.
        for (int at = 0; at < 72; ++at) {
            std::string line;
            std::vector<int> distances;
            std::vector<int> intensities;
            for (int i = 0; i < 72; ++i) {
                if (i > 0) {
                    line += ';';
                }
                if (i == at) {
                    line += c.item;
                    distances.push_back(c.distance);
                    intensities.push_back(c.intensity);
                    continue;
                }
                const int distance = 1000 + (i * 7919) % 9000;
                const int intensity = 100 + (i * 104729) % 900;
                line += std::to_string(distance);
                distances.push_back(distance);
                if (c.withIntensity) {
                    line += '|' + std::to_string(intensity);
                    intensities.push_back(intensity);
                }
            }
            SCOPED_TRACE(std::string("item \"") + c.item + "\" at " + std::to_string(at));
            const int lastStep = static_cast<int>(distances.size()) - 1;
            Body body(StepInfo{0, lastStep, lastStep / 2, lastStep + 1}, false, 1);
            std::vector<int> readDistances;
            std::vector<int> readIntensities;
            // An array of its own: a read past the line's end is caught.
            const std::vector<char> characters(line.begin(), line.end());
            const std::string_view text(characters.data(), characters.size());
            if (c.refused == (at == 0 ? Case::whenFirst : Case::whenLater)) {
                EXPECT_THROW(body._parseScanData(text, readDistances, readIntensities), IndexOutOfRangeError);
                continue;
            }
            body._parseScanData(text, readDistances, readIntensities);
            EXPECT_EQ(readDistances, distances);
            if (c.refused == Case::whenLater) {
                // First, the item sets the line's form: the intensities of the later items
                // are extra fields, passed over.
                EXPECT_EQ(readIntensities, std::vector<int>{});
                continue;
            }
            EXPECT_EQ(readIntensities, c.withIntensity ? intensities : std::vector<int>{});
        }
    }
}

TEST(QlxParser, ABadLogTimeOrScanRaisesAndTheNextLinesAreReadNormally) {
    QlxParser parser;
    feed(parser, kHeader);
    parser.add("[timestamp]");
    parser.add("7000");
    parser.add("[logtime]");
    try {
        parser.add("2024-13-01 09:03:07.000");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The text could not convert into DateTime format.");
    }
    parser.add("[logtime]");
    parser.add("2024-05-01 09:03:07.500");
    parser.add("[scan]");
    EXPECT_THROW(parser.add("1|1;2;3|3"), IndexOutOfRangeError);
    // The failed value line is used up: the next tag is a tag, not a scan value.
    feed(parser, "[scan]\r\n1|1;2|2;3|3;4|4\r\n[areaNumber]\r\n6\r\n[detection]\r\n0\r\n");
    parser.finish();
    const auto records = drain(parser);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].measurementData.timestamp, 7000);
    EXPECT_EQ(records[0].measurementData.areaNumber, 6);
    EXPECT_EQ(records[0].logTime.millisecond, 500);
    EXPECT_EQ(values(records[0].measurementData.range), (std::vector<int>{1, 2, 3, 4}));
}

TEST(QlxScanData, PadsWithZerosBeforeTheFirstAndAfterTheLastStep) {
    struct Case {
        StepInfo steps;
        int grouping;
        std::string_view line;
        std::size_t leading;
        std::size_t items;
        std::size_t trailing;
    };
    const std::vector<Case> cases = {
        {{0, 2160, 1080, 2880}, 1, "1;2;3", 0, 3, 0},
        {{44, 725, 384, 1024}, 1, "1;2;3", 44, 3, 43},
        {{44, 725, 384, 1024}, 2, "1|1;2|2", 22, 2, 21},
        {{3, 10, 6, 24}, 1, "", 3, 1, 2},
        // A grouping below 1 is read as 1; it must never stall the padding.
        {{3, 10, 6, 24}, 0, "5", 3, 1, 2},
        {{3, 10, 6, 24}, -4, "5", 3, 1, 2},
        // Absurd step numbers are capped, not followed.
        {{2000000000, 0, 2000000000, 1}, 1, "5", Body::kMaxPaddingSteps, 1,
         Body::kMaxPaddingSteps},
        {{-50, -2000000000, -2000000000, 1}, 1, "5", 0, 1, 0},
    };
    for (const auto& c : cases) {
        Body body(c.steps, false, c.grouping);
        std::vector<int> distances;
        std::vector<int> intensities;
        body._parseScanData(c.line, distances, intensities);
        ASSERT_EQ(distances.size(), c.leading + c.items + c.trailing) << c.line;
        for (std::size_t i = 0; i < c.leading; ++i) {
            ASSERT_EQ(distances[i], 0);
        }
        if (c.line.find('|') != std::string_view::npos) {
            EXPECT_EQ(intensities.size(), distances.size());
            EXPECT_EQ(intensities[c.leading], 1);
        } else {
            EXPECT_TRUE(intensities.empty());
        }
    }
}

TEST(QlxParser, ScansLongerOrShorterThanTheHeaderPromisesAreReadWholeWithOrWithoutASupply) {
    // The header promises four steps; the room made for a scan follows the header and
    // the scan before, so each of these sizes the arrays differently.
    const std::vector<std::string> scans = {
        "10|5;11|6;12|7;13|8",
        "1;2;3;4;5;6;7;8;9",
        "7|1;8|2",
        "1|1;2|2;3|3;4|4;5|5;6|6;7|7;8|8;9|9;10|10;11|11",
        "4;3;2;1",
    };
    std::string text = kHeader;
    for (std::size_t i = 0; i < scans.size(); ++i) {
        text += qlxParserRecord(static_cast<int>(1000 + i), scans[i], 1, 0);
    }
    const auto parse = [&text](ScanStorageSupply* supply) {
        QlxParser parser;
        parser.setStorage(supply);
        feed(parser, text);
        parser.finish();
        return drain(parser);
    };
    ScanStorageSupply supply({}, 4096, 1, 1);
    for (ScanStorageSupply* storage : {static_cast<ScanStorageSupply*>(nullptr), &supply}) {
        const auto records = parse(storage);
        ASSERT_EQ(records.size(), scans.size());
        for (std::size_t i = 0; i < scans.size(); ++i) {
            std::vector<int> distances;
            std::vector<int> intensities;
            std::size_t start = 0;
            while (start <= scans[i].size()) {
                std::size_t stop = scans[i].find(';', start);
                if (stop == std::string::npos) stop = scans[i].size();
                const std::string item = scans[i].substr(start, stop - start);
                const std::size_t bar = item.find('|');
                distances.push_back(std::stoi(item.substr(0, bar)));
                if (bar != std::string::npos) intensities.push_back(std::stoi(item.substr(bar + 1)));
                start = stop + 1;
            }
            // Front step 1 and last step 3: no padding on either side.
            EXPECT_EQ(values(records[i].measurementData.range), distances) << scans[i];
            EXPECT_EQ(values(records[i].measurementData.intensity), intensities) << scans[i];
        }
    }
}

TEST(QlxParser, LineEndsAreRemovedAndGeometryComesFromTheHeader) {
    QlxParser parser;
    feed(parser, "[startStep]\r\n2\r\n[endStep]\r\n5\r\n[frontStep]\r\n3\r\n[grouping]\r\n1\r\n");
    parser.add("[timestamp]\r\n");
    parser.add("\r\n1\r\n");
    parser.add("[logtime]\n");
    parser.add("2024-05-01 09:03:07.000\r");
    parser.add("[scan]");
    parser.add("7;8;9;10");
    feed(parser, "[areaNumber]\n1\r\n[detection]\r\n0");
    parser.finish();
    const auto records = drain(parser);
    ASSERT_EQ(records.size(), 1u);
    // Two zeros before step 2, one after step 5 up to 2 x 3.
    EXPECT_EQ(values(records[0].measurementData.range), (std::vector<int>{0, 0, 7, 8, 9, 10, 0}));
}

TEST(QlxRecords, DiffTimeIsTheNextTimestampMinusThisOneOrTheFallback) {
    std::vector<LogRecord> records(3);
    records[0].measurementData.timestamp = 100;
    records[1].measurementData.timestamp = 125;
    records[2].measurementData.timestamp = 120;
    EXPECT_EQ(LogRecordListExtension::getDiffTime(records, 25, 0), 25);
    EXPECT_EQ(LogRecordListExtension::getDiffTime(records, 25, 1), -5);
    EXPECT_EQ(LogRecordListExtension::getDiffTime(records, 40, 2), 40);
    EXPECT_EQ(LogRecordListExtension::getDiffTime(records, 40, -1), 40);
    EXPECT_EQ(LogRecordListExtension::getDiffTime({}, 40, 0), 40);
}

TEST(QlxRecords, RoomForTheWholeLogIsMadeOnceAndTheRecordsThenStayInPlace) {
    // 100 records in the first 2 MiB of an 800 MiB log: 40,000 expected, 50,000 made room for.
    QlxContents contents;
    for (int i = 0; i < 100; ++i) contents.addRecord({});
    contents.expectRecords(std::uint64_t{2} << 20, std::uint64_t{800} << 20);
    ASSERT_EQ(contents.recordCapacity(), 50000u);
    const LogRecord* const first = contents.records().data();
    for (int i = 100; i < 50000; ++i) {
        contents.addRecord({});
        // Judged again as the parse goes on, at the same density: nothing moves.
        if (i % 1000 == 0) contents.expectRecords((std::uint64_t{2} << 20) / 100 * (i + 1), std::uint64_t{800} << 20);
    }
    EXPECT_EQ(contents.records().data(), first);
    EXPECT_EQ(contents.records().size(), 50000u);
}

TEST(QlxRecords, NoRoomIsMadeWithoutEnoughToJudgeFromOrBeyondWhatTheFileCanHold) {
    struct Case {
        const char* what;
        int records;
        std::uint64_t parsed;
        std::uint64_t file;
        std::size_t atMost;  // the capacity afterwards is at most this
    };
    const std::uint64_t mib = std::uint64_t{1} << 20;
    const Case cases[] = {
        {"no records yet", 0, 4 * mib, 400 * mib, 0},
        {"less than judged", 100, QlxContents::kJudgedBytes - 1, 400 * mib, 128},
        {"the whole file parsed", 100, 4 * mib, 4 * mib, 128},
        {"more parsed than the file holds", 100, 8 * mib, 4 * mib, 128},
        {"records denser than any file holds", 100000, mib, 4 * mib,
         static_cast<std::size_t>(4 * mib / QlxContents::kMinRecordBytes)},
        {"a file far larger than its records", 1000, 2 * mib, ~std::uint64_t{0}, QlxContents::kMostExpectedRecords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QlxContents contents;
        for (int i = 0; i < c.records; ++i) contents.addRecord({});
        const std::size_t before = contents.recordCapacity();
        contents.expectRecords(c.parsed, c.file);
        EXPECT_LE(contents.recordCapacity(), std::max(before, c.atMost));
        EXPECT_EQ(contents.records().size(), static_cast<std::size_t>(c.records));
    }
}
