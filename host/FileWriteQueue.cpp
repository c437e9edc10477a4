#include "FileWriteQueue.h"

#include <QMetaObject>

#include <cstdio>
#include <exception>

namespace host {

FileWriteQueue::FileWriteQueue(std::size_t capacityBytes)
    : _capacityBytes(capacityBytes), _owner(std::make_unique<QObject>()), _thread([this] { run(); }) {}

FileWriteQueue::~FileWriteQueue() {
    std::deque<Job> waiting;
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        waiting.swap(_jobs);
    }
    _wake.notify_one();
    // The task under way ends first: a write is never cut off half-way.
    _thread.join();
    // Deliveries still posted would find the queue gone: everything is answered here.
    _owner.reset();
    deliver();
    for (Job& job : waiting) {
        if (job.failure) job.failure();
    }
}

bool FileWriteQueue::push(Write write, Done done, std::size_t bytes) {
    Job job;
    job.work = [write = std::move(write), done]() -> Answer {
        const bool written = write();
        return [done, written] {
            if (done) done(written);
        };
    };
    job.failure = [done = std::move(done)] {
        if (done) done(false);
    };
    job.bytes = bytes;
    return enqueue(std::move(job));
}

bool FileWriteQueue::enqueue(Job job) {
    {
        std::unique_lock<std::mutex> lock(_mutex);
        // Always room for one write, however large, when nothing else is pending.
        const bool full = _pendingBytes > 0 && _pendingBytes + job.bytes > _capacityBytes;
        if (!_stopping && !full) {
            _pendingBytes += job.bytes;
            _jobs.push_back(std::move(job));
            lock.unlock();
            _wake.notify_one();
            return true;
        }
    }
    answer(std::move(job.failure));
    return false;
}

void FileWriteQueue::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // At close the jobs still waiting are answered by the destructor.
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        Answer result;
        try {
            result = job.work();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "Exception: %s\n", error.what());
            std::fflush(stderr);
        } catch (...) {
            std::fprintf(stderr, "Exception: unknown failure\n");
            std::fflush(stderr);
        }
        {
            const std::lock_guard<std::mutex> lock(_mutex);
            _pendingBytes -= job.bytes;
        }
        answer(result ? std::move(result) : std::move(job.failure));
    }
}

void FileWriteQueue::answer(Answer answer) {
    bool first = false;
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        first = _answers.empty();
        _answers.push_back(std::move(answer));
        // After close the destructor delivers what is left.
        if (!_owner || _stopping) first = false;
    }
    if (first) QMetaObject::invokeMethod(_owner.get(), [this] { deliver(); }, Qt::QueuedConnection);
}

void FileWriteQueue::deliver() {
    std::vector<Answer> answers;
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        answers.swap(_answers);
    }
    for (const Answer& answer : answers) {
        if (answer) answer();
    }
}

}  // namespace host
