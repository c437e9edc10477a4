#include "FileWriteQueue.h"

#include <QMetaObject>

#include <cstdio>
#include <exception>

namespace host {

namespace {

// The dropped flag of the write running on this writer thread.
thread_local const std::atomic<bool>* tCurrentDropped = nullptr;

void printLine(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

}  // namespace

FileWriteQueue::FileWriteQueue(std::size_t capacityBytes, std::chrono::milliseconds closeBound)
    : _capacityBytes(capacityBytes),
      _closeBound(closeBound),
      _owner(std::make_unique<QObject>()),
      _shared(std::make_shared<Shared>()) {
    _shared->owner = _owner.get();
    _shared->queue = this;
    _thread = std::thread([shared = _shared] { run(shared); });
}

FileWriteQueue::~FileWriteQueue() {
    std::deque<Job> givenUp;
    bool drained = false;
    {
        std::unique_lock<std::mutex> lock(_shared->mutex);
        _shared->closing = true;
        _shared->wake.notify_all();
        // What was taken is written: the writer goes on until the queue is empty.
        drained = _shared->idle.wait_for(lock, _closeBound,
                                         [this] { return _shared->jobs.empty() && !_shared->current; });
        if (!drained) {
            _shared->abandoned = true;
            givenUp.swap(_shared->jobs);
            if (_shared->current) {
                givenUp.push_front(std::move(*_shared->current));
                _shared->current.reset();
            }
        }
        // Deliveries still posted would find the queue gone: everything is answered here.
        _shared->owner = nullptr;
    }
    _shared->wake.notify_all();
    if (drained) {
        _thread.join();
    } else {
        // The disk has not finished the write under way: it ends on its own, with
        // nothing of this queue but the shared state.
        _thread.detach();
        for (const Job& job : givenUp) {
            if (job.bytes == 0 && job.what.empty()) continue;
            printLine("File service: closing before the disk finished; not written: " +
                      (job.what.empty() ? std::string("a write") : job.what) + " (" + std::to_string(job.bytes) +
                      " bytes)");
        }
    }
    _owner.reset();
    deliver();
    for (Job& job : givenUp) {
        if (job.failure) job.failure();
    }
}

bool FileWriteQueue::push(Write write, Done done, std::size_t bytes, std::string what, Undo undo) {
    auto written = std::make_shared<std::optional<bool>>();
    Job job;
    job.work = [write = std::move(write), written] { *written = write(); };
    job.answer = [done, written] {
        if (done) done(written->value_or(false));
    };
    job.failure = [done = std::move(done)] {
        if (done) done(false);
    };
    job.bytes = bytes;
    job.what = std::move(what);
    job.undo = std::move(undo);
    return enqueue(std::move(job));
}

bool FileWriteQueue::currentWriteDropped() {
    return tCurrentDropped && tCurrentDropped->load();
}

int FileWriteQueue::drop(const std::string& what) {
    int dropped = 0;
    const std::lock_guard<std::mutex> lock(_shared->mutex);
    if (_shared->abandoned) return 0;
    std::deque<Job> kept;
    for (Job& job : _shared->jobs) {
        if (job.what != what) {
            kept.push_back(std::move(job));
            continue;
        }
        ++dropped;
        _shared->pendingBytes -= job.bytes;
        answerLocked(*_shared, std::move(job.failure));
    }
    _shared->jobs.swap(kept);
    // The write under way ends first; the writer then undoes it and answers false.
    if (_shared->current && _shared->current->what == what && !_shared->current->dropped) {
        _shared->current->dropped = true;
        _shared->current->droppedWhileRunning->store(true);
        ++dropped;
    }
    if (dropped > 0) _shared->idle.notify_all();
    return dropped;
}

bool FileWriteQueue::enqueue(Job job) {
    {
        const std::lock_guard<std::mutex> lock(_shared->mutex);
        // Always room for one write, however large, when nothing else is pending.
        const std::size_t pending = _shared->pendingBytes;
        const bool full = pending > 0 && pending + job.bytes > _capacityBytes;
        if (!_shared->closing && !full) {
            _shared->pendingBytes += job.bytes;
            _shared->jobs.push_back(std::move(job));
            _shared->wake.notify_all();
            return true;
        }
        answerLocked(*_shared, std::move(job.failure));
    }
    return false;
}

void FileWriteQueue::run(const std::shared_ptr<Shared>& shared) {
    for (;;) {
        std::function<void()> work;
        std::shared_ptr<std::atomic<bool>> dropped;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->abandoned || shared->closing || !shared->jobs.empty(); });
            // At close the writer ends once every job taken has run.
            if (shared->abandoned || shared->jobs.empty()) return;
            shared->current = std::move(shared->jobs.front());
            shared->jobs.pop_front();
            work = std::move(shared->current->work);
            dropped = shared->current->droppedWhileRunning;
        }
        bool threw = false;
        tCurrentDropped = dropped.get();
        try {
            work();
        } catch (const std::exception& error) {
            threw = true;
            printLine(std::string("Exception: ") + error.what());
        } catch (...) {
            threw = true;
            printLine("Exception: unknown failure");
        }
        work = nullptr;
        tCurrentDropped = nullptr;
        const std::lock_guard<std::mutex> lock(shared->mutex);
        // Given up at close: the queue has answered this one already.
        if (shared->abandoned) return;
        shared->pendingBytes -= shared->current->bytes;
        Job done = std::move(*shared->current);
        shared->current.reset();
        // Dropped while it ran: taken back under the lock, so a drop never counts a write
        // that stays in place.
        if (done.dropped && done.undo) {
            try {
                done.undo();
            } catch (...) {
                printLine("Exception: a dropped write could not be taken back");
            }
        }
        answerLocked(*shared, threw || done.dropped ? std::move(done.failure) : std::move(done.answer));
        shared->idle.notify_all();
    }
}

void FileWriteQueue::answerLocked(Shared& shared, Answer answer) {
    const bool first = shared.answers.empty();
    shared.answers.push_back(std::move(answer));
    // After close the destructor delivers what is left.
    if (!first || !shared.owner) return;
    // Posted under the lock: the destructor cannot take the owner away meanwhile, and
    // the owner goes (with what is posted to it) before the queue does.
    FileWriteQueue* queue = shared.queue;
    QMetaObject::invokeMethod(shared.owner, [queue] { queue->deliver(); }, Qt::QueuedConnection);
}

void FileWriteQueue::deliver() {
    std::vector<Answer> answers;
    {
        const std::lock_guard<std::mutex> lock(_shared->mutex);
        answers.swap(_shared->answers);
    }
    for (const Answer& answer : answers) {
        if (answer) answer();
    }
}

}  // namespace host
