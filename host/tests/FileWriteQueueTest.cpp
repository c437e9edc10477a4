// The file service's writer thread: writes in order, a bounded queue, failures of
// every kind as results, and every waiting operation answered at close.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ChannelName.h"
#include "Codec/StandardCodec.h"
#include "FileAccessorImpl.h"
#include "FileWriteQueue.h"
#include "Messenger.h"
#include "StorageAccessorImpl.h"
#include "support/ChannelProbe.h"

using host::FileWriteQueue;

namespace {

// A write that holds the writer thread until it is let go.
class Gate {
public:
    FileWriteQueue::Write write(bool result = true) {
        return [this, result] {
            std::unique_lock<std::mutex> lock(_mutex);
            _entered = true;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _open; });
            return result;
        };
    }
    void waitUntilEntered() {
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait(lock, [this] { return _entered; });
    }
    void open() {
        const std::lock_guard<std::mutex> lock(_mutex);
        _open = true;
        _changed.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _entered = false;
    bool _open = false;
};

// What the writes did, in the order they did it.
struct Trace {
    std::mutex mutex;
    std::vector<std::string> events;
    void add(std::string event) {
        const std::lock_guard<std::mutex> lock(mutex);
        events.push_back(std::move(event));
    }
    std::vector<std::string> take() {
        const std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
};

}  // namespace

// Writes run one after the other in the order pushed, off the owner's thread, and
// their results come back on the owner's thread in the same order.
TEST(FileWriteQueue, WritesRunInOrderOffTheOwnersThreadAndAnswerInOrder) {
    Trace trace;
    std::vector<std::string> answers;
    std::atomic<bool> onOwner{true};
    {
        FileWriteQueue queue;
        for (int i = 0; i < 20; ++i) {
            const std::string name = std::to_string(i);
            EXPECT_TRUE(queue.push(
                [&trace, &onOwner, name] {
                    if (QThread::currentThread() == qApp->thread()) onOwner = false;
                    trace.add(name);
                    return name != "7";
                },
                [&answers, &onOwner, name](bool written) {
                    if (QThread::currentThread() != qApp->thread()) onOwner = false;
                    answers.push_back(name + (written ? "+" : "-"));
                },
                10));
        }
        ASSERT_TRUE(probe::spinUntil([&] { return answers.size() == 20; }));
    }
    std::vector<std::string> written;
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        written.push_back(std::to_string(i));
        expected.push_back(std::to_string(i) + (i == 7 ? "-" : "+"));
    }
    EXPECT_EQ(trace.take(), written);
    EXPECT_EQ(answers, expected);
    EXPECT_TRUE(onOwner) << "writes ran on the owner's thread or answers came elsewhere";
}

// At close every write taken reaches the disk, in order, even those still waiting
// behind a slow one; new writes are refused from the moment the close begins. Every
// answer is given before the queue is gone, without the event loop.
TEST(FileWriteQueue, CloseWritesEverythingTakenAndAnswersItBeforeItEnds) {
    Trace trace;
    std::vector<std::string> answers;
    auto queue = std::make_unique<FileWriteQueue>();
    std::atomic<bool> started{false};
    FileWriteQueue* const q = queue.get();
    // The first write holds the thread until the close has begun: the queue refuses
    // new writes from then on.
    queue->push(
        [&] {
            started = true;
            while (q->push([] { return true; }, {})) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            trace.add("first");
            return true;
        },
        [&](bool written) { answers.push_back(std::string("first") + (written ? "+" : "-")); });
    for (const char* name : {"second", "third"}) {
        queue->push(
            [&trace, name] {
                trace.add(name);
                return true;
            },
            [&answers, name](bool written) { answers.push_back(std::string(name) + (written ? "+" : "-")); });
    }
    ASSERT_TRUE(probe::spinUntil([&] { return started.load(); }));
    queue.reset();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(answers, (std::vector<std::string>{"first+", "second+", "third+"}));
}

// A disk that does not finish within the close bound does not keep the program from
// ending: the close returns, the writes still waiting are answered as failed and named
// on standard output, and the write under way is left to end on its own afterwards.
TEST(FileWriteQueue, ADiskThatDoesNotFinishInTimeIsGivenUpOnAndWhatIsLostIsNamed) {
    auto gate = std::make_shared<Gate>();
    auto trace = std::make_shared<Trace>();
    std::vector<std::string> answers;
    auto queue = std::make_unique<FileWriteQueue>(FileWriteQueue::kDefaultCapacityBytes, std::chrono::milliseconds(200));
    const auto done = [&answers](std::string name) {
        return [&answers, name](bool written) { answers.push_back(name + (written ? "+" : "-")); };
    };
    queue->push([gate] { return gate->write()(); }, done("stuck"), 10, "/logs/stuck.qlx");
    gate->waitUntilEntered();
    queue->push(
        [trace] {
            trace->add("waiting");
            return true;
        },
        done("waiting"), 2300000, "/logs/a.qlx");
    testing::internal::CaptureStdout();
    queue.reset();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(answers, (std::vector<std::string>{"stuck-", "waiting-"}));
    EXPECT_NE(out.find("/logs/stuck.qlx (10 bytes)"), std::string::npos) << out;
    EXPECT_NE(out.find("/logs/a.qlx (2300000 bytes)"), std::string::npos) << out;
    // The disk comes back: the write under way ends, nothing after it runs and nobody
    // is answered twice.
    gate->open();
    probe::spinFor(100);
    EXPECT_TRUE(trace->take().empty());
    EXPECT_EQ(answers.size(), 2u);
}

// Whatever a write throws, standard or not, it is a failed write with a line on
// standard output, and the writes after it go on.
TEST(FileWriteQueue, AThrowingWriteIsAFailedWriteAndTheNextOnesRun) {
    FileWriteQueue queue;
    std::vector<bool> answers;
    const auto note = [&answers](bool written) { answers.push_back(written); };
    testing::internal::CaptureStdout();
    queue.push([]() -> bool { throw std::runtime_error("disk gone"); }, note);
    queue.push([]() -> bool { throw 42; }, note);
    queue.push([] { return true; }, note);
    const bool answered = probe::spinUntil([&] { return answers.size() == 3; });
    const std::string errors = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
    EXPECT_NE(errors.find("Exception: disk gone"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Exception: unknown failure"), std::string::npos) << errors;
}

// A writer that falls behind fills the queue up to its bound; a write that would
// pass it is refused at once, answered false and never run, while the writes taken
// before it are written. A write longer than the bound is taken when nothing waits.
TEST(FileWriteQueue, AFullQueueRefusesTheWriteThatWouldPassItsBound) {
    FileWriteQueue queue(100);
    Gate gate;
    Trace trace;
    std::vector<std::string> answers;
    const auto push = [&](const std::string& name, std::size_t bytes, FileWriteQueue::Write write = {}) {
        if (!write) {
            write = [&trace, name] {
                trace.add(name);
                return true;
            };
        }
        return queue.push(
            std::move(write), [&answers, name](bool written) { answers.push_back(name + (written ? "+" : "-")); },
            bytes);
    };
    EXPECT_TRUE(push("held", 60, gate.write()));
    gate.waitUntilEntered();
    EXPECT_TRUE(push("fits", 40));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(push("over", 1));
    testing::internal::GetCapturedStderr();
    // The refusal is answered while the writer is still held.
    ASSERT_TRUE(probe::spinUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"over-"});
    gate.open();
    ASSERT_TRUE(probe::spinUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"over-", "held+", "fits+"}));
    EXPECT_EQ(trace.take(), std::vector<std::string>{"fits"});

    // Nothing pending: a write of any length is taken.
    EXPECT_TRUE(push("long", 1000));
    ASSERT_TRUE(probe::spinUntil([&] { return answers.size() == 4; }));
    EXPECT_EQ(answers.back(), "long+");
}

// The free-space query before a batch runs on the writer thread, after the writes
// asked before it, so a stalled disk stalls the recording and never the window.
TEST(FileWriteQueue, TheFreeSpaceQueryRunsWithTheWritesOffTheWindowThread) {
    engine::Messenger messenger;
    Gate gate;
    Trace trace;
    host::FileAccessorImpl files(nullptr, &messenger, nullptr, {}, [&](const std::string&, const std::string& text) {
        if (text == "slow") return gate.write()();
        trace.add("write " + text);
        return true;
    });
    host::StorageAccessorImpl storage(files.writeQueue(), [&](const std::string& path) -> std::int64_t {
        trace.add(QThread::currentThread() == qApp->thread() ? std::string("space on the window thread")
                                                             : "space " + path);
        return 4321;
    });
    host::FileAccessor::bindChannels(&messenger, &files);
    host::StorageAccessor::bindChannels(&messenger, &storage);

    bool firstWritten = false;
    files.writeLater("/logs/a.qlx", "slow", [&](bool written) { firstWritten = written; });
    gate.waitUntilEntered();
    files.writeLater("/logs/a.qlx", "records", {});
    const auto request = engine::StandardCodec::encode(engine::CodecValue(engine::CodecValue::List{"/logs/a.qlx"}));
    QByteArray reply;
    messenger.post(engine::ChannelName::of("StorageAccessor", "getFreeSpaceMB"),
                   QByteArray(reinterpret_cast<const char*>(request.data()), static_cast<qsizetype>(request.size())),
                   [&](const QByteArray& r) { reply = r; });
    // While the disk holds the writer, the window thread goes on serving its events and
    // the query waits for its turn.
    probe::spinFor(100);
    EXPECT_TRUE(reply.isEmpty());
    gate.open();
    ASSERT_TRUE(probe::spinUntil([&] { return !reply.isEmpty(); }));
    const auto answer = engine::StandardCodec::decode(
        {reinterpret_cast<const std::uint8_t*>(reply.constData()), static_cast<std::size_t>(reply.size())});
    EXPECT_EQ(answer, engine::CodecValue(engine::CodecValue::List{4321}));
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"write records", "space /logs/a.qlx"}));
    EXPECT_TRUE(firstWritten);
}

#include <QFile>
#include <QTemporaryDir>

// The end of a recording takes back what the disk has not written of its log: the writes
// still waiting never run, the one under way is cut back once it ends, each answered
// false, and the file holds what it held before them. The other files' writes go on, and
// a file replaced whole is never taken back.
TEST(FileWriteQueue, DroppedWritesOfALogLeaveItAsItWasBeforeThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string log = dir.filePath("a.qlx").toStdString();
    const std::string other = dir.filePath("b.qlx").toStdString();
    const std::string project = dir.filePath("c.plom").toStdString();
    ASSERT_TRUE(host::FileAccessorImpl::writeFile(log, "header\r\n"));
    engine::Messenger messenger;
    Gate gate;
    host::FileAccessorImpl files(nullptr, &messenger, nullptr, {}, [&](const std::string& path, const std::string& text) {
        const bool written = host::FileAccessorImpl::writeFile(path, text);
        if (text == "slow\r\n") return gate.write(written)();
        return written;
    });
    std::vector<std::string> answers;
    const auto note = [&answers](std::string name) {
        return [&answers, name](bool written) { answers.push_back(name + (written ? "+" : "-")); };
    };
    files.writeLater(log, "slow\r\n", note("slow"));
    gate.waitUntilEntered();
    files.writeLater(log, "next\r\n", note("next"));
    files.writeLater(other, "other\r\n", note("other"));
    files.writeLater(log, "last\r\n", note("last"));
    EXPECT_EQ(files.dropWrites(project), 0);
    EXPECT_EQ(files.dropWrites(log), 3);
    gate.open();
    ASSERT_TRUE(probe::spinUntil([&] { return answers.size() == 4; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"next-", "last-", "slow-", "other+"}));
    const auto contents = [](const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(contents(log), "header\r\n");
    EXPECT_EQ(contents(other), "other\r\n");
    EXPECT_EQ(files.dropWrites(log), 0) << "nothing left to take back";
}
