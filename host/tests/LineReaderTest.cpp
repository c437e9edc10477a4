#include <gtest/gtest.h>

#include <mutex>

#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Codec/StandardCodec.h"
#include "Codec/TextBlockLines.h"
#include "LineReader.h"
#include "TextBlockReader.h"
#include "TextModeReader.h"

using engine::CodecValue;
using engine::StandardCodec;
using host::LineReader;
using namespace std::chrono_literals;

namespace {

std::string writeFile(const QTemporaryDir& dir, const std::string& name, const std::string& contents) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

// Takes lines until the end marker arrived.
std::vector<std::string> drain(LineReader& reader) {
    std::vector<std::string> all;
    for (int i = 0; i < 5000; ++i) {
        for (auto& line : reader.takeLines()) all.push_back(std::move(line));
        if (!all.empty() && all.back() == LineReader::kEndMarker) return all;
        std::this_thread::sleep_for(1ms);
    }
    return all;
}

// The peak resident memory of the process so far, in bytes.
long peakBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// A file and the lines a reading of it gives, end marker included.
struct ReadCase {
    const char* name;
    std::string contents;
    std::vector<std::string> expected;
};

}  // namespace

TEST(LineReader, YieldsTheLinesThenTheEndMarker) {
    QTemporaryDir dir;
    const ReadCase cases[] = {
        {"three lines", "a\nb\nc\n", {"a", "b", "c", "\n\n"}},
        {"crlf and no final line end", "a\r\nb\r\nlast", {"a", "b", "last", "\n\n"}},
        {"empty lines stay lines", "\n\nx\n", {"", "", "x", "\n\n"}},
        {"empty file", "", {"\n\n"}},
        {"a lone cr stays, also at the very end", "a\rb\r\nc\r", {"a\rb", "c\r", "\n\n"}},
        {"cr lf split between two reads",
         std::string(host::TextModeReader::kFirstChunkBytes - 1, 'x') + "\r\nend",
         {std::string(host::TextModeReader::kFirstChunkBytes - 1, 'x'), "end", "\n\n"}},
        {"a line over several reads",
         std::string(2 * host::TextModeReader::kChunkBytes + 5, 'y') + "\nz\n",
         {std::string(2 * host::TextModeReader::kChunkBytes + 5, 'y'), "z", "\n\n"}},
    };
    for (const auto& c : cases) {
        LineReader reader;
        reader.start(writeFile(dir, c.name, c.contents));
        EXPECT_EQ(drain(reader), c.expected) << c.name;
    }
}

TEST(LineReader, MissingFileGivesOnlyTheEndMarkerAndALine) {
    LineReader reader;
    testing::internal::CaptureStdout();
    reader.start("/nonexistent/file.qlx");
    const auto lines = drain(reader);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(lines, std::vector<std::string>{"\n\n"});
    EXPECT_EQ(out, "Could not read from /nonexistent/file.qlx\n");
}

TEST(LineReader, StopEndsTheReadingAndKeepsWhatWasRead) {
    QTemporaryDir dir;
    std::string contents;
    for (int i = 0; i < 3000; ++i) contents += std::to_string(i) + "\n";
    const std::string path = writeFile(dir, "big", contents);

    // Every pause lasts until stop: the worker is held at the threshold.
    std::atomic<int> pauses{0};
    LineReader reader(100ms, 10, [&](std::chrono::milliseconds) { ++pauses; std::this_thread::sleep_for(5ms); });
    reader.start(path);
    while (pauses.load() == 0) std::this_thread::sleep_for(1ms);
    reader.stop();
    auto lines = reader.takeLines();
    ASSERT_GE(lines.size(), 11u);
    EXPECT_LT(lines.size(), 3001u);
    EXPECT_EQ(lines.back(), LineReader::kEndMarker);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i], std::to_string(i));
    EXPECT_TRUE(reader.takeLines().empty());
}

TEST(LineReader, ANewReadingDropsTheOldOneAndStartsFromTheBeginning) {
    QTemporaryDir dir;
    std::string first;
    for (int i = 0; i < 5000; ++i) first += "old\n";
    LineReader reader(1ms, 1, [](std::chrono::milliseconds) { std::this_thread::sleep_for(1ms); });
    reader.start(writeFile(dir, "first", first));
    reader.start(writeFile(dir, "second", "n1\nn2\n"));
    EXPECT_EQ(drain(reader), (std::vector<std::string>{"n1", "n2", "\n\n"}));
}

TEST(LineReader, PausesAfterEachLineOnceTheThresholdIsReached) {
    QTemporaryDir dir;
    std::string contents;
    for (int i = 0; i < 2500; ++i) contents += "line\n";
    std::vector<std::chrono::milliseconds> pauses;
    std::mutex lock;
    {
        LineReader reader(100ms, 1000, [&](std::chrono::milliseconds d) {
            std::lock_guard guard(lock);
            pauses.push_back(d);
        });
        reader.start(writeFile(dir, "lines", contents));
        // Nothing is taken while the worker reads: wait for its pauses to stop growing.
        std::size_t seen = 0;
        for (int quiet = 0; quiet < 50;) {
            std::this_thread::sleep_for(2ms);
            std::lock_guard guard(lock);
            quiet = pauses.size() == seen ? quiet + 1 : 0;
            seen = pauses.size();
        }
        const auto lines = reader.takeLines();
        ASSERT_EQ(lines.size(), 2501u);
        EXPECT_EQ(lines.back(), LineReader::kEndMarker);
    }
    // Buffer lengths 1000 to 2500 and the end marker at 2501: one pause each.
    EXPECT_EQ(pauses.size(), 1502u);
    EXPECT_EQ(pauses.front(), 100ms);
}

TEST(LineReader, APauseEndsOnceTheLinesAreTakenOrTheReadingStops) {
    QTemporaryDir dir;
    std::vector<std::string> fileLines;
    std::string contents;
    for (int i = 0; i < 200; ++i) {
        fileLines.push_back(std::to_string(i));
        contents += fileLines.back() + "\n";
    }
    const std::string path = writeFile(dir, "lines", contents);
    std::vector<std::string> expected = fileLines;
    expected.push_back(LineReader::kEndMarker);

    // Pauses of an hour: the whole file only comes through when taking the lines ends them.
    {
        LineReader reader(std::chrono::hours(1), 10);
        reader.start(path);
        EXPECT_EQ(drain(reader), expected);
    }
    // Nothing taken: the worker is held at the threshold until the stop ends its pause.
    LineReader reader(std::chrono::hours(1), 10);
    reader.start(path);
    std::this_thread::sleep_for(20ms);
    reader.stop();
    const auto lines = reader.takeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), expected.size());
    EXPECT_EQ(lines.back(), LineReader::kEndMarker);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i], fileLines[i]);
}

TEST(LineReader, HandsOverTheLinesInBatchesCappedByCharacters) {
    QTemporaryDir dir;
    const std::vector<std::string> fileLines = {std::string(100, 'a'), std::string(100, 'b'), std::string(100, 'c'),
                                                std::string(1000, 'd'), std::string(60, 'e'), "",
                                                std::string(190, 'f'), std::string(61, 'g')};
    std::string contents;
    for (const auto& line : fileLines) contents += line + "\n";

    // Threshold 1: every added line pauses once, so the pauses tell when the end marker is in.
    std::atomic<int> pauses{0};
    LineReader reader(1ms, 1, [&](std::chrono::milliseconds) { ++pauses; }, 250);
    reader.start(writeFile(dir, "batches", contents));
    while (pauses.load() < static_cast<int>(fileLines.size()) + 1) std::this_thread::sleep_for(1ms);
    reader.stop();

    std::vector<std::vector<std::size_t>> batches;
    std::vector<std::string> all;
    for (auto batch = reader.takeLines(); !batch.empty(); batch = reader.takeLines()) {
        batches.emplace_back();
        for (auto& line : batch) {
            batches.back().push_back(line.size());
            all.push_back(std::move(line));
        }
    }
    // 100+100 fits, a third 100 would pass 250; 1000 comes alone; 60+0+190 reaches the cap exactly.
    const std::vector<std::vector<std::size_t>> expectedSizes = {{100, 100}, {100}, {1000}, {60, 0, 190}, {61, 2}};
    EXPECT_EQ(batches, expectedSizes);
    std::vector<std::string> expected = fileLines;
    expected.push_back(LineReader::kEndMarker);
    EXPECT_EQ(all, expected);
}

TEST(LineReader, DefaultBatchStaysNearTheCapForLargeFiles) {
    QTemporaryDir dir;
    const std::string line(30000, 'x');
    std::string contents;
    for (int i = 0; i < 40; ++i) contents += std::to_string(i) + line + "\n";
    LineReader reader;
    reader.start(writeFile(dir, "large", contents));
    std::vector<std::string> all;
    for (int i = 0; i < 5000 && (all.empty() || all.back() != LineReader::kEndMarker); ++i) {
        auto batch = reader.takeLines();
        std::size_t bytes = 0;
        for (const auto& l : batch) bytes += l.size();
        EXPECT_TRUE(batch.size() <= 1 || bytes <= LineReader::kDefaultBatchBytes);
        for (auto& l : batch) all.push_back(std::move(l));
        if (batch.empty()) std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(all.size(), 41u);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(all[i], std::to_string(i) + line);
}

TEST(LineReader, EncodedBatchesAreRepliesOfTheLinesInOrder) {
    QTemporaryDir dir;
    const ReadCase cases[] = {
        {"empty file", "", {"\n\n"}},
        {"short lines", "a\nbb\n\nccc\r\n", {"a", "bb", "", "ccc", "\n\n"}},
        {"a line longer than a batch",
         "x\n" + std::string(300, 'L') + "\ny\n",
         {"x", std::string(300, 'L'), "y", "\n\n"}},
        {"many lines", std::string(2000, 'q') + "\n" + std::string(5000, '\n'),
         [] {
             std::vector<std::string> lines{std::string(2000, 'q')};
             lines.resize(5001);
             lines.push_back("\n\n");
             return lines;
         }()},
    };
    for (const auto& c : cases) {
        // Batches of 16 characters: most lines close a batch.
        LineReader reader(1ms, 1000, {}, 16);
        reader.start(writeFile(dir, c.name, c.contents));
        std::vector<std::string> all;
        for (int i = 0; i < 20000 && (all.empty() || all.back() != LineReader::kEndMarker); ++i) {
            const QByteArray reply = reader.takeEncodedLines(1);
            const auto value = StandardCodec::decode(
                {reinterpret_cast<const std::uint8_t*>(reply.constData()), static_cast<std::size_t>(reply.size())});
            ASSERT_TRUE(value && value->isList() && value->asList().size() == 1) << c.name;
            const auto& batch = value->asList()[0].asList();
            std::size_t bytes = 0;
            for (const auto& line : batch) {
                all.push_back(line.asString());
                bytes += line.asString().size();
            }
            EXPECT_TRUE(batch.size() <= 1 || bytes <= 16) << c.name;
            if (batch.empty()) std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(all, c.expected) << c.name;
    }
}

TEST(LineReader, NothingWaitingIsAnEmptyList) {
    LineReader reader;
    const QByteArray reply = reader.takeEncodedLines(1);
    EXPECT_EQ(std::vector<std::uint8_t>(reply.begin(), reply.end()),
              StandardCodec::encode(CodecValue(CodecValue::List{CodecValue::List{}})));
    EXPECT_TRUE(reader.takeLines().empty());
}

// A scan log whose header is followed by hundreds of megabytes without a line end
// (made sparse, so it takes no disk): the reading ends at the overlong line with the
// error marker, having held no more than a few megabytes.
TEST(LineReader, ALineLongerThanAnyFileLineEndsTheReadingWithTheErrorMarker) {
    QTemporaryDir dir;
    const std::string path = writeFile(dir, "endless.qlx", "[model]\r\nKRX-62TBN\r\n[scan]\r\n");
    ASSERT_EQ(truncate(path.c_str(), 256L << 20), 0);
    const long peakBefore = peakBytes();
    const auto started = std::chrono::steady_clock::now();
    LineReader reader;
    reader.start(path);
    const auto lines = drain(reader);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(lines, (std::vector<std::string>{"[model]", "KRX-62TBN", "[scan]", "\n", "\n\n"}));
    EXPECT_LT(peakBytes() - peakBefore, 64L << 20);

    // The longest line a file may hold is still read whole.
    std::string longest(host::TextModeReader::kMaxLineBytes, '7');
    reader.start(writeFile(dir, "longest.qlx", "a\n" + longest + "\nb\n"));
    EXPECT_EQ(drain(reader), (std::vector<std::string>{"a", longest, "b", "\n\n"}));
}

// A batch the consumer still holds keeps its lines, however far the reading goes on and
// whatever becomes of the batches it lets go.
TEST(LineReader, BatchesStillHeldKeepTheirLinesWhileOthersAreLetGo) {
    QTemporaryDir dir;
    std::string contents;
    std::vector<std::string> fileLines;
    for (int i = 0; i < 3000; ++i) {
        fileLines.push_back(std::to_string(i) + std::string(static_cast<std::size_t>(20 + i % 50), 'a' + i % 26));
        contents += fileLines.back() + "\n";
    }
    const auto decode = [](const QByteArray& reply) {
        std::vector<std::string> lines;
        const auto value = StandardCodec::decode(
            {reinterpret_cast<const std::uint8_t*>(reply.constData()), static_cast<std::size_t>(reply.size())});
        if (value && value->isList() && value->asList().size() == 1) {
            for (const auto& line : value->asList()[0].asList()) lines.push_back(line.asString());
        }
        return lines;
    };
    // Batches of about 300 characters: a few lines each, hundreds of batches.
    LineReader reader(1ms, 1000, {}, 300);
    reader.start(writeFile(dir, "held", contents));
    std::vector<std::pair<QByteArray, std::vector<std::string>>> held;
    std::vector<std::string> all;
    for (int i = 0; i < 20000 && (all.empty() || all.back() != LineReader::kEndMarker); ++i) {
        QByteArray reply = reader.takeEncodedLines(1);
        std::vector<std::string> lines = decode(reply);
        if (lines.empty()) std::this_thread::sleep_for(1ms);
        all.insert(all.end(), lines.begin(), lines.end());
        // Every third batch is held to the end; the others are let go at once.
        if (i % 3 == 0 && !lines.empty()) held.emplace_back(std::move(reply), std::move(lines));
    }
    std::vector<std::string> expected = fileLines;
    expected.push_back(LineReader::kEndMarker);
    EXPECT_EQ(all, expected);
    ASSERT_GT(held.size(), 10u);
    for (const auto& [reply, lines] : held) EXPECT_EQ(decode(reply), lines);
}

namespace {

// A reply of the block reader: its text and the markers after it.
struct TextReply {
    bool any = false;
    std::string text;
    std::vector<std::string> markers;
};

TextReply decodeText(const QByteArray& reply) {
    TextReply decoded;
    const auto value = StandardCodec::decode(
        {reinterpret_cast<const std::uint8_t*>(reply.constData()), static_cast<std::size_t>(reply.size())});
    EXPECT_TRUE(value && value->isList() && value->asList().size() == 1);
    if (!value || !value->isList() || value->asList().size() != 1) return decoded;
    const auto& list = value->asList()[0].asList();
    if (list.empty()) return decoded;
    decoded.any = true;
    decoded.text = list[0].asString();
    for (std::size_t k = 1; k < list.size(); ++k) decoded.markers.push_back(list[k].asString());
    return decoded;
}

// Takes blocks until the end marker came. `whole`: the texts in order; `lines`: the lines
// the taker cuts from them, then the markers. Every block but one with the end marker
// ends with a line feed: no line is cut between two blocks.
struct TextReading {
    std::string whole;
    std::vector<std::string> lines;
    int blocks = 0;
    bool eachEndsWithALine = true;
    // appendTextLines said of every block whether one of its lines holds a CR.
    bool crToldRight = true;
};

TextReading drainText(host::TextBlockReader& reader) {
    TextReading reading;
    for (int i = 0; i < 100000; ++i) {
        const TextReply reply = decodeText(reader.takeEncodedText());
        if (!reply.any) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        ++reading.blocks;
        const bool last = !reply.markers.empty() && reply.markers.back() == host::TextBlockReader::kEndMarker;
        if (!last && (reply.text.empty() || reply.text.back() != '\n')) reading.eachEndsWithALine = false;
        reading.whole += reply.text;
        std::vector<std::string_view> views;
        const bool withoutCr = engine::appendTextLines(reply.text, views);
        const bool holdsCr = std::any_of(views.begin(), views.end(),
                                         [](std::string_view view) { return view.find('\r') != view.npos; });
        if (withoutCr == holdsCr) reading.crToldRight = false;
        for (const auto view : views) reading.lines.emplace_back(view);
        for (const auto& marker : reply.markers) reading.lines.push_back(marker);
        if (last) return reading;
    }
    ADD_FAILURE() << "the reading did not end";
    return reading;
}

}  // namespace

// Whatever the block size, the blocks are the file's bytes in order, each ending after a
// line, and the lines cut from them are those the line reader gives.
TEST(TextBlockReader, BlocksHoldWholeLinesAndGiveTheLineReadersLines) {
    QTemporaryDir dir;
    const std::string longLine(5000, 'L');
    const ReadCase cases[] = {
        {"three lines", "a\nb\nc\n", {"a", "b", "c", "\n\n"}},
        {"crlf and no final line end", "a\r\nb\r\nlast", {"a", "b", "last", "\n\n"}},
        {"empty lines stay lines", "\n\nx\n", {"", "", "x", "\n\n"}},
        {"empty file", "", {"\n\n"}},
        {"only line feeds", "\n\n", {"", "", "\n\n"}},
        {"a lone cr stays, also at the very end", "a\rb\r\nc\r", {"a\rb", "c\r", "\n\n"}},
        {"crlf ends each line", "ab\r\ncd\r\nef\r\n", {"ab", "cd", "ef", "\n\n"}},
        {"a line longer than many blocks", "x\n" + longLine + "\r\ny", {"x", longLine, "y", "\n\n"}},
        {"a long last line without a line end", "x\r\n" + longLine, {"x", longLine, "\n\n"}},
        {"crs in and around long lines", std::string(40, 'a') + "\r\r\n" + longLine + "\rb\r\n" + longLine + "\r",
         {std::string(40, 'a') + "\r", longLine + "\rb", longLine + "\r", "\n\n"}},
        // A CR LF and a lone CR that end one stretch of 64 characters and begin the next.
        {"crs at the 64th character", std::string(63, 'b') + "\r\n" + std::string(62, 'c') + "\rd\r\n",
         {std::string(63, 'b'), std::string(62, 'c') + "\rd", "\n\n"}},
    };
    // A block of one byte cuts inside every CR LF; 4 and 7 cut at and beside line ends; the
    // first block is smaller than the default.
    const std::size_t blockSizes[] = {1, 2, 4, 7, 64, host::TextBlockReader::kDefaultBlockBytes};
    for (const auto& c : cases) {
        const std::string path = writeFile(dir, c.name, c.contents);
        LineReader lineReader;
        lineReader.start(path);
        ASSERT_EQ(drain(lineReader), c.expected) << c.name;
        for (const std::size_t blockBytes : blockSizes) {
            host::TextBlockReader reader(blockBytes);
            reader.start(path);
            const TextReading reading = drainText(reader);
            EXPECT_EQ(reading.whole, c.contents) << c.name << ", blocks of " << blockBytes;
            EXPECT_EQ(reading.lines, c.expected) << c.name << ", blocks of " << blockBytes;
            EXPECT_TRUE(reading.eachEndsWithALine) << c.name << ", blocks of " << blockBytes;
            EXPECT_TRUE(reading.crToldRight) << c.name << ", blocks of " << blockBytes;
        }
    }
}

// A scan log of many megabytes: the growing blocks reach the default size, and no block
// holds more than that and the part of a line the read before left over.
TEST(TextBlockReader, ALargeFileComesInBlocksOfWholeLinesUpToTheBlockSize) {
    QTemporaryDir dir;
    std::string contents;
    std::vector<std::string> expected;
    std::size_t longest = 0;
    for (int i = 0; contents.size() < (std::size_t{20} << 20); ++i) {
        expected.push_back(std::to_string(i) + std::string(static_cast<std::size_t>(5000 + (i * 7919) % 9000), 'q'));
        contents += expected.back() + "\r\n";
        longest = std::max(longest, expected.back().size() + 2);
    }
    expected.push_back(host::TextBlockReader::kEndMarker);
    const std::string path = writeFile(dir, "large.qlx", contents);
    host::TextBlockReader reader;
    reader.start(path);
    std::size_t largest = 0;
    std::string whole;
    std::vector<std::string> lines;
    for (int i = 0; i < 100000 && (lines.empty() || lines.back() != host::TextBlockReader::kEndMarker); ++i) {
        const TextReply reply = decodeText(reader.takeEncodedText());
        if (!reply.any) std::this_thread::sleep_for(1ms);
        largest = std::max(largest, reply.text.size());
        whole += reply.text;
        std::vector<std::string_view> views;
        engine::appendTextLines(reply.text, views);
        for (const auto view : views) lines.emplace_back(view);
        for (const auto& marker : reply.markers) lines.push_back(marker);
    }
    EXPECT_TRUE(whole == contents);
    EXPECT_TRUE(lines == expected);
    EXPECT_LE(largest, host::TextBlockReader::kDefaultBlockBytes + longest);
    EXPECT_GT(largest, host::TextBlockReader::kDefaultBlockBytes / 2);
}

TEST(TextBlockReader, ALineLongerThanAnyFileLineEndsTheReadingWithTheErrorMarker) {
    QTemporaryDir dir;
    // Hundreds of megabytes without a line end after the header (sparse: no disk taken).
    const std::string endless = writeFile(dir, "endless.qlx", "[model]\r\nKRX-62TBN\r\n[scan]\r\n");
    ASSERT_EQ(truncate(endless.c_str(), 256L << 20), 0);
    const long peakBefore = peakBytes();
    {
        host::TextBlockReader reader;
        reader.start(endless);
        EXPECT_EQ(drainText(reader).lines,
                  (std::vector<std::string>{"[model]", "KRX-62TBN", "[scan]", "\n", "\n\n"}));
    }
    EXPECT_LT(peakBytes() - peakBefore, 64L << 20);

    // The longest line a file may hold is read whole, one byte more is too long, whether
    // the line ends with a line feed, a CR LF or the file; the CR counts as the line's.
    const std::size_t longest = host::TextModeReader::kMaxLineBytes;
    const struct {
        std::string contents;
        std::vector<std::string> expected;
    } cases[] = {
        {"a\n" + std::string(longest, '7') + "\nb\n", {"a", std::string(longest, '7'), "b", "\n\n"}},
        {"a\n" + std::string(longest, '7'), {"a", std::string(longest, '7'), "\n\n"}},
        {"a\n" + std::string(longest + 1, '7') + "\nb\n", {"a", "\n", "\n\n"}},
        {"a\n" + std::string(longest + 1, '7'), {"a", "\n", "\n\n"}},
        {"a\n" + std::string(longest, '7') + "\r\nb\n", {"a", "\n", "\n\n"}},
    };
    for (const std::size_t blockBytes : {std::size_t{1} << 20, host::TextBlockReader::kDefaultBlockBytes}) {
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            const std::string path = writeFile(dir, "longest" + std::to_string(k), cases[k].contents);
            LineReader lineReader;
            lineReader.start(path);
            ASSERT_EQ(drain(lineReader), cases[k].expected) << k;
            host::TextBlockReader reader(blockBytes);
            reader.start(path);
            EXPECT_TRUE(drainText(reader).lines == cases[k].expected) << k << ", blocks of " << blockBytes;
        }
    }
}

// Nothing taken: the worker stops reading once kMaxWaitingBytes wait; a stop ends its wait,
// and what it read stays, whole lines, with the end marker after them.
TEST(TextBlockReader, WaitsForTheTakerAndAStopKeepsWhatWasRead) {
    QTemporaryDir dir;
    std::string contents;
    for (int i = 0; contents.size() < (std::size_t{48} << 20); ++i) contents += std::to_string(i) + std::string(3000, 'w') + "\n";
    const std::string path = writeFile(dir, "unread.qlx", contents);
    host::TextBlockReader reader(std::size_t{1} << 20);
    reader.start(path);
    // The first block is there: the reading runs.
    TextReply first;
    for (int i = 0; i < 20000 && !first.any; ++i) {
        first = decodeText(reader.takeEncodedText());
        if (!first.any) std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(first.any);
    std::this_thread::sleep_for(50ms);
    reader.stop();
    const TextReading rest = drainText(reader);
    const std::string read = first.text + rest.whole;
    EXPECT_EQ(rest.lines.back(), host::TextBlockReader::kEndMarker);
    EXPECT_TRUE(rest.eachEndsWithALine);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.back(), '\n');
    EXPECT_TRUE(contents.compare(0, read.size(), read) == 0);
    // At most the waiting bound and the block the worker held back.
    EXPECT_LE(read.size(), first.text.size() + host::TextBlockReader::kMaxWaitingBytes + (std::size_t{2} << 20));
}

TEST(TextBlockReader, MissingFileNothingWaitingAndANewReading) {
    host::TextBlockReader reader;
    EXPECT_FALSE(decodeText(reader.takeEncodedText()).any);

    testing::internal::CaptureStdout();
    reader.start("/nonexistent/file.qlx");
    const TextReading missing = drainText(reader);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not read from /nonexistent/file.qlx\n");
    EXPECT_EQ(missing.lines, std::vector<std::string>{"\n\n"});
    EXPECT_EQ(missing.blocks, 1);

    QTemporaryDir dir;
    std::string first;
    for (int i = 0; i < 200000; ++i) first += "old\n";
    reader.start(writeFile(dir, "first", first));
    reader.start(writeFile(dir, "second", "n1\nn2\n"));
    EXPECT_EQ(drainText(reader).lines, (std::vector<std::string>{"n1", "n2", "\n\n"}));
}
