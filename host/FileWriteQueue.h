#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace host {

// Runs file writes (and the other file-system calls that belong with them, such as
// the free-space query before a batch) one after the other, in the order given, on a
// thread of its own, so a slow disk never holds up the window. Each result is handed
// back on the thread that owns the queue, from its event loop, in the order the
// tasks ended.
//
// The queue holds at most `capacityBytes` of text that is not written yet, the write
// under way included (a write of any length is taken when no other is pending): a
// write that would pass that is refused and answered false, so a writer that falls
// behind never grows memory without bound.
//
// Closing (the destructor) refuses new tasks and runs every task already taken to its
// end, in order: what was accepted for writing reaches the file. Only a disk that has
// not finished them within `closeBound` is given up on: the tasks not run are answered
// with their failure result, a line on standard output names each write that was not
// written, and the task under way is left to end on its own (it is never cut off). Every
// answer is given before the destructor returns.
class FileWriteQueue {
public:
    using Write = std::function<bool()>;
    using Done = std::function<void(bool written)>;

    static constexpr std::size_t kDefaultCapacityBytes = std::size_t{256} << 20;
    static constexpr std::chrono::milliseconds kDefaultCloseBound{30000};

    explicit FileWriteQueue(std::size_t capacityBytes = kDefaultCapacityBytes,
                            std::chrono::milliseconds closeBound = kDefaultCloseBound);
    ~FileWriteQueue();
    FileWriteQueue(const FileWriteQueue&) = delete;
    FileWriteQueue& operator=(const FileWriteQueue&) = delete;

    using Undo = std::function<void()>;

    // Queues `write`, which carries `bytes` of text; `done` gets its result later on
    // the owner's thread. A write that throws counts as failed. False when the write
    // was refused (the queue is full or closing): `done` then gets false. `what` names
    // the write in the line printed when it is given up at close (its file), and the
    // writes drop() takes back. `undo` takes back what the write did when it was dropped
    // while it ran; it runs on the writer thread after the write.
    bool push(Write write, Done done, std::size_t bytes = 0, std::string what = {}, Undo undo = {});

    // Takes back the writes named `what` that have not ended: those still waiting are
    // never run, the one under way is undone once it ends. Each is answered false. The
    // answer is how many writes were taken back; every write of `what` answered true is
    // in place, whether or not its answer has been delivered yet.
    int drop(const std::string& what);

    // On the writer thread, inside a write: true once the write has been dropped, so a
    // long write may stop early (what it wrote is undone all the same).
    static bool currentWriteDropped();

    // Runs `task` after everything queued before it; `done` gets its result later on
    // the owner's thread, or `failed` when the task throws or the queue gives up on it.
    template <class Result>
    void run(std::function<Result()> task, std::function<void(Result)> done, Result failed) {
        auto result = std::make_shared<std::optional<Result>>();
        Job job;
        job.work = [task = std::move(task), result] { *result = task(); };
        job.answer = [done, result, failed] {
            if (done) done(result->has_value() ? **result : failed);
        };
        job.failure = [done = std::move(done), failed = std::move(failed)] {
            if (done) done(failed);
        };
        enqueue(std::move(job));
    }

private:
    // What is handed back to the owner's thread.
    using Answer = std::function<void()>;
    struct Job {
        // On the writer thread; holds only the task and where its result goes, never
        // the owner's callbacks, so nothing of the owner is destroyed on that thread.
        std::function<void()> work;
        Answer answer;   // the result, once the work ended (a work that threw: its failure)
        Answer failure;  // the answer when the work never ran or was given up
        std::size_t bytes = 0;
        std::string what;
        // On the writer thread, after the work, when the job was dropped while it ran.
        std::function<void()> undo;
        bool dropped = false;
        // Seen by the work while it runs (currentWriteDropped).
        std::shared_ptr<std::atomic<bool>> droppedWhileRunning = std::make_shared<std::atomic<bool>>(false);
    };
    // What the writer thread shares with the queue; it outlives the queue when the
    // writer is left to end a task at close.
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::deque<Job> jobs;
        // The answers of the task under way, kept here rather than on the writer thread.
        std::optional<Job> current;
        // Bytes of the writes queued and not yet ended, the one under way included.
        std::size_t pendingBytes = 0;
        std::vector<Answer> answers;
        QObject* owner = nullptr;  // answers are delivered through it; null once closed
        FileWriteQueue* queue = nullptr;
        bool closing = false;
        bool abandoned = false;
    };

    // False when refused (then the job's failure is answered).
    bool enqueue(Job job);
    static void run(const std::shared_ptr<Shared>& shared);
    // Queues an answer and makes sure the owner's thread delivers it; under the lock.
    static void answerLocked(Shared& shared, Answer answer);
    // Delivers the waiting answers, in order; on the owner's thread.
    void deliver();

    std::size_t _capacityBytes;
    std::chrono::milliseconds _closeBound;
    std::unique_ptr<QObject> _owner;
    std::shared_ptr<Shared> _shared;
    std::thread _thread;
};

}  // namespace host
