#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "File/QlxLog/Body.h"
#include "File/QlxLog/QlxParser.h"
#include "File/QlxLog/ScanReadAhead.h"
#include "File/QlxLog/ScanStorageSupply.h"

using namespace qor;

namespace {

const char* kReadAheadHeader =
    "[model]\r\nUAM-01\r\n"
    "[startStep]\r\n2\r\n[endStep]\r\n601\r\n[frontStep]\r\n300\r\n[totalSteps]\r\n720\r\n"
    "[auxiliaryOutputs]\r\n\r\n";

std::string scanText(std::mt19937& random, int items, bool intensities) {
    std::string text;
    for (int i = 0; i < items; ++i) {
        if (i > 0) text += ';';
        text += std::to_string(random() % 60000);
        if (intensities) text += '|' + std::to_string(random() % 9000);
    }
    return text;
}

// Records of every kind the reader meets: long scans with and without intensities,
// short ones, a scan whose items lose their intensity halfway (an error), a long value
// that is not a scan, a scan line holding a stray CR, a scan tag followed by a tag.
std::string readAheadLog(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string text = kReadAheadHeader;
    for (int r = 0; r < 60; ++r) {
        text.append("[timestamp]\r\n").append(std::to_string(1000 + 25 * r)).append("\r\n");
        text += "[logtime]\r\n2024-05-01 09:03:07.045\r\n";
        text += "[scan]\r\n";
        switch (random() % 7) {
            case 0: text += scanText(random, 3, true); break;
            case 1: text += scanText(random, 300, true) + ";17;18"; break;
            case 2: text += scanText(random, 200, true) + "\r" + scanText(random, 200, true); break;
            case 3: text += "[detection]"; break;
            default: text += scanText(random, 400 + static_cast<int>(random() % 400), random() % 2 == 0); break;
        }
        text += "\r\n[areaNumber]\r\n" + std::to_string(random() % 16) + "\r\n";
        text += "[detection]\r\n" + (random() % 5 == 0 ? std::string(300, '7') : std::to_string(random() % 4)) +
                "\r\n";
        if (random() % 3 == 0) text += "[auxiliary]\r\n2\r\n";
    }
    return text;
}

std::vector<std::string_view> scanReadAheadLinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

struct Outcome {
    std::vector<LogRecord> records;
    // Index of each line the parser rejected, with what it raised.
    std::vector<std::pair<std::size_t, std::string>> errors;
};

void addLine(QlxParser& parser, std::string_view line, std::size_t index, Outcome& outcome) {
    try {
        parser.add(line);
    } catch (const std::exception& error) {
        outcome.errors.emplace_back(index, error.what());
    }
    while (auto record = parser.removeFirstRecord()) outcome.records.push_back(std::move(*record));
}

void finish(QlxParser& parser, Outcome& outcome) {
    parser.finish();
    while (auto record = parser.removeFirstRecord()) outcome.records.push_back(std::move(*record));
}

Outcome readAlone(std::span<const std::string_view> lines) {
    QlxParser parser;
    Outcome outcome;
    for (std::size_t i = 0; i < lines.size(); ++i) addLine(parser, lines[i], i, outcome);
    finish(parser, outcome);
    return outcome;
}

// As the parse worker reads: batches of lines, the header line by line, the scans of
// each later batch read ahead first.
Outcome readAhead(std::span<const std::string_view> lines, unsigned helpers, std::uint32_t seed,
                  ScanStorageSupply* storage,
                  long long waitNanosecondsPerByte = ScanReadAhead::kWaitNanosecondsPerByte) {
    std::mt19937 random(seed);
    ScanReadAhead ahead(helpers, waitNanosecondsPerByte);
    QlxParser parser;
    parser.setStorage(storage);
    parser.setReadAhead(&ahead);
    Outcome outcome;
    std::size_t next = 0;
    while (next < lines.size()) {
        const std::size_t end = std::min(lines.size(), next + 1 + random() % 24);
        while (next < end && !parser.inRecords()) addLine(parser, lines[next], next, outcome), ++next;
        if (const Body* body = parser.body(); body && next < end) {
            ahead.read(lines.subspan(next, end - next), *body, storage);
        }
        while (next < end) addLine(parser, lines[next], next, outcome), ++next;
        ahead.clear();
    }
    finish(parser, outcome);
    return outcome;
}

// As the parse worker reads now: the scans of the next batch given to the helpers
// (readNext) while the parser goes through a batch, and made the current ones (advance)
// once it is through; the batch in which the header ends read ahead from its end on.
Outcome readOneBatchAhead(std::span<const std::string_view> lines, unsigned helpers, std::uint32_t seed,
                          ScanStorageSupply* storage, long long waitNanosecondsPerByte) {
    std::mt19937 random(seed);
    std::vector<std::pair<std::size_t, std::size_t>> batches;
    for (std::size_t begin = 0; begin < lines.size();) {
        const std::size_t end = std::min(lines.size(), begin + 1 + random() % 24);
        batches.emplace_back(begin, end);
        begin = end;
    }
    ScanReadAhead ahead(helpers, waitNanosecondsPerByte);
    QlxParser parser;
    parser.setStorage(storage);
    parser.setReadAhead(&ahead);
    Outcome outcome;
    const auto giveNext = [&](std::size_t k) {
        const Body* body = parser.body();
        if (body == nullptr || k + 1 >= batches.size()) return false;
        ahead.readNext(lines.subspan(batches[k + 1].first, batches[k + 1].second - batches[k + 1].first), *body,
                       storage);
        return true;
    };
    bool given = false;
    for (std::size_t k = 0; k < batches.size(); ++k) {
        const bool nextGiven = giveNext(k);
        std::size_t next = batches[k].first;
        const std::size_t end = batches[k].second;
        while (next < end && !parser.inRecords()) addLine(parser, lines[next], next, outcome), ++next;
        if (const Body* body = parser.body(); body && !given && next < end) {
            ahead.read(lines.subspan(next, end - next), *body, storage);
        }
        while (next < end) addLine(parser, lines[next], next, outcome), ++next;
        ahead.advance();
        given = nextGiven;
        if (!given && giveNext(k)) {
            ahead.advance();
            given = true;
        }
    }
    ahead.clear();
    finish(parser, outcome);
    return outcome;
}

void expectSame(const Outcome& expected, const Outcome& actual) {
    EXPECT_EQ(actual.errors, expected.errors);
    ASSERT_EQ(actual.records.size(), expected.records.size());
    for (std::size_t i = 0; i < expected.records.size(); ++i) {
        const MeasurementData& e = expected.records[i].measurementData;
        const MeasurementData& a = actual.records[i].measurementData;
        EXPECT_EQ(a.timestamp, e.timestamp) << i;
        EXPECT_EQ(a.areaNumber, e.areaNumber) << i;
        EXPECT_EQ(a.detection, e.detection) << i;
        EXPECT_TRUE(a.range == e.range) << i;
        EXPECT_TRUE(a.intensity == e.intensity) << i;
    }
}

}  // namespace

TEST(ScanReadAhead, RecordsAndErrorsAreTheSameAsReadingAlone) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        const std::string text = readAheadLog(seed);
        const std::vector<std::string_view> lines = scanReadAheadLinesOf(text);
        const Outcome alone = readAlone(lines);
        // The log is meant to hold every kind of record and a rejected scan.
        ASSERT_GT(alone.records.size(), 30u);
        ASSERT_FALSE(alone.errors.empty());

        ScanStorageSupply smallBlocks({}, 16 * 1024, 2, 1);
        // No wait at all: every line a helper is still reading when the parser gets there
        // is read by the body as well.
        for (const long long wait : {ScanReadAhead::kWaitNanosecondsPerByte, 0LL, ScanReadAhead::kWaitUntilRead}) {
            for (const unsigned helpers : {0u, 1u, 3u, 6u}) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << ", helpers " << helpers << ", wait " << wait);
                expectSame(alone, readAhead(lines, helpers, seed, nullptr, wait));
                expectSame(alone, readAhead(lines, helpers, seed, &smallBlocks, wait));
                expectSame(alone, readOneBatchAhead(lines, helpers, seed, nullptr, wait));
                expectSame(alone, readOneBatchAhead(lines, helpers, seed, &smallBlocks, wait));
            }
        }
    }
}

TEST(ScanReadAhead, GivesAScanOnlyForTheLineItRead) {
    const Body body({0, 599, 300, 720}, false, 1);
    std::mt19937 random(7);
    const std::string text = scanText(random, 400, false) + "\n" + std::string("1;2;3") + "\n";
    const std::string copy = text;
    const std::vector<std::string_view> lines = {std::string_view(text).substr(0, text.find('\n')),
                                                 std::string_view(text).substr(text.find('\n') + 1, 5)};
    ScanReadAhead ahead(2, ScanReadAhead::kWaitUntilRead);
    ahead.read(lines, body, nullptr);

    const ScanReadAhead::Scan* scan = ahead.find(lines[0]);
    ASSERT_NE(scan, nullptr);
    EXPECT_FALSE(scan->error);
    Body alone = body;
    std::vector<int> distances;
    std::vector<int> intensities;
    alone._parseScanData(lines[0], distances, intensities);
    EXPECT_EQ(std::vector<int>(scan->distances.begin(), scan->distances.end()), distances);
    // The same characters elsewhere, a part of the line, a short line: not read here.
    EXPECT_EQ(ahead.find(std::string_view(copy).substr(0, lines[0].size())), nullptr);
    EXPECT_EQ(ahead.find(lines[0].substr(0, lines[0].size() - 1)), nullptr);
    EXPECT_EQ(ahead.find(lines[1]), nullptr);

    ahead.clear();
    EXPECT_EQ(ahead.find(lines[0]), nullptr);
}

// The parser goes on while the helpers read: after clear() no helper may touch the lines
// any more, whether it read them, is reading them or never got to them, so the batch's
// memory can go at once (a sanitizer build catches a helper reading it afterwards).
TEST(ScanReadAhead, AfterClearNoHelperTouchesTheLines) {
    const Body body({0, 599, 300, 720}, false, 1);
    std::mt19937 random(11);
    // Waiting for the helpers: every line asked for comes from here.
    ScanReadAhead ahead(3, ScanReadAhead::kWaitUntilRead);
    for (int round = 0; round < 40; ++round) {
        auto text = std::make_unique<std::string>();
        for (int i = 0; i < 24; ++i) *text += scanText(random, 600, true) + "\n";
        std::vector<std::string_view> lines;
        for (std::size_t start = 0; start < text->size();) {
            const std::size_t end = text->find('\n', start);
            lines.push_back(std::string_view(*text).substr(start, end - start));
            start = end + 1;
        }
        ahead.read(lines, body, nullptr);
        // Now and then the parser asks for a line first: read by a helper or by itself.
        const std::size_t asked = static_cast<std::size_t>(round) % lines.size();
        if (round % 3 != 0) {
            const ScanReadAhead::Scan* scan = ahead.find(lines[asked]);
            ASSERT_NE(scan, nullptr);
            Body alone = body;
            std::vector<int> distances;
            std::vector<int> intensities;
            alone._parseScanData(lines[asked], distances, intensities);
            EXPECT_EQ(std::vector<int>(scan->distances.begin(), scan->distances.end()), distances);
            EXPECT_EQ(std::vector<int>(scan->intensities.begin(), scan->intensities.end()), intensities);
        }
        ahead.clear();
        EXPECT_EQ(ahead.find(lines[asked]), nullptr);
        text.reset();
    }
}

// The helpers read the next run while the parser asks for the current one: once a run is
// no longer current (advance) or dropped (clear), no helper may touch its lines, so its
// batch can go at once; the next run's scans are the ones found after advance, and not
// before it.
TEST(ScanReadAhead, AfterAdvanceNoHelperTouchesTheLinesOfTheRunBefore) {
    const Body body({0, 599, 300, 720}, false, 1);
    std::mt19937 random(13);
    ScanReadAhead ahead(3, ScanReadAhead::kWaitUntilRead);
    const auto makeRun = [&random](std::vector<std::string_view>& lines) {
        auto text = std::make_unique<std::string>();
        for (int i = 0; i < 16; ++i) *text += scanText(random, 500, i % 2 == 0) + "\n";
        lines.clear();
        for (std::size_t start = 0; start < text->size();) {
            const std::size_t end = text->find('\n', start);
            lines.push_back(std::string_view(*text).substr(start, end - start));
            start = end + 1;
        }
        return text;
    };
    std::vector<std::string_view> currentLines;
    std::unique_ptr<std::string> current = makeRun(currentLines);
    ahead.read(currentLines, body, nullptr);
    for (int round = 0; round < 30; ++round) {
        std::vector<std::string_view> nextLines;
        std::unique_ptr<std::string> next = makeRun(nextLines);
        ahead.readNext(nextLines, body, nullptr);
        const std::size_t asked = static_cast<std::size_t>(round) % nextLines.size();
        // Not current yet.
        EXPECT_EQ(ahead.find(nextLines[asked]), nullptr);
        if (round % 3 != 0) {
            const std::size_t earlier = static_cast<std::size_t>(round * 7) % currentLines.size();
            ASSERT_NE(ahead.find(currentLines[earlier]), nullptr);
        }
        ahead.advance();
        current.reset();
        currentLines = std::move(nextLines);
        current = std::move(next);
        const ScanReadAhead::Scan* scan = ahead.find(currentLines[asked]);
        ASSERT_NE(scan, nullptr);
        Body alone = body;
        std::vector<int> distances;
        std::vector<int> intensities;
        alone._parseScanData(currentLines[asked], distances, intensities);
        EXPECT_EQ(std::vector<int>(scan->distances.begin(), scan->distances.end()), distances);
        EXPECT_EQ(std::vector<int>(scan->intensities.begin(), scan->intensities.end()), intensities);
        if (round % 5 == 4) {
            // A next run given and then dropped with the current one.
            std::vector<std::string_view> droppedLines;
            std::unique_ptr<std::string> dropped = makeRun(droppedLines);
            ahead.readNext(droppedLines, body, nullptr);
            ahead.clear();
            dropped.reset();
            current.reset();
            current = makeRun(currentLines);
            ahead.read(currentLines, body, nullptr);
        }
    }
    ahead.clear();
}

TEST(ScanReadAhead, ScansWithValuesBeyondSixteenBitsLoadExactly) {
    // Distances and intensities that fit 16 bits and ones that do not, in the same
    // records and in records of their own: each list keeps every value it was given.
    struct Scan {
        std::vector<int> distances;
        std::vector<int> intensities;
    };
    std::vector<Scan> scans;
    for (int k = 0; k < 12; ++k) {
        Scan scan;
        for (int i = 0; i < 600; ++i) {
            switch (k % 4) {
                case 0: scan.distances.push_back(i * 109); break;               // up to 65291
                case 1: scan.distances.push_back(i == 300 ? 65536 : i * 109); break;
                case 2: scan.distances.push_back(1000000 + i * 4000 + k); break;  // up to 3.4 million
                default: scan.distances.push_back(i == 0 ? 65535 : 2147483647 - i); break;
            }
            scan.intensities.push_back(k % 3 == 0 ? 65536 + i : 65535 - i);
        }
        scans.push_back(std::move(scan));
    }
    std::string text = kReadAheadHeader;
    for (std::size_t k = 0; k < scans.size(); ++k) {
        text.append("[timestamp]\r\n").append(std::to_string(1000 + k)).append("\r\n");
        text += "[logtime]\r\n2024-05-01 09:03:07.045\r\n[scan]\r\n";
        for (std::size_t i = 0; i < scans[k].distances.size(); ++i) {
            if (i > 0) text += ';';
            text += std::to_string(scans[k].distances[i]) + '|' + std::to_string(scans[k].intensities[i]);
        }
        text += "\r\n[areaNumber]\r\n1\r\n[detection]\r\n0\r\n";
    }
    const std::vector<std::string_view> lines = scanReadAheadLinesOf(text);
    // Steps 2 to 601 with the front at 300: two zeros before the scan, none after.
    const auto padded = [](const std::vector<int>& values) {
        std::vector<int> all = {0, 0};
        all.insert(all.end(), values.begin(), values.end());
        return all;
    };

    ScanStorageSupply storage({}, 16 * 1024, 2, 1);
    for (const unsigned helpers : {0u, 2u}) {
        SCOPED_TRACE(testing::Message() << "helpers " << helpers);
        const Outcome outcome = readAhead(lines, helpers, 5, &storage);
        EXPECT_TRUE(outcome.errors.empty());
        ASSERT_EQ(outcome.records.size(), scans.size());
        for (std::size_t k = 0; k < scans.size(); ++k) {
            const MeasurementData& scan = outcome.records[k].measurementData;
            EXPECT_EQ(scan.range.toVector(), padded(scans[k].distances)) << k;
            EXPECT_EQ(scan.intensity.toVector(), padded(scans[k].intensities)) << k;
        }
        expectSame(readAlone(lines), outcome);
    }
}
