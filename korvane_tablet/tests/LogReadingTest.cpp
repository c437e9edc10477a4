// Reading and parsing a scan log on the read and parse workers, the way the log
// player drives them, against real files served on the host channels.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QFileInfo>

#include <memory>
#include <numeric>
#include <variant>

#include "File/QlxLog/GetQlx.h"
#include "Hardware/HardwareAccessor.h"
#include "Isolate/ReadIsolate.h"
#include "Messenger.h"
#include "Page/Logger/ParseIsolateWrapper.h"
#include "Page/Logger/ReadIsolateWrapper.h"
#include "support/DialogAnswers.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

QString record(std::int64_t stamp, const char* logTime = nullptr) {
    const std::vector<int> distances{1000, 2000, 3000};
    const std::vector<int> intensities{10, 20, 30};
    std::string text = qor::GetQlx::body(1, 0, intensities, false, 0, 0, distances, false, stamp * 1000,
                                         qor::LocalDateTime{2024, 5, 1, 9, 3, 7, 0});
    if (logTime) {
        const auto at = text.find("2024-05-01");
        text.replace(at, 23, logTime);
    }
    return QString::fromStdString(text);
}

// Scans of 2880 steps, several megabytes together: the lines cross in many batches.
// The record stamped badStamp, if any, has a log time that does not parse.
QString manyRecords(std::int64_t count, std::int64_t badStamp = 0) {
    const std::vector<int> distances(2880, 12345);
    const std::vector<int> intensities(2880, 678);
    std::string text;
    for (std::int64_t stamp = 1; stamp <= count; ++stamp) {
        std::string body = qor::GetQlx::body(1, 0, intensities, false, 0, 0, distances, false, stamp * 1000,
                                             qor::LocalDateTime{2024, 5, 1, 9, 3, 7, 0});
        if (stamp == badStamp) body.replace(body.find("2024-05-01"), 23, "yesterday at noon      ");
        text += body;
    }
    return QString::fromStdString(text);
}

const QString kHeader = QStringLiteral("[appName]\r\nKorvane Ostrel\r\n[startStep]\r\n0\r\n[endStep]\r\n2\r\n"
                                       "[frontStep]\r\n1\r\n");

struct Loaded {
    int headers = 0;
    std::vector<std::int64_t> stamps;
    std::vector<std::vector<int>> distances;
    int readErrors = 0;
    int parseErrors = 0;
    qint64 bytesRead = 0;
    bool readDone = false;
    bool parseDone = false;
};

class LogReadingTest : public testing::Test {
protected:
    QString file(const QString& name, const QString& text) {
        EXPECT_TRUE(QCoro::waitFor(hardware.write(host.path(name), text)));
        return host.path(name);
    }

    // The log player's order: make both, listen to both, read, pass each batch of lines on.
    void load(const QString& path) {
        ASSERT_TRUE(QCoro::waitFor(reader.make(path)));
        ASSERT_TRUE(QCoro::waitFor(parser.make()));
        reader.listen(
            [this](const LineBatchPtr& lines) {
                loaded.bytesRead += lines->bytes;
                parser.parse(lines);
            },
            [this] {
                loaded.readDone = true;
                parser.parse("\n\n");
            },
            [this] {
                ++loaded.readErrors;
                parser.error();
            });
        parser.listen(
            [this](const ParseIsolateWrapper::Result& result) {
                if (std::holds_alternative<qor::Header>(result)) {
                    ++loaded.headers;
                } else {
                    const qor::MeasurementData& data = std::get<qor::LogRecord>(result).measurementData;
                    loaded.stamps.push_back(data.timestamp);
                    loaded.distances.push_back(data.range.toVector());
                }
            },
            [this] { loaded.parseDone = true; }, [this] { ++loaded.parseErrors; });
        parser.onBatchParsed([this] { reader.taken(); });
        reader.asyncRead();
    }

    // A log of `records` numbered records from 1 read whole: every record in order, every
    // byte of the file, no error.
    void expectWholeLog(const QString& path, int records) {
        ASSERT_TRUE(spinUntil([&] { return loaded.parseDone; }));
        std::vector<std::int64_t> expected(static_cast<std::size_t>(records));
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(loaded.stamps, expected);
        EXPECT_EQ(loaded.bytesRead, QFileInfo(path).size());
        EXPECT_EQ(loaded.readErrors + loaded.parseErrors, 0);
    }

    engine::Messenger messenger;
    TempFolderHost host{messenger};
    HardwareAccessor hardware{&messenger};
    ReadIsolateWrapper reader{&messenger};
    ParseIsolateWrapper parser;
    Loaded loaded;
};

}  // namespace

// The log player starts both workers at once: it may go (a window closed) while either is
// still starting, and the worker that starts after it must not be handed to it.
TEST_F(LogReadingTest, AWorkerThatStartsAfterItsHolderWentIsNotKept) {
    const QString path = file("gone.qlx", kHeader + manyRecords(2));
    auto goneReader = std::make_unique<ReadIsolateWrapper>(&messenger);
    auto goneParser = std::make_unique<ParseIsolateWrapper>();
    QCoro::Task<bool> readerMade = goneReader->make(path);
    QCoro::Task<bool> parserMade = goneParser->make();
    goneReader.reset();
    goneParser.reset();
    EXPECT_FALSE(QCoro::waitFor(std::move(readerMade)));
    EXPECT_FALSE(QCoro::waitFor(std::move(parserMade)));
}

// The workers start while the user still chooses the file: the load takes them, started
// or still starting, and the reader reads the file it is given then.
TEST_F(LogReadingTest, WorkersPreparedBeforeTheFileIsChosenReadIt) {
    for (const bool waitForTheStart : {false, true}) {
        SCOPED_TRACE(waitForTheStart ? "started" : "still starting");
        loaded = {};
        const QString path = file(waitForTheStart ? "started.qlx" : "starting.qlx", kHeader + manyRecords(40));
        reader.prepare();
        parser.prepare();
        if (waitForTheStart) {
            ASSERT_TRUE(spinUntil([&] { return reader.hasPrepared() && parser.hasPrepared(); }));
        }
        load(path);
        // The prepared workers were taken, not others made beside them.
        EXPECT_FALSE(reader.hasPrepared());
        EXPECT_FALSE(parser.hasPrepared());
        expectWholeLog(path, 40);
    }
}

// A holder that goes (the window closed while the file dialog was open) leaves no worker
// behind, and a make() waiting for the prepared one ends without it.
TEST_F(LogReadingTest, PreparedWorkersOfAHolderThatWentAreNotKept) {
    const QString path = file("gone.qlx", kHeader + manyRecords(2));
    for (const bool waitForTheStart : {false, true}) {
        SCOPED_TRACE(waitForTheStart ? "started" : "still starting");
        auto goneReader = std::make_unique<ReadIsolateWrapper>(&messenger);
        auto goneParser = std::make_unique<ParseIsolateWrapper>();
        goneReader->prepare();
        goneParser->prepare();
        if (waitForTheStart) {
            ASSERT_TRUE(spinUntil([&] { return goneReader->hasPrepared() && goneParser->hasPrepared(); }));
            goneReader.reset();
            goneParser.reset();
            continue;
        }
        QCoro::Task<bool> readerMade = goneReader->make(path);
        QCoro::Task<bool> parserMade = goneParser->make();
        goneReader.reset();
        goneParser.reset();
        EXPECT_FALSE(QCoro::waitFor(std::move(readerMade)));
        EXPECT_FALSE(QCoro::waitFor(std::move(parserMade)));
    }
    // The host's reading serves the next load as before.
    load(path);
    ASSERT_TRUE(spinUntil([&] { return loaded.parseDone; }));
    EXPECT_EQ(loaded.stamps, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(LogReadingTest, AFileArrivesAsHeadersThenEachRecordThenTheEnd) {
    const QString path = file("a.qlx", kHeader + record(1) + record(2) + record(3));
    load(path);
    ASSERT_TRUE(spinUntil([&] { return loaded.parseDone; }));
    EXPECT_TRUE(loaded.readDone);
    EXPECT_EQ(loaded.bytesRead, QFileInfo(path).size());  // every line ends in CR LF
    EXPECT_EQ(loaded.headers, 8);  // one per header line
    EXPECT_EQ(loaded.stamps, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(loaded.readErrors + loaded.parseErrors, 0);
    QCoro::waitFor(reader.close());  // the worker already went at the end: returns at once
    EXPECT_FALSE(reader.hasManager());
}

TEST_F(LogReadingTest, AFileTheHostCannotReadEndsTheStreamsWithOneErrorEach) {
    load(host.path("missing.qlx"));
    ASSERT_TRUE(spinUntil([&] { return loaded.parseErrors == 1; }));
    EXPECT_EQ(loaded.readErrors, 1);
    QCoro::waitFor(reader.close());
    EXPECT_FALSE(loaded.parseDone);
    EXPECT_TRUE(loaded.stamps.empty());
}

TEST_F(LogReadingTest, ABadRecordEndsTheResultsAtTheFirstError) {
    load(file("bad.qlx", kHeader + record(1) + record(2, "yesterday at noon      ") + record(3)));
    ASSERT_TRUE(spinUntil([&] { return loaded.parseErrors == 1; }));
    spinUntil([&] { return loaded.readDone; });
    QCoro::waitFor(reader.close());
    EXPECT_EQ(loaded.parseErrors, 1);
    EXPECT_FALSE(loaded.parseDone);
    // The record before the bad one came through; nothing after the error did.
    EXPECT_EQ(loaded.stamps, (std::vector<std::int64_t>{1}));
}

TEST_F(LogReadingTest, ALogOfManyBatchesArrivesWholeAndInOrder) {
    const QString path = file("many.qlx", kHeader + manyRecords(150));
    load(path);
    expectWholeLog(path, 150);
}

// A CR inside a line is left out wherever it stands: in a scan line read ahead on the
// helper threads, in a record's value, or in a batch's last line held for the next.
TEST_F(LogReadingTest, CrsInsideLinesAreLeftOutAsInALogWithoutThem) {
    const QString clean = kHeader + manyRecords(150);
    load(file("clean.qlx", clean));
    ASSERT_TRUE(spinUntil([&] { return loaded.parseDone; }));
    const Loaded expected = loaded;
    ASSERT_EQ(expected.stamps.size(), 150u);

    QString withCrs = clean;
    // In the middle of a number of a scan line, at the end of a scan line before its CR LF,
    // and inside a timestamp: early, in the middle and near the end of the file.
    for (const qsizetype at : {clean.size() / 7, clean.size() / 2, clean.size() - 5000}) {
        const qsizetype item = withCrs.indexOf(QStringLiteral("12345|678;"), at);
        ASSERT_GE(item, 0);
        withCrs.insert(item + 2, QLatin1Char('\r'));
    }
    const qsizetype scanEnd = withCrs.indexOf(QStringLiteral("678\r\n"), clean.size() / 3);
    ASSERT_GE(scanEnd, 0);
    withCrs.insert(scanEnd + 3, QLatin1Char('\r'));
    const qsizetype stamp = withCrs.indexOf(QStringLiteral("[timestamp]\r\n"), clean.size() / 4);
    ASSERT_GE(stamp, 0);
    withCrs.insert(stamp + 14, QLatin1Char('\r'));

    loaded = {};
    load(file("crs.qlx", withCrs));
    ASSERT_TRUE(spinUntil([&] { return loaded.parseDone; }));
    EXPECT_EQ(loaded.readErrors + loaded.parseErrors, 0);
    EXPECT_EQ(loaded.stamps, expected.stamps);
    EXPECT_TRUE(loaded.distances == expected.distances);
}

TEST_F(LogReadingTest, ABadRecordAmongManyBatchesEndsTheResultsAfterTheRecordsBeforeIt) {
    load(file("bad-many.qlx", kHeader + manyRecords(150, 100)));
    ASSERT_TRUE(spinUntil([&] { return loaded.parseErrors == 1; }));
    // The parse takes no more batches after the error, so the reader, a few batches ahead,
    // waits until it is closed.
    QCoro::waitFor(reader.close());
    EXPECT_EQ(loaded.parseErrors, 1);
    EXPECT_FALSE(loaded.parseDone);
    std::vector<std::int64_t> expected(99);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(loaded.stamps, expected);
}

TEST_F(LogReadingTest, ACancelWhileReadingIsEchoedAndEndsTheLineStream) {
    host.holdEndOfReading = true;
    load(file("long.qlx", kHeader + record(1)));
    ASSERT_TRUE(spinUntil([&] { return loaded.headers == 8; }));
    EXPECT_FALSE(loaded.readDone);
    QCoro::waitFor(reader.close());
    EXPECT_TRUE(loaded.readDone);  // onDone of the line stream
    EXPECT_FALSE(reader.hasManager());
}

TEST_F(LogReadingTest, TheReaderRunsOnlyAFewBatchesAheadOfWhatIsTaken) {
    ASSERT_TRUE(QCoro::waitFor(reader.make(file("many.qlx", kHeader + manyRecords(150)))));
    int batches = 0;
    reader.listen([&](const LineBatchPtr&) { ++batches; }, [&] { loaded.readDone = true; },
                  [&] { ++loaded.readErrors; });
    reader.asyncRead();
    ASSERT_TRUE(spinUntil([&] { return batches == ReadIsolate::kBatchesAhead; })) << batches;
    // Nothing taken: nothing more comes, though most of the file is still unread.
    spinUntil([&] { return batches > ReadIsolate::kBatchesAhead; }, 300);
    EXPECT_EQ(batches, ReadIsolate::kBatchesAhead);
    EXPECT_FALSE(loaded.readDone);
    // Each batch taken lets one more through, up to the end.
    int taken = 0;
    ASSERT_TRUE(spinUntil([&] {
        for (; taken < batches; ++taken) reader.taken();
        return loaded.readDone;
    }));
    EXPECT_GT(batches, ReadIsolate::kBatchesAhead);
    EXPECT_EQ(loaded.readErrors, 0);
}
