#pragma once

#include <QObject>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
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
// Closing (the destructor) lets the task under way end (a write is never torn), then
// answers every task still waiting with its failure result, without running it; every
// answer not yet delivered is given before the destructor returns.
class FileWriteQueue {
public:
    using Write = std::function<bool()>;
    using Done = std::function<void(bool written)>;

    static constexpr std::size_t kDefaultCapacityBytes = std::size_t{64} << 20;

    explicit FileWriteQueue(std::size_t capacityBytes = kDefaultCapacityBytes);
    ~FileWriteQueue();
    FileWriteQueue(const FileWriteQueue&) = delete;
    FileWriteQueue& operator=(const FileWriteQueue&) = delete;

    // Queues `write`, which carries `bytes` of text; `done` gets its result later on
    // the owner's thread. A write that throws counts as failed. False when the write
    // was refused (the queue is full or closing): `done` then gets false.
    bool push(Write write, Done done, std::size_t bytes = 0);

    // Runs `task` after everything queued before it; `done` gets its result later on
    // the owner's thread, or `failed` when the task throws or the queue closes first.
    template <class Result>
    void run(std::function<Result()> task, std::function<void(Result)> done, Result failed) {
        Job job;
        job.work = [task = std::move(task), done]() -> Answer {
            Result result = task();
            return [done, result = std::move(result)] {
                if (done) done(result);
            };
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
        std::function<Answer()> work;  // on the writer thread
        Answer failure;                // the answer when the work threw or never ran
        std::size_t bytes = 0;
    };

    // False when refused (then the job's failure is answered).
    bool enqueue(Job job);
    void run();
    // Queues an answer and makes sure the owner's thread delivers it.
    void answer(Answer answer);
    // Delivers the waiting answers, in order; on the owner's thread.
    void deliver();

    std::size_t _capacityBytes;
    std::unique_ptr<QObject> _owner;  // answers are delivered through it
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    // Bytes of the writes queued and not yet ended, the one under way included.
    std::size_t _pendingBytes = 0;
    std::vector<Answer> _answers;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace host
