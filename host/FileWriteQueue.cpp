#include "FileWriteQueue.h"

#include <QMetaObject>

#include <cstdio>
#include <exception>

namespace host {

FileWriteQueue::FileWriteQueue() : _owner(std::make_unique<QObject>()), _thread([this] { run(); }) {}

FileWriteQueue::~FileWriteQueue() {
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void FileWriteQueue::push(Write write, Done done) {
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(Job{std::move(write), std::move(done)});
    }
    _wake.notify_one();
}

void FileWriteQueue::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // Stopping still writes what was queued before.
            if (_jobs.empty()) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        bool written = false;
        try {
            written = job.write();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "Exception: %s\n", error.what());
            std::fflush(stderr);
        }
        if (!job.done) continue;
        // Queued to the owner's thread; dropped there once the queue is gone.
        QMetaObject::invokeMethod(
            _owner.get(), [done = std::move(job.done), written] { done(written); }, Qt::QueuedConnection);
    }
}

}  // namespace host
