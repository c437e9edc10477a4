#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace host {

// Runs file writes one after the other, in the order given, on a thread of its own,
// so a slow disk never holds up the window. Each write's result is handed back on
// the thread that owns the queue, from its event loop. The destructor finishes the
// writes still waiting before it returns (none is lost when the program closes);
// results that arrive after it are dropped.
class FileWriteQueue {
public:
    using Write = std::function<bool()>;
    using Done = std::function<void(bool written)>;

    FileWriteQueue();
    ~FileWriteQueue();
    FileWriteQueue(const FileWriteQueue&) = delete;
    FileWriteQueue& operator=(const FileWriteQueue&) = delete;

    // Queues `write`; `done` gets its result later on the owner's thread. A write
    // that throws counts as failed.
    void push(Write write, Done done);

private:
    struct Job {
        Write write;
        Done done;
    };

    void run();

    std::unique_ptr<QObject> _owner;  // results are delivered through it
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace host
