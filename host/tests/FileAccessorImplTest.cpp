/*
 * Exercises file writing, reading, path joining and size queries of FileAccessorImpl on a real
 * file system. Each test gets its own temporary folder and accessor from the fixture, so no files
 * carry over between tests. Results are checked two ways: by return value, and by reading the
 * bytes back without the accessor. Where a failure is expected, stderr is captured around the
 * calls and its text compared as well.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>

#include "FileAccessorImpl.h"
#include "Messenger.h"

using host::FileAccessorImpl;

namespace {

// Binary mode keeps "\r\n" as written, so line ends can be compared exactly. A file that cannot be
// opened gives an empty string, not an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FileAccessorImplTest : public testing::Test {
protected:
    std::string path(const char* name) const { return _dir.filePath(name).toStdString(); }
    std::string folder() const { return _dir.path().toStdString(); }

    // Members are built in this order and destroyed in reverse, so the messenger exists before the
    // accessor is given its address and outlives it.
    QTemporaryDir _dir;
    engine::Messenger _messenger;
    FileAccessorImpl _files{nullptr, &_messenger, nullptr};
};

}  // namespace

TEST_F(FileAccessorImplTest, ScanLogsAreAppendedOtherFilesReplaced) {
    // The suffix match is exact: "log.QLX" differs in case and "qlx" has no dot, so both are
    // replaced. Both log names share one folder, which needs a case-sensitive file system to keep
    // them apart.
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"log.qlx", "first\r\nsecond\r\n"},
        {"log.QLX", "second\r\n"},
        {"project.plom", "second\r\n"},
        {"qlx", "second\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(_files.write(path(c.name), "first\r\n")) << c.name;
        EXPECT_TRUE(_files.write(path(c.name), "second\r\n")) << c.name;
        EXPECT_EQ(slurp(path(c.name)), c.expected) << c.name;
    }
}

TEST_F(FileAccessorImplTest, WriteIntoAMissingFolderFailsWithALine) {
    // One name for each way of writing, replacing and appending, as both must fail with the same
    // single line.
    for (const char* name : {"missing/a.plom", "missing/a.qlx"}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(_files.write(path(name), "x"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to open file: " + path(name) + "\n");
    }
}

// A write that cannot complete (here: the file-size limit of the process, as a full
// disk) must report false, and a replaced file must keep its old contents. A project
// text is short: it fails only when the written buffer is flushed, not at the write.
TEST_F(FileAccessorImplTest, AFailedWriteReportsFalseAndKeepsTheOldFile) {
    // Both sizes, 8192 and 65536 bytes, exceed the 4096-byte limit set below, so neither write can
    // complete.
    for (const std::size_t size : {std::size_t{8 * 1024}, std::size_t{64 * 1024}}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(_files.write(path("keep.plom"), "old contents"));
        ASSERT_TRUE(_files.write(path("keep.qlx"), "old"));
        const std::string big(size, 'x');

        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process; ignored, it lets the write past the limit return an
        // error instead.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered: with the hard limit untouched, an unprivileged process
        // may raise it again afterwards.
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        testing::internal::CaptureStderr();
        const bool replaced = _files.write(path("keep.plom"), big);
        const bool appended = _files.write(path("keep.qlx"), big);
        const std::string err = testing::internal::GetCapturedStderr();
        // Limit and signal handler are restored before any check, since a failed ASSERT leaves the
        // test at once and would keep them for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        EXPECT_FALSE(replaced);
        EXPECT_FALSE(appended);
        EXPECT_EQ(slurp(path("keep.plom")), "old contents");
        // A scan log cut off by the limit keeps what it held before, never a torn record.
        EXPECT_EQ(slurp(path("keep.qlx")), "old");
        EXPECT_NE(err.find("Failed to write file: " + path("keep.plom")), std::string::npos) << err;
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(_dir.path()).entryList(QDir::Files).size(), 2);
        // The second round's "old" would be appended to this file, giving "oldold" and failing the
        // comparison above.
        ASSERT_TRUE(QFile::remove(QString::fromStdString(path("keep.qlx"))));
    }
}

TEST_F(FileAccessorImplTest, CreateJoinsWithASlashOnlyForAnExistingFolder) {
    EXPECT_EQ(_files.create(folder(), "a.qlx"), folder() + "/a.qlx");
    // The slash is added even when the folder already ends with one.
    EXPECT_EQ(_files.create(folder() + "/", "a.qlx"), folder() + "//a.qlx");
    EXPECT_EQ(_files.create(folder() + "/missing", "a.qlx"), "");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder() + "/a.qlx")));
    EXPECT_TRUE(_files.mvFile());
}

TEST_F(FileAccessorImplTest, SimpleReadAndReadUntil) {
    // The last line has no line end, yet must still be returned.
    _files.write(path("p.plom"), "one\r\ntwo\r\nkey=3\r\nfour");
    EXPECT_EQ(_files.simpleRead(path("p.plom")), (std::vector<std::string>{"one", "two", "key=3", "four"}));
    // The matching line "key=3" is itself left out.
    EXPECT_EQ(_files.readUntil(path("p.plom"), "key="), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(_files.readUntil(path("p.plom"), "absent").size(), 4u);
    EXPECT_TRUE(_files.readUntil(path("p.plom"), "").empty());
    _files.write(path("empty.plom"), "");
    EXPECT_TRUE(_files.simpleRead(path("empty.plom")).empty());

    testing::internal::CaptureStderr();
    EXPECT_TRUE(_files.simpleRead(path("missing.plom")).empty());
    EXPECT_TRUE(_files.readUntil(path("missing.plom"), "k").empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open the file!\nCannot open the file!\n");
}

TEST_F(FileAccessorImplTest, FileSizeIsZeroOnError) {
    _files.write(path("s.plom"), "12345");
    EXPECT_EQ(_files.getFileSize(path("s.plom")), 5);
    testing::internal::CaptureStderr();
    EXPECT_EQ(_files.getFileSize(path("missing")), 0);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Error: ", 0), 0u);
}

// A file with hundreds of megabytes after its first lines and no line end among them:
// the reading stops at the overlong line and gives the lines before it, at once.
TEST_F(FileAccessorImplTest, ReadingStopsAtALineLongerThanAnyFileLine) {
    _files.write(path("endless.qlx"), "[model]\r\nKRX-62TBN\r\n");
    // Extends the file to 256 MiB of zero bytes, none of them a line end.
    ASSERT_EQ(truncate(path("endless.qlx").c_str(), 256L << 20), 0);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto started = std::chrono::steady_clock::now();
    // The key is absent, so the search runs on into the overlong line.
    EXPECT_EQ(_files.readUntil(path("endless.qlx"), "[timestamp]"), (std::vector<std::string>{"[model]", "KRX-62TBN"}));
    EXPECT_EQ(_files.simpleRead(path("endless.qlx")), (std::vector<std::string>{"[model]", "KRX-62TBN"}));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is a peak, in KiB on Linux, hence the factor 1024. Holding the whole 256 MiB line
    // in memory would push its growth past the 64 MiB allowed.
    EXPECT_LT((after.ru_maxrss - before.ru_maxrss) * 1024L, 64L << 20);
}
